#include "editor/maintext/TMarkInsertion.h"

#include "document/TDatei.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/Errors.h"

TChangeWord TMarkInsertion::ShiftFor(TTxtFile& T, int32_t A)
{
    const int32_t b = T.Pos2Wort(A);
    int32_t start = 0, end = 0;
    T.Wort2Pos(b, start, end);
    if (A < (start + end + 1) / 2)
        return {b, b, b + 2};
    return {b + 1, b + 1, b + 3};
}

void TMarkInsertion::Insert(int32_t A, const QByteArray& Mark)
{
    const TChangeWord shift = ShiftFor(FT, A);
    if (!FUndoAdded) {
        FD.AddWordChangesUndo();
        FUndoAdded = true;
    }
    const int32_t before = FT.PosLast();
    const bool monitor = FT.MonitorWords();
    FT.SetMonitorWords(false);
    try {
        FT.Ins(A - 1, A, Mark.constData());
    } catch (...) {
        FT.SetMonitorWords(monitor);
        throw;
    }
    FT.SetMonitorWords(monitor);
    // The store refuses some changes without a word (a place outside the
    // text, a text grown too large).
    if (FT.PosLast() == before)
        throw EQrxError("The footnote mark could not be inserted; the entries keep their words.");
    FD.ChangeWords(shift);
    FD.UpdateWordChanges();
}

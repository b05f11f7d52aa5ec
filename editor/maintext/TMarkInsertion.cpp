#include "editor/maintext/TMarkInsertion.h"

#include "core/markup/TTextFlags.h"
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

// A mark holds a number span of its own, and spans do not nest: a mark
// left inside a span loses its opening in the clean-up of the next save.
// The span's opening holds no delimiter, so the words shift as for the
// mark alone.
int32_t TMarkInsertion::Insert(int32_t A, const QByteArray& Mark)
{
    const TChangeWord shift = ShiftFor(FT, A);
    QByteArray opening;
    const bool inSpan = SpanOpeningAt(A, opening) >= 0;
    const QByteArray text = inSpan ? "\\F}" + Mark + opening : Mark;
    if (!FUndoAdded) {
        FD.AddWordChangesUndo();
        FUndoAdded = true;
    }
    const int32_t before = FT.PosLast();
    const bool monitor = FT.MonitorWords();
    FT.SetMonitorWords(false);
    try {
        FT.Ins(A - 1, A, text.constData());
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
    return inSpan ? A + 3 : A;
}

// The "{" of the character span that governs A and opened before it, with
// its opening "{F...\"; -1 when none does.
int32_t TMarkInsertion::SpanOpeningAt(int32_t A, QByteArray& opening)
{
    const bool inMargin = FT.Pos2BerFlag(A) != TTextFlags::KindText;
    const int32_t letter = inMargin ? FT.Pos2BereichSchrift(A) : FT.Pos2LastSchrift(A);
    if (letter < 1 || letter - 1 >= A)
        return -1;
    const int32_t paramsEnd = FT.Search(letter, "\\");
    if (paramsEnd < 0 || paramsEnd >= A)
        return -1;
    opening = FT.GetAnsiString(letter - 1, paramsEnd);
    return letter - 1;
}

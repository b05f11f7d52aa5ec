#include "core/markup/TCommandStr.h"
#include "core/witnesses/TChangeWord.h"
#include "document/TDatei.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/maintext/TTxtWnd.h"

namespace {

constexpr int32_t BlockSize = 100000;

}  // namespace

// "s" commands count up, "s+" starts a new block of them; a number past
// the first block is written block-number.
bool TTxtWnd::RenumberSyncCommands(bool Delete)
{
    TTxtFile& T = Text();
    bool changed = false;
    T.SetChangeWatch(changed);
    int32_t counter = 0;
    for (int32_t p = T.Search(0, "{Q\\"); p >= 0 && p < PosLast(); p = T.Search(p + 2, "{Q\\")) {
        TCommandStr C;
        if (!T.GetCommand(p + 1, C))
            continue;
        if (C.IsCommand("s+")) {
            counter = (counter / BlockSize + 1) * BlockSize;
            continue;
        }
        if (!C.IsCommand("s"))
            continue;
        ++counter;
        QByteArray argument;
        if (!Delete) {
            if (counter >= BlockSize)
                argument = QByteArray::number(counter / BlockSize) + '-';
            argument += QByteArray::number(counter % BlockSize);
        }
        const bool hasColon = C.A1 <= C.A2 + 1 && T.GetChar(C.A1 - 1) == ':';
        if (hasColon)
            T.ExpAndInsString(C.A1 - 1, C.A2 + 1, argument, 0, false);
        else
            T.ExpAndInsString(p + 2, C.A2 + 1, C.Command + ':' + argument, 0, false);
    }
    T.RemoveChangeWatch(changed);
    if (changed)
        Invalidate();
    return changed;
}

// Repairing references: the entries of the words at the caret (and at the
// selection's end) are told the words moved by Diff. The apparatus and
// notes parts take the queue when their windows are next activated.
void TTxtWnd::ShiftReferences(int32_t Diff)
{
    TDatei* D = Document();
    if (D == nullptr)
        return;
    TTxtFile& T = Text();
    int32_t S = 0, E = 0;
    CaretMarkToNM(S, E);
    const int32_t b = T.Pos2Wort(S);
    const int32_t c = E < 0 ? -1 : T.Pos2Wort(E);
    const int32_t e = 2 * c - b;
    if (Diff >= 0) {
        D->ChangeWords({b, b - Diff, b});
        if (c > 0)
            D->ChangeWords({e + Diff, e + Diff, e});
        return;
    }
    if (c > 0) {
        D->ChangeWords({e, e + Diff, e});
        D->UpdateWordChanges();
    }
    D->ChangeWords({b, b, b + Diff});
}

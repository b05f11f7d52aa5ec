// Finding the references whose words changed, and following the main text.
#include "core/witnesses/TAppEintrag.h"
#include "document/TDatei.h"
#include "document/text/entries/TAppNotFile.h"
#include "editor/apparatus/TAppNotWnd.h"

#include <QList>

namespace {

constexpr int32_t SearchDirty = 41050;

}  // namespace

int32_t TAppNotWnd::GetNextDirty(int32_t A, TAppEintrag& ET)
{
    TDCFile& F = Part();
    const QList<QByteArray> tags{"{W", "{R"};
    // Starts behind A, so a repeated search from the caret, which stands on the last hit, moves
    // on. With A = 0 it begins at 1, the first position. A dirty tag that cannot be read is passed
    // over.
    for (int32_t p = F.Search(A + 1, tags); p >= 0; p = F.Search(p + 2, tags))
        if ((F.ReadEintragFlag(p) & TAppEintrag::DirtyFlag) != 0 && F.ReadEintrag(p, ET, nullptr))
            return p;
    return -1;
}

// The caret steps into the reference, and the other windows show its words.
int32_t TAppNotWnd::Search(int32_t SrchType, bool FromCursor)
{
    if (SrchType != SearchDirty)
        return 0;
    TAppEintrag e;
    const int32_t p = GetNextDirty(FromCursor ? GetPosCaret() : 0, e);
    if (p < 0)
        return 0;
    Show();
    EndSelection(false);
    MoveCaretTo(p);
    CaretRightVisible();
    SetCaretToActPos(true, false);
    // A void pointer carries no type, and a base may lie at another address than the whole object,
    // so the window is passed as its TDChildBas.
    if (TDatei* D = Document())
        D->Synchronize(static_cast<const void*>(static_cast<TDChildBas*>(this)), e.W1, false, e.W2);
    return 1;
}

void TAppNotWnd::Synchronize(int32_t Wort1, int32_t Wort2, bool Exp)
{
    const int32_t p = AppNot().GetSynchronizePos(Wort1);
    // Without a place for the word, both caret and selection stay as they are.
    if (p < 0)
        return;
    EndSelection(Exp);
    MoveCaretTo(p);
    SetCaretToActPos(true, false);
    Update1(-1);
}

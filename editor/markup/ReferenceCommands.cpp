/*
 * Jumps from a reference to what it points at, and changes or deletes references in a range.
 * FindReference takes the first tag in reach and branches on the character after its brace; cross
 * references and footnote marks lead to the main-text window, while fields find their own target.
 * Line options travel as one packed number: AskLineRefOptions builds it from the dialog, and
 * EditLineRef unpacks it and applies it tag by tag.
 */
#include "editor/markup/ReferenceCommands.h"

#include "core/GeneralProcs.h"
#include "core/sections/TFootnote.h"
#include "core/witnesses/TAppEintrag.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/fields/TTextField.h"
#include "editor/markup/TMarkupDialogs.h"
#include "editor/window/TDChild.h"
#include "editor/window/TDChildCommandOps.h"
#include "editor/toolwindows/TWindowHost.h"
#include "platform/TAppContext.h"
#include "platform/TEscapeCheck.h"
#include "platform/TUserInteraction.h"

#include <QList>

namespace ReferenceCommands {

namespace {

constexpr uint16_t KeepAsIs = 0x02;   // a cross reference the options leave alone
constexpr uint16_t AddForced = 0x04;  // chosen: recompute with the added force
constexpr int32_t AbortText = 661, AbortCaption = 660;

// The main-text window, opened when needed, moves to the words.
bool ShowInMainText(TDatei& D, int32_t W1, int32_t W2)
{
    // M_TxtWnd comes first, as Wnd is read right after it and may be null until the window is
    // open.
    D.M_TxtWnd();
    auto* main = dynamic_cast<TDChild*>(D.Format->TxtFile->Wnd);
    if (main == nullptr)
        return false;
    TDChildCommandOps::Current().Synchronize(*main, W1, W2, false);
    return true;
}

bool FollowFootnote(TDChild& W, int32_t Tag)
{
    TDatei* D = W.Document();
    TFootnote mark;
    if (D == nullptr || !W.Part().ReadFootnote(Tag + 1, mark) || mark.IsRef == 0)
        return false;
    TTxtFile& T = *D->Format->TxtFile;
    const int32_t referenced = T.GetReferencedFootnote(mark);
    if (referenced <= 0)
        return false;
    const int32_t word = T.Pos2Wort(referenced - 1);
    return ShowInMainText(*D, word, word);
}

// A busy cursor for the time of a walk.
class TBusy {
public:
    TBusy() { TAppContext::Current().UI().SetScreenCursor(TScreenCursor::Busy); }
    ~TBusy() { TAppContext::Current().UI().SetScreenCursor(TScreenCursor::Default); }
};

}  // namespace

bool FindReference(TDChild& W, int32_t N, int32_t M)
{
    TDCFile& F = W.Part();
    if (M >= 0)
        OrderRange(N, M);
    const int32_t tag = F.SearchUntil(N, M >= 0 ? M : F.PosLast(), QList<QByteArray>{"{R", "{T", "{E", "{ "});
    if (tag < 0)
        return false;
    // Without a selection the caret moves to the tag before the location is added, so the place
    // noted is the reference and not where the search began.
    if (M < 0) {
        W.SetCaretActPos(tag);
        W.CaretMoved(true);
        W.CaretRight();
        W.SetCaretToActPos(true, false);
    }
    TDChildCommandOps::Current().LocationAdd(W);
    switch (F.GetChar(tag + 1)) {
    case 'R': {
        TAppEintrag reference;
        TDatei* D = W.Document();
        return D != nullptr && F.ReadCrossRef(tag, reference) && ShowInMainText(*D, reference.W1, reference.W2);
    }
    case 'T':
    case 'E': {
        std::unique_ptr<TTextField> field = TTextField::Get(F, tag);
        return field && field->FindTarget();
    }
    case ' ': return FollowFootnote(W, tag);
    default: return false;
    }
}

std::optional<int32_t> AskLineRefOptions(TDChild& W)
{
    int32_t a1 = W.GetPosCaret();
    int32_t a2 = W.GetPosMark();
    uint16_t flags = 0, mask = 0;
    W.Part().GetEintragFlagRaster('R', a1, a2, flags, mask);
    if (!TMarkupDialogs::Current().LineReferenceDialog(flags, mask))
        return std::nullopt;
    return PackTriStateBits(flags, mask);
}

// From the end backwards; what was changed before the user stops stays.
bool EditLineRef(TDChild& W, int32_t A1, int32_t A2, int32_t Packed)
{
    TDCFile& F = W.Part();
    uint16_t flags = 0, mask = 0;
    {
        uint16_t common = 0, raster = 0;
        F.GetEintragFlagRaster('R', A1, A2, common, raster);
    }
    UnpackTriStateBits(Packed, flags, mask);
    TWindowHost& host = W.Host();
    bool changed = false;
    // The watch refers to the local flag, so it has to be removed before the function returns.
    F.SetChangeWatch(changed);
    {
        TBusy busy;
        ++F.WindowUpdate;
        // At least 1, so that the gauge does not divide by zero when A1 equals A2.
        const int32_t span = std::max(A2 - A1, 1);
        // Going backwards, a recomputed reference that changes length does not shift the tags
        // still to come. At A1 itself the step yields -1, which ends the loop instead of searching
        // before the range.
        for (int32_t p = F.SearchBackUntil(A2, A1, "{R"); p >= 0 && p >= A1;
             p = p > A1 ? F.SearchBackUntil(p - 1, A1, "{R") : -1) {
            host.SetStatusGauge(int32_t(int64_t(A2 - p) * 100 / span));
            if ((F.ReadEintragFlag(p) & KeepAsIs) == 0) {
                F.ChangeEintragFlagExact(p, flags, mask);
                // Force is added only where the mask covers that bit and its flag is set; a bit
                // outside the mask counts as not chosen.
                F.UpdateCrossRef(p, true, (flags & mask & AddForced) != 0, 0, nullptr);
            }
            if (CurrentEscapeCheck().PeekEscape(1)
                && ResMessageBox(AbortText, AbortCaption, MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes)
                break;
        }
        --F.WindowUpdate;
        host.SetStatusGauge(0);
    }
    F.RemoveChangeWatch(changed);
    W.Update1(-1);
    return changed;
}

bool EditDelReference(TDChild& W, int32_t N, int32_t M)
{
    // Compared before the swap, because the window's mark may lie before its caret and the pair
    // must match as given.
    if (N == W.GetPosCaret() && M == W.GetPosMark()) {
        W.DeleteSelection(true, false);
        return false;
    }
    if (M >= 0 && M < N)
        std::swap(N, M);
    if (N < 0 || M < 0)
        return false;
    // The end is inclusive: N 20 and M 25 delete 20 to 24.
    W.Part().DeleteText(N, M - 1, 1);
    return true;
}

}  // namespace ReferenceCommands

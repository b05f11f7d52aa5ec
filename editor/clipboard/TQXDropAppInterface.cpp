/*
 * Drop_Logic receives the phases of a drag and converts the pointer to client pixels. Entering
 * decides once, in DataOK, whether an offered format can be pasted; each move then recomputes the
 * effect and the drop caret, and the drop pastes at the pointer. CarPos links the last two: DropAt
 * does nothing unless the last move left a text position there. InvertDropRect and the stored
 * rectangle must change in step, so the old rectangle is inverted before it is replaced or
 * emptied.
 */
#include "editor/clipboard/TQXDropAppInterface.h"

#include "core/TPreferences.h"
#include "core/files/ClipboardBlocks.h"
#include "document/TDatei.h"
#include "document/text/part/TDCFile.h"
#include "document/text/store/TUndoSteps.h"
#include "editor/clipboard/ClipboardFormats.h"
#include "editor/clipboard/TDChildPaste.h"
#include "editor/clipboard/TQXDragAppInterface.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/window/TDChild.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

#include <QMimeData>

using namespace ClipboardFormats;

namespace {

// Band at the top and bottom edge where a hovering drag scrolls, pixels.
constexpr int32_t ScrollBand = 8;

}  // namespace

TQXDropAppInterface::TQXDropAppInterface(TDChild& AW) : TWQDropAppInterface(&AW), W(AW)
{
}

bool TQXDropAppInterface::TakesDrops() const
{
    // Mode 4 refuses every drop and mode 3 only those on a TxtWnd window. A read-only part refuses
    // in every mode.
    const uint8_t mode = Preferences().DragAndDrop;
    return !W.Part().ReadOnly && mode != 4 && !(mode == 3 && W.WindowClass() == TWindowClass::TxtWnd);
}

bool TQXDropAppInterface::OverOwnSelection(QPoint p) const
{
    // IsDragging limits this to a drag that started in this window; a drag from elsewhere may drop
    // on the selection.
    return W.DragApp().IsDragging && W.GetCaret().HitTest(p);
}

uint32_t TQXDropAppInterface::Drop_Logic(Tddp phase, const QMimeData* dataObj, uint32_t grfKeyState,
                                         uint32_t EffectsAllowed, QPoint pt)
{
    const QPoint p = W.Client()->mapFromGlobal(pt);
    switch (phase) {
    case ddp_DragEnter: return Enter(dataObj, grfKeyState, EffectsAllowed);
    case ddp_DragOver: return Over(grfKeyState, EffectsAllowed, p);
    case ddp_Drop: return DropAt(dataObj, grfKeyState, EffectsAllowed, p);
    // Leaving is handled in the DragLeave override, whose base method does not call Drop_Logic.
    case ddp_DragLeave: break;
    }
    return DropEffect::None;
}

uint32_t TQXDropAppInterface::Enter(const QMimeData* dataObj, uint32_t grfKeyState, uint32_t EffectsAllowed)
{
    // These are reset before the early return, so a refused drag cannot inherit the permission or
    // position of the previous one.
    DataOK = false;
    CarPos = -1;
    W.GetCaret().EmptyDropRect();
    if (dataObj == nullptr || !TakesDrops())
        return DropEffect::None;
    // One format that can be pasted is enough here; which one is used is settled in DropAt.
    for (const QString& format : dataObj->formats())
        if (TDChildPaste::CanPaste(format, W.Document())) {
            DataOK = true;
            break;
        }
    return DataOK ? Drop_StdEffect(grfKeyState, EffectsAllowed, true) : DropEffect::None;
}

uint32_t TQXDropAppInterface::Over(uint32_t grfKeyState, uint32_t EffectsAllowed, QPoint p)
{
    if (!DataOK)
        return DropEffect::None;
    const uint32_t effect = Drop_StdEffect(grfKeyState, EffectsAllowed, true);
    // Over the dragged range no caret is shown, and CarPos -1 makes DropAt return without pasting.
    if (OverOwnSelection(p)) {
        CarPos = -1;
        CurSize = 0;
    } else {
        ScrollAtEdge(p);
        QPoint q;
        int32_t height = 0;
        CarPos = W.PosFromPoint(p, &q, &height, nullptr, nullptr, nullptr, true, false);
        CurPos = q;
        CurSize = CarPos >= 0 ? height : 0;
    }
    // The bar is at least one pixel wide and centred on the position: with Caret 3 and x 100, w /
    // 2 is 1 and it covers 99 to 101.
    const int32_t w = std::max<int32_t>(Preferences().Caret, 1);
    ShowDropRect(CurSize > 0 ? QRect(CurPos.x() - w / 2, CurPos.y(), w, CurSize) : QRect());
    return effect;
}

// Pacing comes from the pointer's moves: each move in an edge band scrolls
// one line.
void TQXDropAppInterface::ScrollAtEdge(QPoint p)
{
    if (W.AutoScrollDelay(p.y()) == 0 && p.y() >= 0 && p.y() < W.Client()->height())
        return;
    // In a client area 400 pixels high, y below 8 scrolls up and y from 392 on scrolls down, also
    // when the pointer lies outside. Between the bands nothing scrolls.
    if (p.y() < ScrollBand)
        W.ScrollUp(true);
    else if (p.y() >= W.Client()->height() - ScrollBand)
        W.ScrollDown(true);
}

void TQXDropAppInterface::ShowDropRect(const QRect& r)
{
    TCaret& caret = W.GetCaret();
    if (r == caret.DropRect() || (r.isEmpty() && caret.DropRect().isEmpty()))
        return;
    // The first call works on the old rectangle and the second on the new one, so SetDropRect must
    // stay between them.
    caret.InvertDropRect();
    caret.SetDropRect(r.isEmpty() ? QRect(0, 0, 0, 0) : r);
    caret.InvertDropRect();
}

// The formats in the order of preference; a file list only after every
// text form failed. Text and 8-bit text are one format here.
uint32_t TQXDropAppInterface::DropAt(const QMimeData* dataObj, uint32_t grfKeyState, uint32_t EffectsAllowed,
                                     QPoint p)
{
    uint32_t effect = DropEffect::None;
    if (CarPos < 0 || W.Part().ReadOnly || dataObj == nullptr) {
        DataOK = false;
        return effect;
    }
    TCaret& caret = W.GetCaret();
    caret.InvertDropRect();
    if (OverOwnSelection(p)) {
        caret.EmptyDropRect();
        DataOK = false;
        return effect;
    }
    caret.EmptyDropRect();
    W.DropSelection();
    // The caret goes to the release point itself; CarPos has only told that a drop is possible.
    W.SetCaretToPoint(p);
    bool pasted = false;
    for (const QString& format : {QRXTextFormat, RtfFormat, HtmlFormat, PlainTextFormat, FileListFormat}) {
        if (!dataObj->hasFormat(format))
            continue;
        const QByteArray data = dataObj->data(format);
        // A format may be announced and still deliver nothing; the next one is tried then.
        if (data.isNull())
            continue;
        effect = Drop_StdEffect(grfKeyState, EffectsAllowed, true);
        TQXDragAppInterface& ownDrag = W.DragApp();
        // ownDrag belongs to this window, so this is true only for a move inside it. DeleteSource
        // clears DraggingCanMove, which keeps StartDrag from deleting the range a second time. A
        // move from another window is finished by that window's StartDrag.
        const bool move = effect == DropEffect::Move && ownDrag.DraggingCanMove;
        if (move)
            ownDrag.DeleteSource();
        if (TDChildPaste(W).PasteData(format, &data, DragOriginDateiID(), move)) {
            // Deletion and paste of a move inside the window come before this single SetUndo call.
            W.Part().SetUndo(TUndoSteps::DragDrop, false);
            pasted = true;
            break;
        }
    }
    if (pasted) {
        W.window()->raise();
        W.window()->activateWindow();
    } else {
        TAppContext::Current().UI().Beep();
    }
    W.Host().ActivateMDIChild(&W);
    DataOK = false;
    return effect;
}

void TQXDropAppInterface::DragLeave()
{
    TWQDropAppInterface::DragLeave();
    // With CarPos -1 no rectangle is on show, because Over has replaced it by an empty one.
    if (CarPos >= 0) {
        W.GetCaret().InvertDropRect();
        W.GetCaret().EmptyDropRect();
    }
    CarPos = -1;
    CurSize = 0;
    DataOK = false;
}

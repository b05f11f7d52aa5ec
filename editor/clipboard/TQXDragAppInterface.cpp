#include "editor/clipboard/TQXDragAppInterface.h"

#include "core/TPreferences.h"
#include "core/files/ClipboardBlocks.h"
#include "document/TDatei.h"
#include "document/text/part/TDCFile.h"
#include "document/text/store/TUndoSteps.h"
#include "editor/clipboard/TWQDropAppInterface.h"
#include "editor/window/TDChild.h"
#include "platform/TAppContext.h"

namespace {

struct TDragOrigin {
    double DateiID = 0;
};

// Flags of the fragment copy: with the entries, and for a cut.
constexpr int32_t WithNotesFlag = 1;
constexpr int32_t CutFlag = 2;

}  // namespace

double& DragOriginDateiID()
{
    return TAppContext::Current().Global<TDragOrigin>().DateiID;
}

TQXDragAppInterface::TQXDragAppInterface(TDChild& AW) : TWQDragAppInterface(&AW), W(AW)
{
}

// Rich text is offered once a writer renders it: an empty offer would drop
// nothing into other programs.
QStringList TQXDragAppInterface::FormatEtc() const
{
    return {QRXTextFormat, PlainTextFormat};
}

QByteArray TQXDragAppInterface::GetData(const QString& format)
{
    QByteArray block;
    W.Part().MarkedToQRXText(N, M, &block, Preferences().CopyPasteWithNotes ? WithNotesFlag : 0);
    if (format == QRXTextFormat || block.isEmpty())
        return block;
    const TClipboardState& state = ClipboardState();
    return state.Render ? state.Render(block, format) : QByteArray();
}

bool TQXDragAppInterface::StartDrag()
{
    if (!W.HasHighlight())
        return false;
    W.CaretMarkToNM(N, M);
    TDatei* D = W.Document();
    DragOriginDateiID() = D != nullptr ? D->DateiID() : 0;
    const uint8_t mode = Preferences().DragAndDrop;
    const bool mainText = W.WindowClass() == TWindowClass::TxtWnd;
    uint32_t allowed = DropEffect::Copy;
    if (!W.Part().ReadOnly && (mode == 0 || ((mode == 1 || mode == 3) && !mainText))) {
        allowed |= DropEffect::Move;
        DraggingCanMove = true;
    }
    IsDragging = true;
    uint32_t effect = DropEffect::None;
    const bool dropped = DoDragDrop(allowed, effect) && effect != DropEffect::None;
    DragOriginDateiID() = 0;
    // Moved into another window or program: the source goes now, as a step
    // of its own in its document.
    if ((effect & DropEffect::Move) && DraggingCanMove) {
        DeleteSource();
        W.Part().SetUndo(TUndoSteps::DragDrop, false);
    }
    DraggingCanMove = false;
    IsDragging = false;
    return dropped;
}

void TQXDragAppInterface::DeleteSource()
{
    if (!DraggingCanMove)
        return;
    if (Preferences().CopyPasteWithNotes)
        W.Part().MarkedToQRXText(N, M, nullptr, WithNotesFlag | CutFlag);
    W.Part().DeleteText(N, M - 1, 1);
    DraggingCanMove = false;
}

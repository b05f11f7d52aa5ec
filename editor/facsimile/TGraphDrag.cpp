#include "editor/facsimile/TGraphDrag.h"

#include "core/files/ClipboardBlocks.h"
#include "editor/clipboard/TQXDragAppInterface.h"
#include "editor/clipboard/TWQDropAppInterface.h"


TGraphDrag::TGraphDrag(QWidget* owner, std::function<QByteArray()> makeBlock)
    : TWQDragAppInterface(owner), FMakeBlock(std::move(makeBlock))
{
}

QStringList TGraphDrag::FormatEtc() const
{
    return {QRXTextFormat};
}

QByteArray TGraphDrag::GetData(const QString& format)
{
    if (format != QRXTextFormat || !FMakeBlock)
        return QByteArray();
    return FMakeBlock();
}

// The link belongs to no document: a drop must not take it for a move
// within one.
bool TGraphDrag::StartDrag()
{
    DragOriginDateiID() = 0;
    uint32_t effect = DropEffect::None;
    const bool dropped = DoDragDrop(DropEffect::Copy | DropEffect::Move | DropEffect::Link, effect);
    DragOriginDateiID() = 0;
    return dropped && effect != DropEffect::None;
}

/*
 * DoDragDrop runs a drag from a window and returns when it has ended. It wraps the adapter in a
 * data object that asks it for formats and contents on request, then hands that object to the loop
 * set in DragLoop() or, without one, to QDrag. FData points to the object meanwhile, so that the
 * adapter's destructor can detach it.
 */
#include "editor/clipboard/TWQDragAppInterface.h"

#include "editor/clipboard/TWQDropAppInterface.h"
#include "platform/TAppContext.h"

#include <QDrag>
#include <QPointer>
#include <QWidget>

QStringList TWQDragDataObject::formats() const
{
    return FDragAppInterface != nullptr ? FDragAppInterface->FormatEtc() : QStringList();
}

bool TWQDragDataObject::hasFormat(const QString& format) const
{
    return FDragAppInterface != nullptr && FDragAppInterface->QueryGetData(format);
}

QVariant TWQDragDataObject::retrieveData(const QString& format, QMetaType) const
{
    // A format that is not offered yields an invalid QVariant and is never rendered.
    if (FDragAppInterface == nullptr || !FDragAppInterface->QueryGetData(format))
        return QVariant();
    return FDragAppInterface->GetData(format);
}

TWQDragAppInterface::~TWQDragAppInterface()
{
    // The data object may live longer than the adapter; once detached it reports no formats.
    if (FData != nullptr)
        FData->Detach();
}

TDragLoop& DragLoop()
{
    return TAppContext::Current().Global<TDragLoop>();
}

namespace {

Qt::DropActions ActionsOf(uint32_t effects)
{
    Qt::DropActions actions;
    if (effects & DropEffect::Copy)
        actions |= Qt::CopyAction;
    if (effects & DropEffect::Move)
        actions |= Qt::MoveAction;
    if (effects & DropEffect::Link)
        actions |= Qt::LinkAction;
    return actions;
}

uint32_t EffectOf(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction: return DropEffect::Copy;
    case Qt::MoveAction: return DropEffect::Move;
    case Qt::LinkAction: return DropEffect::Link;
    default: return DropEffect::None;
    }
}

}  // namespace

// The drag owns its data; a window closed while its drag runs detaches it.
bool TWQDragAppInterface::DoDragDrop(uint32_t dwOKEffects, uint32_t& dwEffect)
{
    TDragLoop& loop = DragLoop();
    if (loop.Run) {
        // This object lives on the stack, so Run must not keep a reference to it.
        TWQDragDataObject data(*this);
        FData = &data;
        dwEffect = loop.Run(data, dwOKEffects);
        FData = nullptr;
        return dwEffect != DropEffect::None;
    }
    // The QDrag is a child of the owner window and can be destroyed with it during exec. The
    // QPointer is null then, and data, which the QDrag owns, is not touched.
    QPointer<QDrag> drag = new QDrag(FOwnerForm);
    auto* data = new TWQDragDataObject(*this);
    FData = data;
    drag->setMimeData(data);
    GiveFeedback(*drag);
    const Qt::DropActions allowed = ActionsOf(dwOKEffects);
    // Move is proposed whenever it is allowed, otherwise copy.
    const Qt::DropAction result =
        drag->exec(allowed, (allowed & Qt::MoveAction) ? Qt::MoveAction : Qt::CopyAction);
    FData = nullptr;
    if (drag) {
        // deleteLater leaves the data alive for a while, so it is cut off from the adapter first.
        data->Detach();
        drag->deleteLater();
    }
    dwEffect = EffectOf(result);
    return dwEffect != DropEffect::None;
}

/*
 * Covers the owner's whole top-level window, frame included; resizing precedes moving because
 * rect() supplies the centring offset.
 */
#include "editor/popups/TTransparentPopupFrm.h"

TTransparentPopupFrm::TTransparentPopupFrm(QWidget* AOwner)
    : QWidget(AOwner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setWindowOpacity(0.0);
    if (!AOwner)
        return;
    const QRect owner = AOwner->window()->frameGeometry();
    resize(owner.size());
    move(owner.center() - rect().center());
}

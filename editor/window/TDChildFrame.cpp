/*
 * Hosts a document window in an MDI sub-window, passes frame moves on to it and paints the active
 * frame over the normal one. A relay object per area turns Qt's single activation signal into a
 * leave call followed by an enter call.
 */
#include "editor/window/TDChildFrame.h"

#include "editor/window/TDChild.h"

#include <QMdiArea>
#include <QPainter>
#include <QPointer>

namespace {

// Remembers the active sub-window of one area, so that the window left
// hears of it before the window entered.
class TActivationRelay : public QObject {
public:
    // The area is the parent and deletes the relay with itself; the object name is what
    // WatchActivations looks for to avoid a second one.
    explicit TActivationRelay(QMdiArea& area) : QObject(&area)
    {
        setObjectName(QStringLiteral("qrxActivationRelay"));
        QObject::connect(&area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) { Activated(sub); });
    }

private:
    void Activated(QMdiSubWindow* sub)
    {
        if (sub == FLast)
            return;
        // The guarded pointer turns null if that sub-window is already gone. FLast is updated
        // before the calls, so an activation they trigger compares against the new window.
        QPointer<QMdiSubWindow> left = FLast;
        FLast = sub;
        if (left)
            if (auto* child = dynamic_cast<TDChild*>(left->widget()))
                child->MdiActivated(false);
        if (sub != nullptr)
            if (auto* child = dynamic_cast<TDChild*>(sub->widget()))
                child->MdiActivated(true);
    }

    QPointer<QMdiSubWindow> FLast;
};

}  // namespace

TDChildFrame::TDChildFrame(TDChild* child)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(child);
}

TDChild* TDChildFrame::Child() const
{
    return dynamic_cast<TDChild*>(widget());
}

void TDChildFrame::WatchActivations(QMdiArea& area)
{
    if (area.findChild<QObject*>(QStringLiteral("qrxActivationRelay"), Qt::FindDirectChildrenOnly) == nullptr)
        new TActivationRelay(area);
}

void TDChildFrame::moveEvent(QMoveEvent* event)
{
    QMdiSubWindow::moveEvent(event);
    // The frame can be moved while it holds no document window.
    if (TDChild* child = Child())
        child->FrameMoved();
}

void TDChildFrame::paintEvent(QPaintEvent* event)
{
    QMdiSubWindow::paintEvent(event);
    TDChild* child = Child();
    if (child == nullptr || !child->WantsActiveFrame())
        return;
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(2, 2, width() - 4, height() - 4));
}

/*
 * Places the hint at the pointer, masks it to its panel and draws background and border before
 * PaintContent adds the rest. The final size must be set before ShowHint, which takes the mask
 * from it. Each way out ends in close(), which also deletes the object.
 */
#include "editor/roadmap/TPaintHint.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>

namespace paint_hint_detail {

constexpr int32_t PaintHintOffset = 5;       // pixels from the pointer
constexpr int32_t PaintHintCursor = 32;      // the system cursor's size, pixels
constexpr int32_t PaintHintHidePause = 2500; // ms, as the application's hints

}  // namespace paint_hint_detail

TPaintHint::TPaintHint(QWidget* owner) : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(true);
    FTopSpace = paint_hint_detail::PaintHintCursor / 2 + paint_hint_detail::PaintHintOffset;
    FLeftSpace = paint_hint_detail::PaintHintCursor / 2 + paint_hint_detail::PaintHintOffset;
    // The window starts 5 pixels up and left of the pointer and the panel 21 pixels further in, so
    // the panel shows 16 pixels right of and below it.
    move(QCursor::pos() - QPoint(paint_hint_detail::PaintHintOffset, paint_hint_detail::PaintHintOffset));
    FTimer.setSingleShot(true);
    QObject::connect(&FTimer, &QTimer::timeout, this, &QWidget::close);
}

void TPaintHint::ShowHint()
{
    // The spacers stay see-through: only the panel is the window's shape.
    setMask(QRegion(Panel()));
    show();
    grabMouse();
    FTimer.start(paint_hint_detail::PaintHintHidePause);
}

QRect TPaintHint::Panel() const
{
    return rect().adjusted(FLeftSpace, FTopSpace, 0, 0);
}

void TPaintHint::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect panel = Panel();
    painter.fillRect(panel, palette().toolTipBase());
    painter.setPen(palette().dark().color());
    painter.drawRect(panel.adjusted(0, 0, -1, -1));
    PaintContent(painter, panel);
}

void TPaintHint::mousePressEvent(QMouseEvent*)
{
    close();
}

void TPaintHint::mouseMoveEvent(QMouseEvent* e)
{
    // The grab brings moves from outside the window here too; the see-through spacers still count
    // as inside.
    if (!rect().contains(e->position().toPoint()))
        close();
}

void TPaintHint::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape)
        close();
}

void TPaintHint::changeEvent(QEvent* e)
{
    // Stays open when no window of the application is active or the owner's window is.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible() &&
        QApplication::activeWindow() != nullptr && QApplication::activeWindow() != parentWidget()->window())
        close();
    QWidget::changeEvent(e);
}

/*
 * Supplies the small widgets around the facsimile picture and draws the activity icons. Ruler and
 * picture box keep no state: they pass each event to a callback if one is set and otherwise ignore
 * it. The guide line does keep state, its geometry and the drag in progress: a press records the
 * grab point, each move shifts the line by the difference and renews that point, and a release
 * ends the drag.
 */
#include "editor/facsimile/TFacsimileParts.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <algorithm>

namespace {

constexpr int FacsimileRulerThickness = 22;
constexpr int FacsimileLineThickness = 2;
constexpr int FacsimileLineEndRoom = 5;

}  // namespace

TFacsimileRuler::TFacsimileRuler(Qt::Orientation orientation, QWidget* parent) : QWidget(parent)
{
    if (orientation == Qt::Horizontal)
        setFixedHeight(FacsimileRulerThickness);
    else
        setFixedWidth(FacsimileRulerThickness);
    // Qt fills the background before each paint, so the callback draws only its marks and old ones
    // do not linger.
    setAutoFillBackground(true);
}

void TFacsimileRuler::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (OnPaint)
        OnPaint(painter);
}

TFacsimilePictureBox::TFacsimilePictureBox(QWidget* parent) : QWidget(parent)
{
    // This promises Qt that every exposed pixel gets painted, which saves erasing first; OnPaint
    // has to cover the whole rectangle it receives.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt sends moves only while a button is held; the viewer also reads
    // positions with no button down.
    setMouseTracking(true);
}

void TFacsimilePictureBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (OnPaint)
        OnPaint(painter, event->rect());
}

void TFacsimilePictureBox::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown)
        OnMouseDown(event);
}

void TFacsimilePictureBox::mouseMoveEvent(QMouseEvent* event)
{
    if (OnMouseMove)
        OnMouseMove(event);
}

void TFacsimilePictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (OnMouseUp)
        OnMouseUp(event);
}

TFacsimileGuideLine::TFacsimileGuideLine(Qt::Orientation orientation, QWidget* parent)
    : QFrame(parent), FOrientation(orientation)
{
    setCursor(orientation == Qt::Horizontal ? Qt::SizeVerCursor : Qt::SizeHorCursor);
    setAutoFillBackground(true);
    resize(0, 0);
    hide();
}

int TFacsimileGuideLine::Position() const
{
    return FOrientation == Qt::Horizontal ? y() : x();
}

// Sets the place on the axis and the thickness, and keeps the length and the other coordinate. It
// does not limit the position; mouseMoveEvent does that for drags.
void TFacsimileGuideLine::SetPosition(int position)
{
    if (FOrientation == Qt::Horizontal)
        setGeometry(x(), position, width(), FacsimileLineThickness);
    else
        setGeometry(position, y(), FacsimileLineThickness, height());
}

void TFacsimileGuideLine::mousePressEvent(QMouseEvent* event)
{
    // Any button reports the position, but only the left one starts a drag.
    FDragging = event->button() == Qt::LeftButton;
    FGrab = event->globalPosition().toPoint();
    if (OnMoved)
        OnMoved();
}

void TFacsimileGuideLine::mouseMoveEvent(QMouseEvent* event)
{
    if (!FDragging || parentWidget() == nullptr)
        return;
    // Global coordinates are needed because the line itself moves during the drag, and its local
    // ones would move along.
    const QPoint now = event->globalPosition().toPoint();
    const QPoint offset = now - FGrab;
    FGrab = now;
    const bool horizontal = FOrientation == Qt::Horizontal;
    const int extent = horizontal ? parentWidget()->height() : parentWidget()->width();
    const int moved = Position() + (horizontal ? offset.y() : offset.x());
    // In a parent 400 pixels high the line stays within 0 to 395. The inner max keeps the upper
    // bound from falling below the lower one, which std::clamp does not allow: a height of 3 gives
    // 0 instead of -2.
    SetPosition(std::clamp(moved, 0, std::max(0, extent - FacsimileLineEndRoom)));
    if (OnMoved)
        OnMoved();
}

void TFacsimileGuideLine::mouseReleaseEvent(QMouseEvent*)
{
    FDragging = false;
}

// Drawn rather than loaded: four small line drawings need no resources.
QIcon GraphicsActivityIcon(int activity)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    switch (activity) {
    case 1:
        p.drawRect(QRectF(2.5, 4.5, 11, 7));
        break;
    case 2:
        p.drawEllipse(QRectF(2.5, 2.5, 8, 8));
        p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
        break;
    case 3:
        p.drawPolygon(QPolygonF({QPointF(2, 12), QPointF(6, 2), QPointF(14, 5), QPointF(11, 14)}));
        break;
    // Activity 0 has no case of its own; it and every number outside 1 to 3 get the cross with
    // arrowheads.
    default:
        p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
        p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
        p.drawPolyline(QPolygonF({QPointF(5.5, 4), QPointF(8, 1.5), QPointF(10.5, 4)}));
        p.drawPolyline(QPolygonF({QPointF(5.5, 12), QPointF(8, 14.5), QPointF(10.5, 12)}));
        break;
    }
    return QIcon(pixmap);
}

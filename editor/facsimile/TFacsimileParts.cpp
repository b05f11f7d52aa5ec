#include "editor/facsimile/TFacsimileParts.h"

#include <QMouseEvent>
#include <QPainter>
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
    setAttribute(Qt::WA_OpaquePaintEvent);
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

void TFacsimileGuideLine::SetPosition(int position)
{
    if (FOrientation == Qt::Horizontal)
        setGeometry(x(), position, width(), FacsimileLineThickness);
    else
        setGeometry(position, y(), FacsimileLineThickness, height());
}

void TFacsimileGuideLine::mousePressEvent(QMouseEvent* event)
{
    FDragging = event->button() == Qt::LeftButton;
    FGrab = event->globalPosition().toPoint();
    if (OnMoved)
        OnMoved();
}

void TFacsimileGuideLine::mouseMoveEvent(QMouseEvent* event)
{
    if (!FDragging || parentWidget() == nullptr)
        return;
    const QPoint now = event->globalPosition().toPoint();
    const QPoint offset = now - FGrab;
    FGrab = now;
    const bool horizontal = FOrientation == Qt::Horizontal;
    const int extent = horizontal ? parentWidget()->height() : parentWidget()->width();
    const int moved = Position() + (horizontal ? offset.y() : offset.x());
    SetPosition(std::clamp(moved, 0, std::max(0, extent - FacsimileLineEndRoom)));
    if (OnMoved)
        OnMoved();
}

void TFacsimileGuideLine::mouseReleaseEvent(QMouseEvent*)
{
    FDragging = false;
}

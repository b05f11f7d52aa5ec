#pragma once

#include <QFrame>
#include <QIcon>
#include <QWidget>
#include <functional>

// The thin widgets of the graphics viewer; each hands its painting or its
// mouse to the viewer, which holds the state.

// A ruler strip along the top or the left of the picture.
class TFacsimileRuler : public QWidget {
public:
    TFacsimileRuler(Qt::Orientation orientation, QWidget* parent);
    std::function<void(QPainter&)> OnPaint;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The picture box: paints only the exposed region, passes the mouse on.
class TFacsimilePictureBox : public QWidget {
public:
    explicit TFacsimilePictureBox(QWidget* parent);
    std::function<void(QPainter&, const QRect&)> OnPaint;
    std::function<void(QMouseEvent*)> OnMouseDown, OnMouseMove, OnMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A guide line: a panel 2 pixels thick that the mouse drags along its
// axis, kept within 0 ... parent extent - 5.
class TFacsimileGuideLine : public QFrame {
public:
    TFacsimileGuideLine(Qt::Orientation orientation, QWidget* parent);
    // Its position on its axis: top of a horizontal line, left of a vertical one.
    int Position() const;
    void SetPosition(int position);
    // Shown after every move of the mouse and when the button goes down.
    std::function<void()> OnMoved;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Qt::Orientation FOrientation;
    QPoint FGrab;          // global mouse position at the last move
    bool FDragging = false;
};

// The image of an activity (0 move, 1 rectangles, 2 find link, 3 polygons)
// on the activity button and in the activity menu.
QIcon GraphicsActivityIcon(int activity);

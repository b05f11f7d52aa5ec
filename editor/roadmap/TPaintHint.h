#pragma once

#include <QTimer>
#include <QWidget>

// A small borderless hint that paints its own content: placed 5 pixels
// left of and above the mouse pointer, with room for the cursor, shown
// without taking the focus. It closes and frees itself on its timer, on a
// click, on Esc, when it loses activation and when the mouse leaves it.
class TPaintHint : public QWidget {
public:
    explicit TPaintHint(QWidget* owner);
    // Shows it, captures the mouse and starts the timer.
    void ShowHint();

protected:
    // The content: paint it into the panel rectangle.
    virtual void PaintContent(class QPainter& painter, const QRect& panel) = 0;
    QRect Panel() const;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;

    int32_t FTopSpace = 0;    // half the cursor height + 5
    int32_t FLeftSpace = 0;   // half the cursor width + 5

private:
    QTimer FTimer;
};

#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>

// What the stemma drawing needs of a surface: the window paints on a
// QPainter, copying writes SVG, tests record. Colours are Windows colour
// values (red in the low byte).
class TStemmaCanvas {
public:
    virtual ~TStemmaCanvas() = default;
    // The font height h; its absolute value is the height of a line.
    virtual int32_t FontHeight() const = 0;
    virtual int32_t TextWidth(const QString& S) = 0;
    // Text with its top left corner at (X, Y).
    virtual void Text(int32_t X, int32_t Y, const QString& S) = 0;
    // Siglum Nr (1-based) inside R; its width. With Draw false only measured.
    virtual int32_t Siglum(int32_t Nr, const QRect& R, bool Blue, bool Draw) = 0;
    // The small circle of a group without siglum, in its bounding rectangle.
    virtual void Circle(const QRect& R) = 0;
    // A solid line of width 2.
    virtual void Line(QPoint A, QPoint B, uint32_t Color) = 0;
};

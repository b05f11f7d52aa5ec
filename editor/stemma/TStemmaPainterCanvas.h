#pragma once

#include "witnesses/stemma/TStemmaCanvas.h"

#include <QFont>

class QPainter;
class TDateiFormat;

// The stemma drawn with a QPainter: the window's paint box, and the PNG of
// a copy. Sigla show their first word in font 1 and the rest in font 2 at
// its relative size, raised or lowered by its relative position.
class TStemmaPainterCanvas : public TStemmaCanvas {
public:
    // h: the font height as the drawing takes it (pixels; the sign is ignored for sizes).
    TStemmaPainterCanvas(QPainter& Painter, TDateiFormat* Format, int32_t h);

    int32_t FontHeight() const override { return FHeight; }
    int32_t TextWidth(const QString& S) override;
    void Text(int32_t X, int32_t Y, const QString& S) override;
    int32_t Siglum(int32_t Nr, const QRect& R, bool Blue, bool Draw) override;
    void Circle(const QRect& R) override;
    void Line(QPoint A, QPoint B, uint32_t Color) override;

private:
    QFont FontOf(int32_t FontNr, double PixelHeight) const;
    QPainter& FPainter;
    TDateiFormat* FFormat;
    int32_t FHeight;
    QFont FFont;
};

#pragma once

#include "witnesses/stemma/TStemmaCanvas.h"
#include "witnesses/svg/TSVGCanvas.h"

#include <QString>

class TDateiFormat;
class TSVGImage;

// The stemma drawn into an SVG picture. Widths come from the canvas the
// window measures with, so the picture has the window's layout. Sigla are
// text in their two fonts: the first word in font 1, the rest in font 2 at
// its relative size and position.
class TStemmaSvgCanvas : public TStemmaCanvas {
public:
    // One drawing unit (a screen pixel) in millimetres at 96 dpi.
    static constexpr double PixelMM = 25.4 / 96.0;

    TStemmaSvgCanvas(TSVGImage& Svg, TSVGCanvas& State, TStemmaCanvas& Measure, TDateiFormat* Format);

    int32_t FontHeight() const override { return -15; }
    int32_t TextWidth(const QString& S) override;
    void Text(int32_t X, int32_t Y, const QString& S) override;
    int32_t Siglum(int32_t Nr, const QRect& R, bool Blue, bool Draw) override;
    void Circle(const QRect& R) override;
    void Line(QPoint A, QPoint B, uint32_t Color) override;

private:
    QString FontName(int32_t FontNr) const;
    TSVGImage& FSvg;
    TSVGCanvas& FState;
    TStemmaCanvas& FMeasure;
    TDateiFormat* FFormat;
};

// The two parts of a siglum's text: before and after the first blank.
struct TStemmaSiglumParts {
    QString First;
    QString Rest;
};
TStemmaSiglumParts StemmaSiglumParts(const QString& Txt);

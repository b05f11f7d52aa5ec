#pragma once

#include <QString>
#include <cstdint>

// The drawing state a caller of the SVG writer keeps, as it would paint on
// screen: font, pen, brush and text alignment. Colours are Windows colour
// values (red in the low byte, blue in the third); the alignment uses the
// device-context flag values, so callers that compute one for a screen
// canvas can hand it on unchanged. A plain value.
struct TSVGCanvas {
    enum class TPenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear, InsideFrame };
    enum class TBrushStyle { Solid, Clear, Horizontal, Vertical, FDiagonal, BDiagonal, Cross, DiagCross };

    // Text alignment flags.
    static constexpr uint32_t TaLeft = 0, TaRight = 2, TaCenter = 6;
    static constexpr uint32_t TaTop = 0, TaBottom = 8, TaBaseline = 24;

    QString FontName = QStringLiteral("Liberation Sans");
    double FontHeight = 12;              // drawing units; the sign is ignored
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    uint32_t FontColor = 0;

    uint32_t PenColor = 0;
    int32_t PenWidth = 1;                // drawing units
    TPenStyle PenStyle = TPenStyle::Solid;

    uint32_t BrushColor = 0xFFFFFF;
    TBrushStyle BrushStyle = TBrushStyle::Solid;

    uint32_t TextAlign = TaLeft | TaTop;
};

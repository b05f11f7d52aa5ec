#pragma once

#include <QColor>
#include <cstdint>

// Colours travel as the callers keep them: 0x00BBGGRR, red in the low byte.
using TColorRef = uint32_t;

inline QColor ToQColor(TColorRef color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

inline constexpr TColorRef MakeColorRef(uint8_t red, uint8_t green, uint8_t blue)
{
    return TColorRef(red) | (TColorRef(green) << 8) | (TColorRef(blue) << 16);
}

enum class TPenKind { Solid, Dash, Dot, DashDot, DashDotDot, Null };

// A pen for lines and outlines; width in logical units, 0 for one device
// pixel whatever the mapping.
struct TPen {
    TPenKind Kind = TPenKind::Solid;
    int32_t Width = 0;
    TColorRef Color = 0;
    bool operator==(const TPen&) const = default;
};

// A brush for fills and the inside of rectangles; a null brush fills nothing.
struct TBrush {
    bool Null = false;
    TColorRef Color = 0xFFFFFF;
    bool operator==(const TBrush&) const = default;
};

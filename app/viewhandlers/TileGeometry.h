#pragma once

#include <QRect>
#include <QSize>
#include <cstdint>
#include <vector>

// Where "Tile" and "Arrange icons" put the document windows, in pixels of
// the MDI area. Pure geometry, so the arrangements can be checked headless.

// Tile mode of the main window (preference "TileMode").
enum class TTileMode : uint8_t { Horizontal = 0, Vertical = 1 };

// count windows fill area without overlap. Vertically they stand side by
// side, horizontally one above the other; from four windows on they form a
// grid of ceil(sqrt(count)) columns (rows), the later ones holding one
// window more when the count does not divide evenly.
std::vector<QRect> TileRects(int32_t count, const QRect& area, TTileMode mode);

// Minimised windows of the given sizes in rows along the bottom of area,
// left to right, the next row above when one is full.
std::vector<QRect> IconRects(const std::vector<QSize>& sizes, const QRect& area);

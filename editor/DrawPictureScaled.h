#pragma once

#include "editor/TPicture.h"

#include <cstdint>

class TDeviceContext;

// Draws picture so that its baseline lies at baseY: x and baseY are logical
// units of dc (1/100 mm), width, height and baseLineOffset (the part of the
// picture below its baseline) fine units (1/10000 mm). The target rectangle
// runs from x to x + W and from baseY − (H − B) to baseY + B, in logical
// units. An SVG is drawn by the SVG renderer into the rectangle as the
// device context maps it, or, with rasterizeSvgs, first made a bitmap at
// 2400 pixels per inch; bitmaps are stretched into the rectangle. A picture
// that yields no pixels is not drawn. dc's state is kept.
void DrawPictureScaled(const TPicture& picture, TDeviceContext& dc, int32_t x, int32_t baseLineOffset,
                       int32_t height, int32_t width, int32_t baseY, bool rasterizeSvgs);

// The picture as a 24-bit bitmap with every channel moved 70 % of the way
// to light grey (224): Round(0.3 × value + 0.7 × 224). For inactive
// objects.
void FadePicture(TPicture& picture);

// An SVG rendered as a bitmap of the given size in pixels; null when the
// document cannot be read.
QImage RasterizeSvg(const QByteArray& svg, QSize sizePx);

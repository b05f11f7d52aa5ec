#pragma once

#include <cstdint>

class TDeviceContext;
struct TFormatGuidelines;

// The stroke from (X1, Y1) to (X2, Y2), tmm, in the pen selected: on a
// page mirrored across Mirror (logical units, 0 none) x becomes Mirror - x.
void DrawGuideLine(TDeviceContext& DC, int32_t Mirror, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);

// The trim marks or guide lines of G on a page of PageWidth and
// PageHeight (tmm): with kind 1, eight strokes of 0.2 mm from 2 to 7 mm
// outside the corners of G's rectangle; with kind 2, dotted lines one
// logical unit wide along its edges across the whole page; nothing else.
void DrawGuidelines(TDeviceContext& DC, const TFormatGuidelines& G, int32_t Mirror, int32_t PageWidth,
                    int32_t PageHeight);

#pragma once

#include "platform/draw/TDrawObjects.h"

#include <cstdint>

class TDeviceContext;

// The underline and frame kinds of a character format, drawn between x1
// and x2 (either order, logical units) under the baseline Y. Offset moves
// the line down from the baseline; Size scales widths, positions and
// patterns (the line spacing in logical units; a size of 0 draws nothing
// sensible, so callers pass the line's height then). Negative kinds draw
// nothing, kinds above 21 draw like 0. The pen and brush in force are
// selected again afterwards.
void DrawUnderline(TDeviceContext& DC, int32_t x1, int32_t x2, int32_t Y, int32_t Offset, int32_t Size,
                   int32_t Kind, TColorRef Colour);

// The red edit-view mark under text with the capitals attribute.
void DrawCapsMark(TDeviceContext& DC, int32_t x1, int32_t x2, int32_t Y, int32_t Size);

// The green mark under letter-spaced text on screen.
void DrawSpacingMark(TDeviceContext& DC, int32_t x1, int32_t x2, int32_t Y, int32_t Size);

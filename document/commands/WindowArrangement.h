#pragma once

#include "platform/TRect.h"

#include <cstdint>
#include <span>
#include <vector>

// The geometry of arranging and fitting a document's part windows in the
// main window, without windows: rectangles in, rectangles out, in the
// pixels of the main window's client area. The document applies the
// results through its windows' PlaceAt.

// Two columns for count windows in part order inside client: the first
// count div 2 on the left, the others on the right, each column shared
// evenly from the top. The left column is half the client wide, widened to
// paragraphWidth + 10 (capped at three quarters of the client) when the
// main text's paragraph is wider; paragraphWidth < 0: there is no main-text
// window. Fewer than two windows give nothing to arrange.
std::vector<TRect> ArrangeWindows(const TRect& client, int32_t count, int32_t paragraphWidth);

// The smallest rectangle holding all of bounds; an empty rectangle for none.
TRect UnionOf(std::span<const TRect> bounds);

// One round of fitting windows into client. Typ 1 scales both directions
// independently, 2 keeps the proportions, 3 scales only horizontally, 4
// only vertically; any other type, no windows, or a union without width
// or height leaves bounds as they are.
std::vector<TRect> FitWindows(std::span<const TRect> bounds, const TRect& client, int32_t Typ);

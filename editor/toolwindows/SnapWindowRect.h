#pragma once

#include "platform/TRect.h"

#include <cstdint>
#include <vector>

// Which edge or corner of a window is being dragged when it is sized.
enum class TSizingEdge { Left, Right, Top, TopLeft, TopRight, Bottom, BottomLeft, BottomRight };

// Snaps a window rectangle being moved (sizing absent) or sized to the
// edges around it, all in the MDI client's coordinates: first the client's
// edges (0 and the free area's right or bottom), then, when neither
// snapped, each other child's near and far edges in order. An edge within
// distance pixels of a line snaps to it; moving shifts the whole rectangle
// and stops at the first child that snaps, sizing moves only the dragged
// edge and looks at every child.
TRect SnapWindowRect(TRect rect, bool moving, TSizingEdge sizing, const TRect& freeArea,
                     const std::vector<TRect>& others, int32_t distance);

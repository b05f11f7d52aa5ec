/*
 * Snaps a rectangle one axis at a time. SnapWindowRect splits it into a horizontal and a vertical
 * TAxis, whose references write straight into its own copy of the rectangle, and SnapAxis runs
 * each through the candidate lines. The axes do not influence each other, so a window can snap its
 * left to one child and its top to another.
 */
#include "editor/toolwindows/SnapWindowRect.h"

#include <cstdlib>

namespace {

// One axis of the rectangle: left and right, or top and bottom, and which
// of them may snap.
struct TAxis {
    // References into the caller's rectangle: a copied TAxis still changes the same two edges.
    int32_t& low;
    int32_t& high;
    bool lowMay;
    bool highMay;
    bool moving;
    int32_t distance;

    // The near edge is tried first; the first that snaps ends the trial.
    bool Snap(int32_t line)
    {
        if (lowMay && std::abs(low - line) <= distance) {
            Move(low, line);
            return true;
        }
        if (highMay && std::abs(high - line) <= distance) {
            Move(high, line);
            return true;
        }
        return false;
    }

    void Move(int32_t& edge, int32_t line)
    {
        if (moving) {
            const int32_t shift = line - edge;
            low += shift;
            high += shift;
        } else {
            edge = line;
        }
    }
};

void SnapAxis(TAxis axis, int32_t freeEnd, const std::vector<std::pair<int32_t, int32_t>>& others)
{
    if (axis.Snap(0) || axis.Snap(freeEnd))
        return;
    for (const auto& [low, high] : others) {
        const bool snapped = axis.Snap(low) || axis.Snap(high);
        // A sizing goes on, and later children are compared with the edge as already snapped, so a
        // later one can pull it again.
        if (snapped && axis.moving)
            return;
    }
}

bool DragsLeft(TSizingEdge e)
{
    return e == TSizingEdge::Left || e == TSizingEdge::TopLeft || e == TSizingEdge::BottomLeft;
}

bool DragsRight(TSizingEdge e)
{
    return e == TSizingEdge::Right || e == TSizingEdge::TopRight || e == TSizingEdge::BottomRight;
}

bool DragsTop(TSizingEdge e)
{
    return e == TSizingEdge::Top || e == TSizingEdge::TopLeft || e == TSizingEdge::TopRight;
}

bool DragsBottom(TSizingEdge e)
{
    return e == TSizingEdge::Bottom || e == TSizingEdge::BottomLeft || e == TSizingEdge::BottomRight;
}

}  // namespace

TRect SnapWindowRect(TRect rect, bool moving, TSizingEdge sizing, const TRect& freeArea,
                     const std::vector<TRect>& others, int32_t distance)
{
    std::vector<std::pair<int32_t, int32_t>> columns, rows;
    for (const TRect& o : others) {
        columns.emplace_back(o.Left, o.Right);
        rows.emplace_back(o.Top, o.Bottom);
    }
    SnapAxis({rect.Left, rect.Right, moving || DragsLeft(sizing), moving || DragsRight(sizing), moving, distance},
             freeArea.Right, columns);
    SnapAxis({rect.Top, rect.Bottom, moving || DragsTop(sizing), moving || DragsBottom(sizing), moving, distance},
             freeArea.Bottom, rows);
    return rect;
}

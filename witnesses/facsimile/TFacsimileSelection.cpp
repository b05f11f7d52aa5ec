/*
 * Keeps the marked polygons and turns mouse and key input into edits of the last one. A press
 * appends a point, MarkTo reshapes the last polygon while the button is down, and the release ends
 * the gesture. LinkArea hands out a copy of the polygons and feeds their bounds to Track, which
 * updates the line-start boxes, the last box and the reading direction. ProposeNextWord and
 * ProposeNextLine work from that state and replace the selection with a small box, clamped to the
 * picture size set beforehand.
 */
#include "witnesses/facsimile/TFacsimileSelection.h"

#include "witnesses/facsimile/TViewParams.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace facsimile_selection_detail {

constexpr int32_t MinRectangleExtent = 3;  // |width| + |height| below this: a click, not a rectangle

TPolygon Rectangle(TPoint p0, TPoint p2)
{
    return {p0, TPoint{p2.X, p0.Y}, p2, TPoint{p0.X, p2.Y}};
}

// B lies on a lower line than R when its top reaches below the upper four
// fifths of R.
bool LiesBelow(const TRect& b, const TRect& r)
{
    // For R from 50 to 100 the limit is 100 - 50 / 5 = 90: a top of 90 counts as the next line, 89
    // as the same one.
    return b.Top >= r.Bottom - (r.Bottom - r.Top) / 5;
}

int32_t Width(const TRect& r)
{
    return r.Right - r.Left;
}

}  // namespace facsimile_selection_detail

void TFacsimileSelection::SetPictureSize(int32_t width, int32_t height)
{
    // Never negative, because std::clamp needs an upper limit no lower than its 0.
    FPictureWidth = std::max(width, 0);
    FPictureHeight = std::max(height, 0);
}

void TFacsimileSelection::SetActivity(int32_t activity)
{
    FActivity = activity;
    FMarking = false;
    if (activity != MarkRectangles)
        FSel.clear();
}

void TFacsimileSelection::ToggleActivity(int32_t activity)
{
    SetActivity(FActivity == activity ? Move : activity);
}

// ---- the mouse ----

void TFacsimileSelection::MouseDown(TPoint at, bool ctrl)
{
    if (FActivity == MarkRectangles) {
        if (!ctrl)
            FSel.clear();
        FSel.push_back({at});
    } else if (FActivity == MarkPolygons) {
        // Without Ctrl a click adds a corner to the polygon in work; Ctrl begins another one.
        if (FSel.empty() || ctrl)
            FSel.emplace_back();
        FSel.back().push_back(at);
    } else {
        return;
    }
    FMarking = true;
}

void TFacsimileSelection::MarkTo(TPoint at)
{
    if (!FMarking || FSel.empty() || FSel.back().empty())
        return;
    TPolygon& last = FSel.back();
    if (FActivity == MarkRectangles) {
        // Rectangle puts its first argument at index 0, so front() stays the pressed corner
        // however often the drag rebuilds the box.
        last = facsimile_selection_detail::Rectangle(last.front(), at);
    } else if (FActivity == MarkPolygons) {
        // A lone point becomes a line to the mouse at once; a click leaves
        // it twice.
        if (last.size() < 2)
            last.resize(2, last.front());
        last.back() = at;
    }
}

void TFacsimileSelection::MouseMove(TPoint at)
{
    MarkTo(at);
}

void TFacsimileSelection::MouseUp(TPoint at)
{
    // Runs before the size test, so a rectangle has its four points even when no move came between
    // press and release.
    MarkTo(at);
    if (FMarking && FActivity == MarkRectangles && !FSel.empty()) {
        const TRect box = PolygonBounds(FSel.back(), int32_t(FSel.back().size()) - 1);
        if (std::abs(box.Right - box.Left) + std::abs(box.Bottom - box.Top) <
            facsimile_selection_detail::MinRectangleExtent)
            FSel.pop_back();
    }
    FMarking = false;
}

// ---- keys ----

bool TFacsimileSelection::Backspace()
{
    if (FSel.empty())
        return false;
    if (FActivity == MarkRectangles) {
        FSel.pop_back();
        return true;
    }
    if (FActivity != MarkPolygons)
        return false;
    TPolygon& last = FSel.back();
    if (!last.empty())
        last.pop_back();
    // A single remaining point is no line, so the polygon goes with it: two points vanish with one
    // Backspace.
    if (last.size() < 2)
        FSel.pop_back();
    return true;
}

bool TFacsimileSelection::MoveByArrow(TArrow arrow, bool shift, bool ctrl)
{
    if (FSel.empty() || FSel.back().size() != 4)
        return false;
    TPolygon& r = FSel.back();
    const int32_t step = ctrl ? 1 : ArrowStep;
    const bool horizontal = arrow == ArrowLeft || arrow == ArrowRight;
    const int32_t delta = (arrow == ArrowLeft || arrow == ArrowUp) ? -step : step;
    // The edge opposite P0: P1 and P2 across, P2 and P3 down.
    const size_t moved[2] = {horizontal ? size_t(1) : size_t(2), horizontal ? size_t(2) : size_t(3)};
    for (size_t i = 0; i < r.size(); ++i) {
        if (!shift && i != moved[0] && i != moved[1])
            continue;
        if (horizontal)
            r[i].X = std::clamp(r[i].X + delta, 0, FPictureWidth);
        else
            r[i].Y = std::clamp(r[i].Y + delta, 0, FPictureHeight);
    }
    return true;
}

// ---- links and line tracking ----

std::optional<TPolygonArray> TFacsimileSelection::LinkArea()
{
    if (FSel.empty() || FSel.front().size() < 3)
        return std::nullopt;
    TPolygonArray area = CopyPolygons(FSel);
    // Needs FSel still filled: Track reads the drawing direction from its first polygon.
    Track(PolygonsBounds(FSel));
    return area;
}

void TFacsimileSelection::ResetTracking()
{
    constexpr int32_t far = std::numeric_limits<int32_t>::max();
    // Impossible edges let the first box with real coordinates replace both, and the top of -1
    // tells ProposeNextLine that no link was made. RTL keeps its value.
    RightRect = {-1, -1, -1, -1};
    LeftRect = {far, -1, far, -1};
    LastRect = {Undefined, Undefined, Undefined, Undefined};
}

bool TFacsimileSelection::HasLastRect() const
{
    return !(LastRect.Left == Undefined && LastRect.Top == Undefined && LastRect.Right == Undefined &&
             LastRect.Bottom == Undefined);
}

void TFacsimileSelection::Track(const TRect& box)
{
    using facsimile_selection_detail::LiesBelow;
    // A box further left wins at once; one further right wins only on a lower line and if it
    // starts before the old box ends. With LeftRect 100 to 150 across and 20 to 40 down, a box at
    // left 110, top 45 starts the new line.
    if (box.Left < LeftRect.Left || (box.Left < LeftRect.Right && LiesBelow(box, LeftRect)))
        LeftRect = box;
    if (box.Right > RightRect.Right || (box.Right > RightRect.Left && LiesBelow(box, RightRect)))
        RightRect = box;
    if (!HasLastRect()) {
        // The first rectangle after a load or a new line says the script's
        // direction by the way it was drawn.
        if (!FSel.empty() && FSel.front().size() >= 2)
            RTL = FSel.front()[1].X < FSel.front()[0].X;
    } else if (!LiesBelow(box, LastRect)) {
        // A quarter width of overlap is tolerated. After a last box from 100 to 140, a left edge
        // above 130 means left to right, a right edge below 110 right to left; anything between
        // leaves RTL as it was.
        const int32_t q = facsimile_selection_detail::Width(LastRect) / 4;
        if (box.Left > LastRect.Right - q)
            RTL = false;
        else if (box.Right < LastRect.Left + q)
            RTL = true;
    }
    LastRect = box;
}

bool TFacsimileSelection::ProposeNextWord()
{
    using facsimile_selection_detail::Width;
    if (!HasLastRect())
        return false;
    const TRect& r = RTL ? RightRect : LeftRect;
    const TRect& l = LastRect;
    // Half a box width over the distance of the two centres follows a
    // sloping line. Centres that coincide (a zero divisor) give no slope to
    // follow: the factor stays 1.
    double f = 1;
    if (Width(r) != Width(l)) {
        // Sums of edges are twice the centres, so the full width over this difference equals half
        // a width over the distance. With LeftRect 0 to 100 at top 50 and LastRect 200 to 240 at
        // top 56, f is 40 / 340 and the new top 56 + Round(0.7) = 57.
        const int32_t centres = RTL ? (r.Left + r.Right) - (l.Left + l.Right) : (l.Left + l.Right) - (r.Left + r.Right);
        if (centres != 0)
            f = double(Width(l)) / centres;
    }
    const int32_t top = l.Top + RoundFacsimile((l.Top - r.Top) * f);
    const int32_t bottom = l.Bottom + RoundFacsimile((l.Bottom - r.Bottom) * f);
    // P0 touches the last box, so arrow keys without Shift stretch the far edge over the word.
    const int32_t x0 = RTL ? l.Left : l.Right;
    const int32_t x1 = RTL ? x0 - ProposedWidth : x0 + ProposedWidth;
    SetProposal(x0, x1, top, bottom);
    return true;
}

bool TFacsimileSelection::ProposeNextLine()
{
    if (LeftRect.Top < 0 || RightRect.Top < 0)
        return false;
    const TRect& start = RTL ? RightRect : LeftRect;
    const int32_t x0 = RTL ? start.Right : start.Left;
    const int32_t x1 = RTL ? x0 - ProposedWidth : x0 + ProposedWidth;
    // Same height as the start box, directly below it: 20 to 40 gives 40 to 60.
    SetProposal(x0, x1, start.Bottom, 2 * start.Bottom - start.Top);
    // Track then takes the direction from the drawn box again, and ProposeNextWord refuses until a
    // link is made.
    LastRect = {Undefined, Undefined, Undefined, Undefined};
    return true;
}

TPoint TFacsimileSelection::Limited(TPoint p) const
{
    return {std::clamp(p.X, 0, FPictureWidth), std::clamp(p.Y, 0, FPictureHeight)};
}

void TFacsimileSelection::SetProposal(int32_t x0, int32_t x1, int32_t top, int32_t bottom)
{
    TPolygon box = facsimile_selection_detail::Rectangle({x0, top}, {x1, bottom});
    for (TPoint& p : box)
        p = Limited(p);
    FSel = {box};
}

TPoint FacsimilePicturePoint(QPoint boxPoint, double zoom)
{
    // The zoom must be positive; at zoom 2 a box x of 101 gives 50.5, hence 50.
    return {RoundFacsimile(boxPoint.x() / zoom), RoundFacsimile(boxPoint.y() / zoom)};
}

int32_t MarkingAutoScroll(int32_t at, int32_t position, int32_t client, int32_t range)
{
    if (at < position)
        return at;
    // With position 100, client 400 and range 1000, a drag to 520 scrolls to min(600, 120) = 120.
    if (at > position + client)
        return std::min(range - client, at - client);
    return position;
}

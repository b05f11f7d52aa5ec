/*
 * Drives the selection object with scripted mouse and key calls, without a window. Marking fills a
 * list of polygons in picture pixels, and LinkArea hands out a copy of it. A successful LinkArea
 * also remembers the box, and the proposals for the next word or line are built from these
 * remembered boxes and the writing direction. The order of calls therefore matters: without a link
 * first, there is nothing to propose from.
 */
#include "witnesses/facsimile/TFacsimileSelection.h"

#include <gtest/gtest.h>

namespace {

// A selection on a picture of 1000 x 800 pixels.
TFacsimileSelection FacsimileMarker(int32_t activity)
{
    TFacsimileSelection s;
    // The size sets the limits at which the arrow keys stop.
    s.SetPictureSize(1000, 800);
    s.SetActivity(activity);
    return s;
}

// The corner where drawing starts comes first and the opposite one third. x2 may be smaller than
// x0; the order of points then keeps the direction of drawing, which arrow keys and links use.
TPolygon FacsimileRect(int32_t x0, int32_t y0, int32_t x2, int32_t y2)
{
    return {{x0, y0}, {x2, y0}, {x2, y2}, {x0, y2}};
}

// Equal from and to make a click. Ctrl is passed with the press alone.
void FacsimileDrag(TFacsimileSelection& s, TPoint from, TPoint to, bool ctrl = false)
{
    s.MouseDown(from, ctrl);
    s.MouseMove(to);
    s.MouseUp(to);
}

// Makes a link of one rectangle drawn from (x0, y0) to (x2, y2).
void FacsimileLinkBox(TFacsimileSelection& s, int32_t x0, int32_t y0, int32_t x2, int32_t y2)
{
    // Set replaces the selection, and LinkArea is called for what it remembers, not for its
    // result. A failed ASSERT leaves only this helper, and the calling test goes on.
    s.Set({FacsimileRect(x0, y0, x2, y2)});
    ASSERT_TRUE(s.LinkArea().has_value());
}

TRect FacsimileProposal(const TFacsimileSelection& s)
{
    return PolygonsBounds(s.Polygons());
}

}  // namespace

TEST(TFacsimileSelection, ActivitiesClearTheSelectionExceptForMarkingRectangles)
{
    struct TStep {
        const char* name;
        bool toggle;  // the picture menu's item; else the activity menu's
        int32_t activity;
        int32_t want;
        bool keeps;   // the selection stays
    };
    // The steps run on one object, so each starts from the activity the last one left. Toggling
    // the current activity returns to 0, while setting it again keeps it. The selection stays only
    // when the step ends at activity 1.
    const TStep steps[] = {
        {"picture menu: rectangles on", true, 1, 1, true},
        {"picture menu: rectangles off", true, 1, 0, false},
        {"activity menu: rectangles", false, 1, 1, true},
        {"activity menu: rectangles again", false, 1, 1, true},
        {"picture menu: polygons on", true, 3, 3, false},
        {"picture menu: polygons off", true, 3, 0, false},
        {"activity menu: polygons twice", false, 3, 3, false},
        {"picture menu: find link on", true, 2, 2, false},
        {"picture menu: find link off", true, 2, 0, false},
        {"activity menu: find text", false, 2, 2, false},
    };
    TFacsimileSelection s = FacsimileMarker(TFacsimileSelection::Move);
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.name);
        // The selection is filled again before each step, so an empty one afterwards was cleared
        // by that step.
        s.Set({FacsimileRect(1, 1, 9, 9)});
        if (step.toggle)
            s.ToggleActivity(step.activity);
        else
            s.SetActivity(step.activity);
        EXPECT_EQ(s.Activity(), step.want);
        EXPECT_EQ(s.IsEmpty(), !step.keeps);
    }
}

TEST(TFacsimileSelection, MarkingRectanglesWithTheMouse)
{
    TFacsimileSelection s = FacsimileMarker(TFacsimileSelection::MarkRectangles);
    FacsimileDrag(s, {10, 15}, {30, 25});
    ASSERT_EQ(s.Polygons().size(), 1u);
    EXPECT_EQ(s.Polygons()[0], FacsimileRect(10, 15, 30, 25));

    // Ctrl keeps the earlier rectangles; without it a new one replaces them.
    FacsimileDrag(s, {50, 50}, {40, 70}, true);
    ASSERT_EQ(s.Polygons().size(), 2u);
    // This drag went to the left, and the points are not sorted: the start corner {50, 50} stays
    // first.
    EXPECT_EQ(s.Polygons()[1], TPolygon({{50, 50}, {40, 50}, {40, 70}, {50, 70}}));

    // One pixel in both directions still counts as a click, but 3 pixels in one direction are
    // enough even without any height. The drags come without Ctrl, so a click also removes what
    // was marked before.
    struct {
        const char* name;
        TPoint to;
        bool stays;
    } clicks[] = {
        {"a click", {100, 100}, false},
        {"1 right and 1 down", {101, 101}, false},
        {"2 right and 1 down", {102, 101}, true},
        {"3 left", {97, 100}, true},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.name);
        FacsimileDrag(s, {100, 100}, c.to);
        EXPECT_EQ(s.Polygons().size(), c.stays ? 1u : 0u);
    }
}

TEST(TFacsimileSelection, MarkingPolygonsPointByPointAndBackspace)
{
    TFacsimileSelection s = FacsimileMarker(TFacsimileSelection::MarkPolygons);
    for (TPoint p : {TPoint{0, 0}, TPoint{10, 0}, TPoint{10, 10}})
        FacsimileDrag(s, p, p);
    // The first point becomes a line to the mouse at once, so it stands twice.
    ASSERT_EQ(s.Polygons().size(), 1u);
    EXPECT_EQ(s.Polygons()[0], TPolygon({{0, 0}, {0, 0}, {10, 0}, {10, 10}}));
    // The point follows the mouse until the button comes up.
    s.MouseDown({20, 20}, true);
    s.MouseMove({25, 22});
    s.MouseUp({30, 24});
    ASSERT_EQ(s.Polygons().size(), 2u);
    EXPECT_EQ(s.Polygons()[1], TPolygon({{20, 20}, {30, 24}}));
    FacsimileDrag(s, {40, 20}, {40, 20});

    // Points go from the end of the last polygon. One with two points disappears whole, since a
    // single point is never left over: {4, 2} becomes {4}, and {2} becomes empty.
    const std::vector<size_t> pointsLeft[] = {{4, 2}, {4}, {3}, {2}, {}};
    for (const auto& want : pointsLeft) {
        ASSERT_TRUE(s.Backspace());
        std::vector<size_t> sizes;
        for (const TPolygon& p : s.Polygons())
            sizes.push_back(p.size());
        EXPECT_EQ(sizes, want);
    }
    EXPECT_FALSE(s.Backspace());
}

TEST(TFacsimileSelection, ArrowKeysMoveTheEdgeOppositeTheStartWithinThePicture)
{
    using S = TFacsimileSelection;
    // A step is 5 pixels, or 1 with Ctrl. Without Shift only the far edge moves, so the right edge
    // goes from 200 to 195; with Shift both edges move and the size stays.
    struct {
        const char* name;
        S::TArrow arrow;
        bool shift, ctrl;
        TPolygon want;
    } cases[] = {
        {"left", S::ArrowLeft, false, false, {{100, 100}, {195, 100}, {195, 150}, {100, 150}}},
        {"right, ctrl", S::ArrowRight, false, true, {{100, 100}, {201, 100}, {201, 150}, {100, 150}}},
        {"up", S::ArrowUp, false, false, {{100, 100}, {200, 100}, {200, 145}, {100, 145}}},
        {"down, ctrl", S::ArrowDown, false, true, {{100, 100}, {200, 100}, {200, 151}, {100, 151}}},
        {"shift left", S::ArrowLeft, true, false, {{95, 100}, {195, 100}, {195, 150}, {95, 150}}},
        {"shift down", S::ArrowDown, true, false, {{100, 105}, {200, 105}, {200, 155}, {100, 155}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        S s = FacsimileMarker(S::MarkRectangles);
        s.Set({FacsimileRect(100, 100, 200, 150)});
        ASSERT_TRUE(s.MoveByArrow(c.arrow, c.shift, c.ctrl));
        EXPECT_EQ(s.Polygons()[0], c.want);
    }

    // No edge leaves the picture, however often the key comes.
    S s = FacsimileMarker(S::MarkRectangles);
    // Each edge is limited by itself, so a rectangle pushed against the border shrinks. Three
    // steps left take the left edge from 3 to 0, but the right one from 997 to 982. Four steps
    // back give 20 and, instead of 1002, the limit 1000.
    s.Set({FacsimileRect(3, 3, 997, 797)});
    for (int i = 0; i < 3; ++i) {
        s.MoveByArrow(S::ArrowLeft, true, false);
        s.MoveByArrow(S::ArrowUp, true, false);
    }
    EXPECT_EQ(s.Polygons()[0], TPolygon({{0, 0}, {982, 0}, {982, 782}, {0, 782}}));
    for (int i = 0; i < 4; ++i) {
        s.MoveByArrow(S::ArrowRight, true, false);
        s.MoveByArrow(S::ArrowDown, true, false);
    }
    EXPECT_EQ(s.Polygons()[0], TPolygon({{20, 20}, {1000, 20}, {1000, 800}, {20, 800}}));

    // Only a rectangle as the last polygon moves.
    s.Set({FacsimileRect(1, 1, 9, 9), {{1, 1}, {5, 1}, {5, 5}}});
    EXPECT_FALSE(s.MoveByArrow(S::ArrowLeft, false, false));
    EXPECT_EQ(s.Polygons()[1], TPolygon({{1, 1}, {5, 1}, {5, 5}}));
}

TEST(TFacsimileSelection, LinkAreaIsACopyAndNeedsAnArea)
{
    TFacsimileSelection s = FacsimileMarker(TFacsimileSelection::MarkPolygons);
    EXPECT_FALSE(s.LinkArea().has_value());
    // The first polygon decides, even with a proper rectangle behind it. A refused link also
    // leaves no remembered box.
    s.Set({{{0, 0}, {5, 5}}, FacsimileRect(1, 1, 9, 9)});
    EXPECT_FALSE(s.LinkArea().has_value()) << "a first polygon of two points marks no area";
    EXPECT_FALSE(s.HasLastRect());
    s.Set({FacsimileRect(1, 1, 9, 9)});
    const auto area = s.LinkArea();
    ASSERT_TRUE(area.has_value());
    // Moving the selection after the link changes neither the copy handed out nor the remembered
    // rectangle.
    s.MoveByArrow(TFacsimileSelection::ArrowRight, true, false);
    EXPECT_EQ((*area)[0], FacsimileRect(1, 1, 9, 9));
    EXPECT_EQ(s.LastRect, TRect({1, 1, 9, 9}));
}

TEST(TFacsimileSelection, NextWordFollowsTheLine)
{
    // The proposal is 10 wide, starts at the last box's right edge and keeps its height, while its
    // top follows the slope of the line. The last box lies 2 lower than the first: a width of 40
    // carries the full 2 on, from 52 to 54, and a width of 30 only 1. Coinciding centres give no
    // slope to divide by, and the full 2 is used.
    struct {
        const char* name;
        TRect line, last;
        TRect want;  // left, top, right, bottom of the proposal
    } cases[] = {
        {"equal widths", {100, 50, 140, 70}, {150, 52, 190, 72}, {190, 54, 200, 74}},
        {"narrower last box", {100, 50, 140, 70}, {150, 52, 180, 72}, {180, 53, 190, 73}},
        {"centres coincide", {100, 50, 140, 70}, {110, 52, 130, 72}, {130, 54, 140, 74}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFacsimileSelection s = FacsimileMarker(TFacsimileSelection::MarkRectangles);
        // The first link sets the start of the line and the second the last box; swapped, the
        // slope would be measured the wrong way round.
        FacsimileLinkBox(s, c.line.Left, c.line.Top, c.line.Right, c.line.Bottom);
        FacsimileLinkBox(s, c.last.Left, c.last.Top, c.last.Right, c.last.Bottom);
        ASSERT_TRUE(s.ProposeNextWord());
        EXPECT_EQ(FacsimileProposal(s), c.want);
        EXPECT_FALSE(s.RTL);
        // The proposal starts on the side where the line begins.
        EXPECT_EQ(s.Polygons()[0][0], TPoint({c.want.Left, c.want.Top}));
    }
}

TEST(TFacsimileSelection, LineStartsAndDirection)
{
    TFacsimileSelection s = FacsimileMarker(TFacsimileSelection::MarkRectangles);
    EXPECT_FALSE(s.ProposeNextWord()) << "before any link";
    EXPECT_FALSE(s.ProposeNextLine()) << "before any link";
    EXPECT_TRUE(s.IsEmpty());

    // After the line's first box: a 10-pixel box from its far edge.
    FacsimileLinkBox(s, 100, 50, 140, 70);
    ASSERT_TRUE(s.ProposeNextWord());
    EXPECT_EQ(FacsimileProposal(s), TRect({140, 50, 150, 70}));

    // L: the same height directly below the line's first box; then W waits
    // for the next link.
    ASSERT_TRUE(s.ProposeNextLine());
    EXPECT_EQ(FacsimileProposal(s), TRect({100, 70, 110, 90}));
    // Proposing a line forgets the last box, so a word proposal is refused and leaves the
    // selection as it was.
    EXPECT_FALSE(s.HasLastRect());
    EXPECT_FALSE(s.ProposeNextWord());
    EXPECT_EQ(FacsimileProposal(s), TRect({100, 70, 110, 90}));

    // The next line's first box becomes the line start.
    FacsimileLinkBox(s, 98, 72, 130, 92);
    EXPECT_EQ(s.LeftRect, TRect({98, 72, 130, 92}));

    // A first rectangle drawn right to left after a load sets the direction:
    // the next word lies left of it.
    s.ResetTracking();
    s.Set({{{500, 40}, {460, 40}, {460, 60}, {500, 60}}});
    ASSERT_TRUE(s.LinkArea().has_value());
    EXPECT_TRUE(s.RTL);
    ASSERT_TRUE(s.ProposeNextWord());
    // In this direction the start corner is the right one, where the word begins, so the bounds
    // reach from 460 back to 450.
    EXPECT_EQ(s.Polygons()[0][0], TPoint({460, 40}));
    EXPECT_EQ(FacsimileProposal(s), TRect({450, 40, 460, 60}));
    // A next box to the right on the same line turns the direction back.
    FacsimileLinkBox(s, 520, 40, 560, 60);
    EXPECT_FALSE(s.RTL);
    ASSERT_TRUE(s.ProposeNextLine());
    // The line still starts at the box from 460 to 500, but the proposal now begins at its left
    // edge, because the direction has turned.
    EXPECT_EQ(FacsimileProposal(s), TRect({460, 60, 470, 80}));
}

TEST(TFacsimileSelection, PointsAndAutoScroll)
{
    EXPECT_EQ(FacsimilePicturePoint({20, 30}, 2.0), TPoint({10, 15}));
    // 2.5 becomes 2 and 3.5 becomes 4.
    EXPECT_EQ(FacsimilePicturePoint({5, 7}, 2.0), TPoint({2, 4})) << "halves to even";
    struct {
        int32_t at, position, want;
    } cases[] = {{50, 100, 50}, {150, 100, 100}, {350, 100, 150}, {900, 100, 500}};
    for (const auto& c : cases)
        EXPECT_EQ(MarkingAutoScroll(c.at, c.position, 200, 700), c.want) << c.at;
}

/*
 * Checks window placement at two levels: first the plain rectangle arithmetic with tables of
 * cases, then real Qt windows that are moved and read back. The tables cover snapping to
 * neighbours and to the free area, and moving a tool window out of the caret's way. The widget
 * tests set the snapping distance in the preferences, install the snapper on windows already in
 * place, and move one of them to see where it ends up.
 */
#include "tests/editor/WidgetTestSupport.h"

#include "core/TPreferences.h"
#include "editor/toolwindows/MoveToolWindowsFromCaret.h"
#include "editor/toolwindows/SnapWindowRect.h"
#include "editor/toolwindows/TWindowSnapper.h"
#include "support/TTestContext.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace {

const TRect FreeArea{0, 0, 1000, 800};

}  // namespace

// A move shifts the whole rectangle and keeps its size, while sizing changes only the edges of the
// dragged handle. For example, a left edge at 592 moved to the child's right edge at 600 takes the
// right edge from 700 to 708.
TEST(SnapWindowRect, Table)
{
    const TRect child{300, 200, 600, 500};
    // Its left edge is 10 to the right of the child's, so an edge at 305 is within reach of both
    // 300 and 310. A move takes 300 from the first child and stops; sizing goes on through the
    // list and ends at 310.
    const TRect nearChild{310, 100, 700, 150};
    struct {
        const char* name;
        TRect rect;
        bool moving;
        // Has no effect on the moving cases: they all pass Left, yet one of them snaps vertically,
        // from 505 to 500.
        TSizingEdge sizing;
        // The order matters, since a move ends with the first window that snaps. The free area
        // comes before them all: a left edge at 5 goes to 0, although the child's edge at 8 is
        // nearer.
        std::vector<TRect> others;
        // With 10, an edge at 289 is 11 away from 300 and stays. With 0, only an edge already in
        // contact counts, so 299 is left alone.
        int32_t distance;
        TRect want;
    } cases[] = {
        {"moving near a child's left edge aligns the edges", {295, 600, 495, 700}, true, TSizingEdge::Left, {child}, 10,
         {300, 600, 500, 700}},
        {"beyond the distance nothing snaps", {289, 600, 489, 700}, true, TSizingEdge::Left, {child}, 10,
         {289, 600, 489, 700}},
        {"distance 0 leaves a gap of one pixel", {299, 600, 499, 700}, true, TSizingEdge::Left, {child}, 0,
         {299, 600, 499, 700}},
        {"distance 0 keeps contact", {300, 600, 500, 700}, true, TSizingEdge::Left, {child}, 0, {300, 600, 500, 700}},
        {"the client's left edge before a child's", {5, 600, 205, 700}, true, TSizingEdge::Left,
         {{8, 0, 50, 50}}, 10, {0, 600, 200, 700}},
        {"the free area's right edge", {790, 600, 995, 700}, true, TSizingEdge::Left, {child}, 10,
         {795, 600, 1000, 700}},
        {"a child's right edge", {592, 600, 700, 700}, true, TSizingEdge::Left, {child}, 10, {600, 600, 708, 700}},
        {"the left edge is tried before the right", {298, 600, 302, 700}, true, TSizingEdge::Left, {child}, 10,
         {300, 600, 304, 700}},
        {"moving stops at the first child that snaps", {305, 600, 505, 700}, true, TSizingEdge::Left,
         {child, nearChild}, 10, {300, 600, 500, 700}},
        {"moving near a child's bottom", {700, 505, 800, 600}, true, TSizingEdge::Left, {child}, 10,
         {700, 500, 800, 595}},
        {"sizing moves only the dragged edge", {5, 600, 295, 700}, false, TSizingEdge::Right, {child}, 10,
         {5, 600, 300, 700}},
        {"sizing looks at every child", {100, 600, 305, 700}, false, TSizingEdge::Right, {child, nearChild}, 10,
         {100, 600, 310, 700}},
        {"a top handle leaves the sides", {295, 505, 495, 700}, false, TSizingEdge::Top, {child}, 10,
         {295, 500, 495, 700}},
        {"a bottom-left handle", {295, 300, 700, 795}, false, TSizingEdge::BottomLeft, {child}, 10,
         {300, 300, 700, 800}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TRect got = SnapWindowRect(c.rect, c.moving, c.sizing, FreeArea, c.others, c.distance);
        EXPECT_EQ(got.Left, c.want.Left);
        EXPECT_EQ(got.Top, c.want.Top);
        EXPECT_EQ(got.Right, c.want.Right);
        EXPECT_EQ(got.Bottom, c.want.Bottom);
    }
}

// The caret band runs from caretTop to 20 below it, and a window it touches goes 5 below the band:
// 310 + 20 + 5 = 335. If its bottom would then pass 1000, it goes 15 above the caret instead: with
// height 300 and caret 700, 725 + 300 is too low, so 700 - 300 - 15 = 385. A negative top is
// refused, and the window stays below, unless the band itself lies beneath the screen, as in the
// last case.
TEST(MoveToolWindowsFromCaret, Table)
{
    struct {
        const char* name;
        TRect window;
        int32_t caretX, caretTop;
        int32_t want;
    } cases[] = {
        {"a window over the caret goes below it", {100, 300, 400, 500}, 200, 310, 335},
        {"the band's bottom point counts too", {100, 300, 400, 500}, 200, 280, 305},
        {"a window beside the caret stays", {100, 300, 400, 500}, 50, 310, 300},
        {"near the screen's bottom it goes above", {100, 600, 400, 900}, 200, 700, 385},
        {"too tall to go above: it stays below", {100, 200, 400, 900}, 200, 500, 525},
        {"a band below the screen lets it go above", {100, 0, 400, 1200}, 200, 1100, -115},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToolWindowTopFromCaret(c.window, c.caretX, c.caretTop, 20, 1000), c.want);
    }
}

TEST(TWindowSnapper, MovedSubWindowEndsAligned)
{
    PrepareWidgetTests();
    TTestContext context;
    Preferences().SnapWindows = 8;
    QMdiArea area;
    area.resize(800, 600);
    QMdiSubWindow* a = area.addSubWindow(new QWidget);
    QMdiSubWindow* b = area.addSubWindow(new QWidget);
    a->setGeometry(300, 100, 200, 150);
    b->setGeometry(50, 350, 200, 150);
    area.show();
    // Installed after both windows have their starting geometry, so those positions are taken
    // exactly as given.
    InstallWindowSnapping(a);
    InstallWindowSnapping(b);
    // 306 is 6 away from the other window's left edge at 300, within the distance of 8. The later
    // move to 320 is 20 away and must be kept.
    b->move(306, 350);
    QApplication::processEvents();
    EXPECT_EQ(b->geometry().left(), a->geometry().left());
    b->move(320, 350);  // beyond the distance
    QApplication::processEvents();
    EXPECT_EQ(b->geometry().left(), 320);
}

TEST(TWindowSnapper, FloatingToolWindowSnapsToADocumentWindow)
{
    PrepareWidgetTests();
    TTestContext context;
    Preferences().SnapWindows = 8;
    QWidget main;
    main.resize(900, 700);
    auto* area = new QMdiArea(&main);
    area->setGeometry(0, 0, 900, 700);
    QMdiSubWindow* a = area->addSubWindow(new QWidget);
    a->setGeometry(300, 100, 200, 150);
    main.show();
    // Declared after its parent, so it is destroyed first and the parent never tries to delete an
    // object on the stack.
    QWidget tool(&main, Qt::Tool);
    tool.resize(120, 80);
    tool.show();
    InstallToolWindowSnapping(&tool, area);
    // The tool window is placed in screen coordinates but the document window in those of the
    // area, so the wanted point is converted here and the result converted back before comparing.
    const QPoint wanted = area->viewport()->mapToGlobal(QPoint(305, 400));
    tool.move(wanted);
    QApplication::processEvents();
    // The frame's corner is read because move() positions a top-level window including its frame.
    const QPoint inArea = area->viewport()->mapFromGlobal(tool.frameGeometry().topLeft());
    EXPECT_EQ(inArea.x(), 300);
    // No horizontal edge is within 8 of the tool window, so its height in the area stays as asked
    // while the left edge goes from 305 to 300.
    EXPECT_EQ(inArea.y(), 400);
}

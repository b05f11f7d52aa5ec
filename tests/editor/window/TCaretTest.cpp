/*
 * Drives a TCaret with pixel positions and line data and judges it by what it paints into the
 * white image of a fake window. Most tests force the caret active, place it and, for a selection,
 * the mark, call Refresh and then count black pixels or compare images. Since the selection is
 * drawn by inverting, white turns black and its area can be worked out from the line's blocks. Hit
 * testing, nested suspension, overwrite mode and scrolling are also covered.
 */
#include "editor/window/TCaret.h"

#include "tests/editor/DChildTestSupport.h"
#include "tests/editor/WidgetTestSupport.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A window stand-in: a white screen image and the caret's preferences.
class TFakeCaretParent : public TCaretParent {
public:
    // The width matches FarRightPx, the right edge the caret gets to know.
    TFakeCaretParent() : Image(200, 100, QImage::Format_RGB32) { Image.fill(Qt::white); }
    QImage& ScreenImage() override { return Image; }
    // Nothing to repaint here, as the tests read the image itself.
    void ScreenChanged(const QRect&) override {}
    bool HasCaretFocus() const override { return Focus; }
    int32_t CaretWidth() const override { return Width; }
    bool ShowInactiveCarets() const override { return ShowInactive; }
    bool Overwrite() const override { return OverwriteMode; }
    int32_t FarRightPx() const override { return 200; }

    QImage Image;
    // Stays false; the tests make the caret active with SetForce instead, so they don't depend on
    // a real keyboard focus.
    bool Focus = false;
    int32_t Width = 2;
    bool ShowInactive = true;
    bool OverwriteMode = false;
};

int CountPixels(const QImage& image, QRgb colour)
{
    // The mask drops the top byte, so only the three colour values are compared.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
    return n;
}

// One left-to-right line of four characters of 10 pixels from x 10, the
// caret before character index nX.
TCaretPosData PlainLine(int32_t nX)
{
    // Each block runs from the edge where its character begins to the edge where it ends. nX
    // counts from 0: 2 picks the block from 30, which is why the tests pair it with x 30.
    TCaretPosData cpd;
    cpd.Blocks = {{10, 20}, {20, 30}, {30, 40}, {40, 50}};
    cpd.Left = 10;
    cpd.Right = 50;
    cpd.nX = nX;
    return cpd;
}

// Parent is declared before Caret because members are built in that order and the caret is
// constructed on the parent.
struct TCaretFixture {
    TCaretFixture() { PrepareWidgetTests(); }
    TFakeCaretParent Parent;
    TCaret Caret{Parent};
};

}  // namespace

TEST(TCaret, StatesFollowActivityAndMark)
{
    // The bar is 2 wide and 12 high; the region runs from the mark at x 10 to the caret at 30. An
    // inactive caret has the state csSolid whether or not it is shown, so the state alone would
    // not tell those cases apart and the pixels are counted too.
    struct {
        const char* name;
        bool active, showInactive, mark;
        TCaretState want;
        int blackPixels;  // on the white image afterwards
    } cases[] = {
        {"active, no mark: blinking caret", true, true, false, TCaretState::csBlink, 2 * 12},
        {"inactive, shown: solid bar of the caret width", false, true, false, TCaretState::csSolid, 2 * 12},
        {"inactive, not shown: nothing", false, false, false, TCaretState::csSolid, 0},
        {"mark: inverted region", true, true, true, TCaretState::csRegion, 20 * 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCaretFixture fx;
        fx.Parent.ShowInactive = c.showInactive;
        fx.Caret.SetInsideFrame(true);
        fx.Caret.SetPos(5, QPoint(30, 20), 12, nullptr);
        if (c.mark)
            fx.Caret.SetMPos(3, 10, 20, 12, nullptr);
        fx.Caret.SetForce(c.active);
        TCaretPosData caretLine = PlainLine(2);
        TCaretPosData markLine = PlainLine(0);
        fx.Caret.SetPos(5, QPoint(30, 20), 12, &caretLine);
        if (c.mark)
            fx.Caret.SetMPos(3, 10, 20, 12, &markLine);
        fx.Caret.Refresh();
        EXPECT_EQ(fx.Caret.State(), c.want);
        EXPECT_EQ(CountPixels(fx.Parent.Image, qRgb(0, 0, 0)), c.blackPixels);
    }
}

TEST(TCaret, HidingRestoresTheImageExactly)
{
    TCaretFixture fx;
    // The coloured area ends at y 50 and x 100 while the selection reaches from y 20 into the line
    // at y 60, so the caret has to restore both a coloured and a white background. The temporary
    // painter ends with the statement, before the copy is taken.
    QPainter(&fx.Parent.Image).fillRect(0, 0, 100, 50, QColor(200, 30, 90));
    const QImage before = fx.Parent.Image.copy();
    TCaretPosData caretLine = PlainLine(3);
    TCaretPosData markLine = PlainLine(1);
    fx.Caret.SetInsideFrame(true);
    fx.Caret.SetForce(true);
    fx.Caret.SetPos(7, QPoint(40, 20), 12, &caretLine);
    fx.Caret.SetMPos(4, 20, 60, 12, &markLine);
    fx.Caret.Refresh();
    // Without this check a caret that draws nothing would pass the restoration below.
    EXPECT_GT(DifferentPixels(before, fx.Parent.Image), 0);
    fx.Caret.SetVisible(false);
    EXPECT_EQ(DifferentPixels(before, fx.Parent.Image), 0);
}

// The mark's line holds a right-to-left run from x 20 to 40 inside a
// left-to-right line; the selection runs from the caret place before the
// run's first character (block 1) to the place after it (block 2): exactly
// the run is inverted, not the band between the line's ends.
TEST(TCaret, SelectionInOneMixedLineCoversTheRunsBetweenItsEnds)
{
    TCaretFixture fx;
    TCaretPosData start;
    start.Blocks = {{10, 20}, {40, 20}, {40, 60}};
    start.Left = 10;
    start.Right = 60;
    start.nX = 1;
    TCaretPosData end = start;
    end.nX = 2;
    fx.Caret.SetInsideFrame(true);
    fx.Caret.SetForce(true);
    fx.Caret.SetMPos(3, 20, 30, 10, &start);
    fx.Caret.SetPos(6, QPoint(40, 30), 10, &end);
    fx.Caret.Refresh();
    ASSERT_EQ(fx.Caret.State(), TCaretState::csRegion);
    // Only block 1 lies between the places 1 and 2: 20 pixels wide, 10 high. Both places begin at
    // x 40, so the width can't come from their start edges.
    EXPECT_EQ(CountPixels(fx.Parent.Image, qRgb(0, 0, 0)), 20 * 10);
    for (int x : {15, 25, 35, 45})
        EXPECT_EQ(fx.Parent.Image.pixel(x, 35) == qRgb(0, 0, 0), x > 20 && x < 40) << x;
}

TEST(TCaret, SelectionBeyondTheWindowIsDrawnToItsEdges)
{
    // Column 100 lies right of the text, which ends at 50. It must still be black, because lines
    // the selection runs through or leaves towards the next line are inverted beyond their last
    // character.
    struct {
        const char* name;
        int32_t markY;
        int topRow, bottomRow;  // rows expected black in column 100
    } cases[] = {
        {"starts above the window", -32768, 0, 29},
        {"ends below the window", 32767, 30, 99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCaretFixture fx;
        TCaretPosData line = PlainLine(2);
        fx.Caret.SetInsideFrame(true);
        fx.Caret.SetForce(true);
        fx.Caret.SetPos(50, QPoint(30, 30), 10, &line);
        // The mark's text position has to agree with its side: 1 comes before the caret's 50, 900
        // after it.
        fx.Caret.SetMPos(c.markY < 0 ? 1 : 900, 0, c.markY, 10, &line);
        fx.Caret.Refresh();
        EXPECT_EQ(fx.Parent.Image.pixel(100, c.topRow), qRgb(0, 0, 0));
        EXPECT_EQ(fx.Parent.Image.pixel(100, c.bottomRow), qRgb(0, 0, 0));
    }
}

TEST(TCaret, GrowingSelectionInvertsOnlyTheDifference)
{
    TCaretFixture fx;
    TCaretPosData line = PlainLine(0);
    fx.Caret.SetInsideFrame(true);
    fx.Caret.SetForce(true);
    fx.Caret.SetMPos(1, 10, 20, 12, &line);
    TCaretPosData caretLine = PlainLine(2);
    fx.Caret.SetPos(3, QPoint(30, 20), 12, &caretLine);
    fx.Caret.Refresh();
    const QImage before = fx.Parent.Image.copy();
    // Moves the caret from x 30 to 40 with the mark left at 10, so the region grows from 20 to 30
    // pixels.
    caretLine = PlainLine(3);
    fx.Caret.SetPos(4, QPoint(40, 20), 12, &caretLine);
    fx.Caret.Refresh();
    EXPECT_EQ(DifferentPixels(before, fx.Parent.Image), 10 * 12);  // one character cell
    EXPECT_EQ(CountPixels(fx.Parent.Image, qRgb(0, 0, 0)), 30 * 12);
}

TEST(TCaret, HitTestNeedsAMark)
{
    TCaretFixture fx;
    TCaretPosData line = PlainLine(2);
    fx.Caret.SetForce(true);
    fx.Caret.SetInsideFrame(true);
    fx.Caret.SetPos(3, QPoint(30, 20), 12, &line);
    fx.Caret.Refresh();
    // On the caret, in a corner and within the line: none of them hits while nothing is selected.
    for (QPoint p : {QPoint(30, 25), QPoint(0, 0), QPoint(15, 21)})
        EXPECT_FALSE(fx.Caret.HitTest(p));
    TCaretPosData markLine = PlainLine(0);
    fx.Caret.SetMPos(1, 10, 20, 12, &markLine);
    // No Refresh in between: the hit test must go by the positions just set. The selection covers
    // x 10 to 30, so 15 is in and 45 is out.
    EXPECT_TRUE(fx.Caret.HitTest(QPoint(15, 25)));
    EXPECT_FALSE(fx.Caret.HitTest(QPoint(45, 25)));
}

TEST(TCaret, SuspensionNests)
{
    TCaretFixture fx;
    fx.Caret.SetInsideFrame(true);
    fx.Caret.SetForce(true);
    fx.Caret.SetPos(1, QPoint(30, 20), 12, nullptr);
    fx.Caret.Refresh();
    fx.Caret.Suspend();
    fx.Caret.Suspend();
    // One level of two remains, and BlinkRect stays empty as long as any does.
    fx.Caret.Release();
    EXPECT_TRUE(fx.Caret.Suspended());
    EXPECT_TRUE(fx.Caret.BlinkRect().isEmpty());
    // Clears whatever levels are left, not just one.
    fx.Caret.SetSuspended(false);
    EXPECT_FALSE(fx.Caret.Suspended());
    // If the count fell below zero here, the next Suspend would only bring it back to zero and not
    // suspend.
    fx.Caret.Release();  // a level too many changes nothing
    fx.Caret.Suspend();
    EXPECT_TRUE(fx.Caret.Suspended());
    fx.Caret.Release();
    EXPECT_FALSE(fx.Caret.Suspended());
    EXPECT_FALSE(fx.Caret.BlinkRect().isEmpty());
}

TEST(TCaret, OverwriteCaretIsGreenAndFollowsTheMode)
{
    TCaretFixture fx;
    fx.Caret.SetInsideFrame(true);
    fx.Caret.SetForce(true);
    fx.Caret.SetPos(1, QPoint(30, 20), 12, nullptr);
    fx.Caret.Refresh();
    EXPECT_EQ(fx.Parent.Image.pixel(30, 25), qRgb(0, 0, 0));
    fx.Parent.OverwriteMode = true;
    // The mode is read from the parent on Refresh; no new position is set.
    fx.Caret.Refresh();
    EXPECT_TRUE(fx.Caret.BlinkIsOverwrite());
    EXPECT_EQ(fx.Parent.Image.pixel(30, 25), qRgb(0, 255, 0));
    // The black bar must be gone, not just partly painted over.
    EXPECT_EQ(CountPixels(fx.Parent.Image, qRgb(0, 0, 0)), 0);
}

TEST(TCaret, ScrollMovesCaretMarkAndDropRectangle)
{
    TCaretFixture fx;
    TCaretPosData line = PlainLine(1);
    fx.Caret.SetInsideFrame(true);
    fx.Caret.SetForce(true);
    fx.Caret.SetPos(3, QPoint(30, 50), 12, &line);
    fx.Caret.SetMPos(1, 10, 40, 12, &line);
    fx.Caret.SetDropRect(QRect(5, 60, 10, 10));
    // A positive amount moves everything up: 50 becomes 35, 40 becomes 25 and 60 becomes 45.
    fx.Caret.Scroll(15);
    QPoint p;
    fx.Caret.GetPos(&p, nullptr);
    EXPECT_EQ(p, QPoint(30, 35));
    EXPECT_EQ(fx.Caret.MarkPos(), QPoint(10, 25));
    EXPECT_EQ(fx.Caret.DropRect(), QRect(5, 45, 10, 10));
    // 32767 stands for a line below the window and is no real coordinate. Subtracting 15 would
    // turn it into one.
    fx.Caret.SetPos(3, QPoint(30, 32767), 12, &line);
    fx.Caret.Scroll(15);
    fx.Caret.GetPos(&p, nullptr);
    EXPECT_EQ(p.y(), 32767);  // below the window stays below
}

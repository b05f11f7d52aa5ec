/*
 * Drives the editor window through its vertical scrolls: caret keys, line and page steps, thumb,
 * wheel. The tests open generated text in a window of fixed size and compare the line table before
 * and after. Entry 1 of Zeilen() is the first line on screen, entry 0 the one above it, and YZeile
 * is a top in fine units that Px turns into pixels. Screen comparisons need PaintPending first,
 * because scrolls leave bands waiting for a paint.
 */
#include "tests/editor/NavigationTestSupport.h"

#include "core/numbers/Units.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/window/TDChild.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Declare it after the fixture it borrows: it is then destroyed first, and its destructor can
// still reach the document, which it does not own.
struct TDChildScrollTestWindow {
    TDChildScrollTestWindow(TDChildFixture& fx, const QByteArray& text, QSize size)
        : D(fx.MakeDocument(text, size)), W(TDChildFixture::Window(*D)), F(*D->Format->TxtFile)
    {
    }
    // A document left dirty would ask its save question when its last window closes.
    ~TDChildScrollTestWindow() { D->IsDirty = false; }
    TDatei* D;
    TDChild& W;
    TDCFile& F;
};

QPoint CaretPoint(TDChild& w)
{
    QPoint p;
    w.GetCaret().GetPos(&p, nullptr);
    return p;
}

// The result depends on the current zoom, so convert again after SetZoom instead of keeping a
// pixel value.
int32_t Px(TDChild& w, int32_t fine)
{
    return FineToPixelY(w.Mapping(), fine);
}

// Lines of two heights in turn.
QByteArray MixedHeights(int n)
{
    QByteArray text;
    for (int i = 1; i <= n; ++i)
        text += i % 3 == 0 ? "Big " + QByteArray::number(i) + "{P\\L-317|\\P}\r\n"
                           : "Line " + QByteArray::number(i) + " text\r\n";
    return text;
}

}  // namespace

TEST(TDChildScroll, DownOnTheLastVisibleLineScrollsOneLineAndKeepsX)
{
    TDChildFixture fx;
    TDChildScrollTestWindow t(fx, NumberedParagraphs(30), QSize(300, 130));
    TDChild& w = t.W;
    const int32_t lastVisible = w.nZeilen() - 1;
    // The caret starts one entry above lastVisible, so two presses of Down carry it past that line
    // and force a scroll.
    w.SetCaretMark(w.Zeilen()[size_t(lastVisible - 1)].ActPos + 3, -1);
    const int32_t x = CaretPoint(w).x();
    const int32_t first = w.Zeilen()[1].ActPos;
    const int32_t second = w.Zeilen()[2].ActPos;
    QTest::keyClick(w.Client(), Qt::Key_Down);
    QTest::keyClick(w.Client(), Qt::Key_Down);
    EXPECT_NE(w.Zeilen()[1].ActPos, first);
    EXPECT_LE(w.Zeilen()[1].ActPos, second + 40);  // by lines, not by a page
    EXPECT_EQ(CaretPoint(w).x(), x);
    EXPECT_LT(CaretPoint(w).y(), w.Client()->height());
}

// The rounding of every line scroll to whole pixels is carried on: the
// first line's top stays within a pixel of the window's top.
TEST(TDChildScroll, LineScrollsDoNotDriftAgainstThePixels)
{
    // The error must not add up: a tenth of a pixel lost in each scroll would be 20 pixels after
    // 200 scrolls. The second zoom gives the line heights another rounding.
    for (int32_t zoom : {100, 141}) {
        SCOPED_TRACE(zoom);
        TDChildFixture fx;
        TDChildScrollTestWindow t(fx, MixedHeights(260), QSize(300, 200));
        TDChild& w = t.W;
        w.SetZoom(zoom);
        w.PaintPending();
        for (int k = 0; k < 200; ++k) {
            w.ScrollDown(true);
            w.PaintPending();
            ASSERT_LE(std::abs(Px(w, w.Zeilen()[1].YZeile)), 1) << k;
        }
        EXPECT_GE(w.Zeilen()[1].ActPos, t.F.Search(1, "Line 190"));
        // The screen after the scrolls is the screen of a fresh paint, give
        // or take a pixel row at each line's edge.
        const QImage scrolled = w.Screen();
        // The QImage taken above shares its pixels only until one side is written, so the full
        // repaint leaves it unchanged as the base for the comparison.
        w.Update1(-1);
        w.PaintPending();
        EXPECT_LT(DifferentPixels(scrolled, w.Screen()), w.Screen().width() * 8);
    }
}

TEST(TDChildScroll, ScrollUpAtTheTopDoesNothing)
{
    TDChildFixture fx;
    TDChildScrollTestWindow t(fx, NumberedParagraphs(30), QSize(300, 130));
    const auto before = t.W.Zeilen()[1].ActPos;
    EXPECT_FALSE(t.W.ScrollUp(true));
    EXPECT_FALSE(t.W.ScrollUp(false));
    EXPECT_EQ(t.W.Zeilen()[1].ActPos, before);
    // One line down gives ScrollUp something to undo, so the same call that was refused above now
    // reports true.
    t.W.ScrollDown(true);
    EXPECT_TRUE(t.W.ScrollUp(true));
    t.W.PaintPending();
    EXPECT_EQ(t.W.Zeilen()[1].ActPos, before);
    EXPECT_LE(std::abs(t.W.Zeilen()[1].YZeile), PixelToFineY(t.W.Mapping(), 1));
}

TEST(TDChildScroll, TallFirstLineScrollsSmoothly)
{
    // The step is a quarter of the client height, but at most 50 pixels: 100 / 4 = 25, while 220 /
    // 4 = 55 is cut to 50. The higher window needs zoom 200 to keep the first line taller than
    // itself.
    struct { const char* name; QSize client; int32_t zoom; int32_t step; } cases[] = {
        {"a quarter of a low window", QSize(300, 100), 100, 25},
        {"50 pixels in a high one", QSize(300, 220), 200, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDChildFixture fx;
        TDChildScrollTestWindow t(fx, "Xg{P\\L-1800|\\P}\r\nsmall\r\n", c.client);
        TDChild& w = t.W;
        w.SetZoom(c.zoom);
        w.PaintPending();
        // Precondition of the case: the second line starts below the window, so the first one
        // cannot be paged over as a whole.
        ASSERT_GT(Px(w, w.Zeilen()[2].YZeile), c.client.height());
        const int32_t top = w.Zeilen()[1].YZeile;
        w.PageDown(false);
        // The same line stays first and only its top moves up, out of the window; ScrollUp then
        // brings the top back to 0.
        EXPECT_EQ(w.Zeilen()[1].ActPos, 1);
        EXPECT_NEAR(Px(w, top - w.Zeilen()[1].YZeile), c.step, 1);
        EXPECT_TRUE(w.ScrollUp(false));
        EXPECT_NEAR(Px(w, w.Zeilen()[1].YZeile), 0, 1);
    }
}

TEST(TDChildScroll, PageDownMakesTheLastFullyVisibleLineTheFirst)
{
    TDChildFixture fx;
    TDChildScrollTestWindow t(fx, NumberedParagraphs(60), QSize(300, 140));
    TDChild& w = t.W;
    const int32_t client = w.Client()->height();
    int32_t lastFull = 1;
    // A line is whole when the top of the line after it is still inside the client area. The first
    // condition keeps the index lastFull + 2 at or below nZeilen(), the last entry of the table.
    while (lastFull + 1 < w.nZeilen() && Px(w, w.Zeilen()[size_t(lastFull + 2)].YZeile) <= client)
        ++lastFull;
    const int32_t expected = w.Zeilen()[size_t(lastFull)].ActPos;
    w.PageDown(false);
    EXPECT_EQ(w.Zeilen()[1].ActPos, expected);
}

TEST(TDChildScroll, PageUpLandsWithTheOldSecondLineAtTheBottom)
{
    TDChildFixture fx;
    TDChildScrollTestWindow t(fx, MixedHeights(120), QSize(300, 160));
    TDChild& w = t.W;
    // Jumps well into the text so that a full page lies above.
    w.VScrollThumb(20000);
    const int32_t oldFirst = w.Zeilen()[1].ActPos;
    const int32_t oldSecond = w.Zeilen()[2].ActPos;
    w.PageUp(false);
    w.PaintPending();
    const auto& z = w.Zeilen();
    ASSERT_LT(z[1].ActPos, oldFirst);
    int32_t k = 1;
    // Finds where the old second line went. Its top is the bottom of the old first line, which is
    // what the pixel check below measures.
    while (k < w.nZeilen() && z[size_t(k)].ActPos < oldSecond)
        ++k;
    ASSERT_EQ(z[size_t(k)].ActPos, oldSecond);
    const int32_t client = w.Client()->height();
    EXPECT_LE(Px(w, z[size_t(k)].YZeile), client + 1);  // the old first line is whole
    // Lines that did not fit were dropped above: the line above is known.
    EXPECT_NE(z[0].ActPos, INT32_MAX);
    EXPECT_LT(z[0].ActPos, z[1].ActPos);
}

TEST(TDChildScroll, PageUpAtTheTopPutsTheCaretFirst)
{
    TDChildFixture fx;
    TDChildScrollTestWindow t(fx, NumberedParagraphs(10), QSize(300, 300));
    t.W.SetCaretMark(50, -1);
    t.W.PageUp(true);
    EXPECT_EQ(t.W.GetPosCaret(), t.W.PosFirst());
}

TEST(TDChildScroll, WheelNotchesAddUpAndCarryTheirRemainder)
{
    TDChildFixture fx;
    TDChildScrollTestWindow t(fx, NumberedParagraphs(60), QSize(300, 130));
    TDChild& w = t.W;
    fx.Host().WheelLines = 1;
    const int32_t first = w.Zeilen()[1].ActPos;
    w.MouseWheel(-40, {});
    w.MouseWheel(-40, {});
    EXPECT_EQ(w.Zeilen()[1].ActPos, first);
    w.MouseWheel(-40, {});
    const int32_t afterOne = w.Zeilen()[1].ActPos;
    EXPECT_GT(afterOne, first);
    w.MouseWheel(-200, {});  // one more line, 80 carried
    w.MouseWheel(-40, {});   // and one with the carried part
    const int32_t afterThree = w.Zeilen()[1].ActPos;
    EXPECT_EQ(afterThree, t.F.Search(first, "Line 4 "));
    w.MouseWheel(100, {});  // back: -0 + 100 stays below a notch
    EXPECT_EQ(w.Zeilen()[1].ActPos, afterThree);
    w.MouseWheel(20, {});
    EXPECT_EQ(w.Zeilen()[1].ActPos, t.F.Search(first, "Line 3 "));
    // A notch from Qt's wheel event.
    const QPointF at(20, 20);
    // Only the angle delta is set, and sendEvent delivers at once, so the table can be checked
    // right after it.
    QWheelEvent notch(at, w.Client()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.Client(), &notch);
    EXPECT_EQ(w.Zeilen()[1].ActPos, t.F.Search(first, "Line 4 "));
}

TEST(TDChildScroll, ShiftWheelScrollsSidewaysAndCtrlWheelZooms)
{
    TDChildFixture fx;
    TDChildScrollTestWindow t(fx, NumberedParagraphs(10), QSize(300, 130));
    TDChild& w = t.W;
    // Sideways scrolling needs this view; the edit view, mode 0, ignores it.
    w.SetAnsichtModus(1);
    w.MouseWheel(-240, Qt::ShiftModifier);
    EXPECT_EQ(t.F.HScroll, 2);
    w.MouseWheel(120, Qt::ShiftModifier);
    EXPECT_EQ(t.F.HScroll, 1);
    w.SetAnsichtModus(0);
    // A notch multiplies or divides the zoom by the square root of two: 100, 141, 199 and back to
    // 141. The results are held within 10 and 2000, so 1900 ends at 2000 and 12, which would give
    // about 8, at 10.
    t.F.WndZoom = 100;
    w.MouseWheel(120, Qt::ControlModifier);
    EXPECT_EQ(t.F.WndZoom, 141);
    w.MouseWheel(120, Qt::ControlModifier);
    EXPECT_EQ(t.F.WndZoom, 199);
    w.MouseWheel(-120, Qt::ControlModifier);
    EXPECT_EQ(t.F.WndZoom, 141);
    t.F.WndZoom = 1900;
    w.MouseWheel(120, Qt::ControlModifier);
    EXPECT_EQ(t.F.WndZoom, 2000);
    t.F.WndZoom = 12;
    w.MouseWheel(-120, Qt::ControlModifier);
    EXPECT_EQ(t.F.WndZoom, 10);
}

TEST(TDChildScroll, WheelPagesWhenTheSettingAsksForPages)
{
    TDChildFixture fx;
    TDChildScrollTestWindow t(fx, NumberedParagraphs(60), QSize(300, 140));
    TDChild& w = t.W;
    fx.Host().WheelLines = -1;
    // The last entry, nZeilen(), lies at or below the window's bottom and the one before it is cut
    // by the edge at this height, so nZeilen() - 2 is the last whole line.
    const int32_t lastFull = w.Zeilen()[size_t(w.nZeilen() - 2)].ActPos;
    w.MouseWheel(-120, {});
    EXPECT_EQ(w.Zeilen()[1].ActPos, lastFull);
}

// Bands that waited for a paint moved with the scrolled image; left where
// they were, a band scrolled up before the paint stayed blank.
TEST(TDChildScroll, SeveralScrollsBeforeAPaintLeaveNoBlankBand)
{
    TDChildFixture fx;
    TDChildScrollTestWindow t(fx, NumberedParagraphs(40), QSize(300, 200));
    TDChild& w = t.W;
    for (int k = 0; k < 4; ++k)
        w.ScrollDown(true);
    w.PaintPending();
    const QImage scrolled = w.Screen();
    w.Update1(-1);
    w.PaintPending();
    // Four rows of difference are allowed, one for each scroll; a blank band would cost far more
    // where it covers text.
    EXPECT_LT(DifferentPixels(scrolled, w.Screen()), w.Screen().width() * 4);
}

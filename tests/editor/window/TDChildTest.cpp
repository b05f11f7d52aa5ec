/*
 * Checks the editor window as a whole: creation, zoom, painting, scroll bars, resizing,
 * activation, focus and closing. The tests act on a window from the fixture and read the results
 * from its line table, its screen image, the document part it shows and the host's log. The
 * painting tests replace the window's line renderer with one that notes the lines drawn on screen
 * in a shared list and then calls the real one. That list outlives a test, so it has to be cleared
 * before a count starts.
 */
#include "tests/editor/DChildTestSupport.h"

#include "core/numbers/Units.h"
#include "document/TDatei.h"
#include "document/seams/TDateiShell.h"
#include "document/undo/TDocUndos.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/store/TUndoActivation.h"
#include "layout/PrintLine.h"
#include "platform/TUserInteraction.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScrollBar>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {

// The lines the window draws on the screen: (start, top) of every call with
// the on-screen flag. The caret's placement lays its line out on a target
// that keeps nothing, without the flag; that is not counted.
std::vector<std::pair<int32_t, int32_t>>& Calls()
{
    // A free function has no object to keep its record in, so the list is static. It keeps its
    // entries from test to test until TCountedWindow or the test itself clears it.
    static std::vector<std::pair<int32_t, int32_t>> calls;
    return calls;
}

// Put in as the window's LineRenderer, it passes its arguments on unchanged, so the picture is the
// real one. Start and top are noted before the call because TS goes in by reference and PrintLine
// may change it.
void CountingPrintLine(TDeviceContext& DC, TDCFile& F, TDateiFormatBasic& Format, const TAbsatz& DefAbsatz,
                       TTextStatus& TS, int32_t Width, int32_t AnsichtModus, int32_t XOffset,
                       TCaretZeile* CaretZeile, uint32_t Flags, THeaderRefs* HeaderRefs, TLineResult& Result,
                       TLaidOutLine* Laid)
{
    if ((Flags & PrintFlags::Transparent) != 0)
        Calls().emplace_back(TS.ActPos, TS.YZeile);
    PrintLine(DC, F, Format, DefAbsatz, TS, Width, AnsichtModus, XOffset, CaretZeile, Flags, HeaderRefs, Result,
              Laid);
}

std::vector<int32_t> CalledStarts()
{
    // The order is that of drawing, and a line drawn twice appears twice; the tests compare both.
    std::vector<int32_t> starts;
    for (const auto& call : Calls())
        starts.push_back(call.first);
    return starts;
}

// Top of table line k in client pixels.
int32_t LineTop(TDChild& w, int32_t k)
{
    // The conversion goes through the window's mapping, so the result follows the current zoom.
    return LuToPixelY(w.Mapping(), FineToLu(w.Zeilen()[size_t(k)].YZeile));
}

void FillScreen(TDChild& w, QColor colour)
{
    // Screen() is read-only to callers. Filling it with a colour that painting does not produce
    // shows afterwards which pixels a paint reached.
    const_cast<QImage&>(w.Screen()).fill(colour);
}

// What every paint leaves: FnZeilen + 1 entries, strictly growing starts
// and tops, and a last entry below the client area or at the text end.
void ExpectTableInvariants(TDChild& w)
{
    const auto& z = w.Zeilen();
    // A wrong size ends this helper before the entries are indexed, though the calling test goes
    // on.
    ASSERT_EQ(int32_t(z.size()), w.nZeilen() + 1);
    // Entry 0 is left out: it may hold INT32_MAX for an unknown line above, which would break the
    // order.
    for (int32_t k = 1; k < w.nZeilen(); ++k) {
        EXPECT_LT(z[size_t(k)].ActPos, z[size_t(k + 1)].ActPos) << k;
        EXPECT_LT(z[size_t(k)].YZeile, z[size_t(k + 1)].YZeile) << k;
    }
    const TTextStatus& last = z[size_t(w.nZeilen())];
    if (w.nZeilen() < 3)  // entries 1 to 3 stay unless the text ends before
        EXPECT_GT(last.ActPos, w.PosLast());
    const int32_t clientFine = PixelToFineY(w.Mapping(), w.Client()->height());
    // The table may stop for either of two reasons: the window is full, or the text has ended and
    // the last entry starts behind PosLast.
    EXPECT_TRUE(last.YZeile >= clientFine || last.ActPos > w.PosLast())
        << "last entry at " << last.ActPos << " top " << last.YZeile;
}

}  // namespace

// ---- creation and destruction ----

TEST(TDChild, CreationLinksThePartAndStartsTheTable)
{
    TDChildFixture fx;
    TDatei* D = fx.MakeDocument(NumberedParagraphs(5));
    TDChild& w = TDChildFixture::Window(*D);
    TDCFile& part = *D->Format->TxtFile;
    EXPECT_EQ(part.Wnd, &w);
    EXPECT_TRUE(part.WndOpen);
    // Text positions count from 1, so a fresh window starts with line, caret and PosFirst at the
    // beginning of the text. A mark of -1 means that nothing is selected.
    EXPECT_EQ(w.Zeilen()[1].ActPos, 1);
    EXPECT_EQ(w.windowTitle(), D->Caption() + " - Text");
    EXPECT_EQ(w.PosAtCaret(), 1);
    QPoint caret;
    w.GetCaret().GetPos(&caret, nullptr);
    EXPECT_EQ(caret.y(), 0);
    EXPECT_TRUE(w.GetCaret().Visible());
    EXPECT_EQ(w.PosAtMark(), -1);
    EXPECT_EQ(fx.Host().CommandTarget(), &w);

    // Free cuts the link between part and window at once; the MDI subwindow is only expected to be
    // gone after Settle.
    w.Free();
    EXPECT_EQ(part.Wnd, nullptr);
    EXPECT_FALSE(part.WndOpen);
    TDChildFixture::Settle();
    EXPECT_TRUE(fx.Host().Log.contains("ruler detach"));
    EXPECT_TRUE(fx.Host().MdiArea()->subWindowList().isEmpty());
}

TEST(TDChild, NewTableHasNoLineAbove)
{
    TDChildFixture fx;
    // The document is built by hand because the stored zoom has to be set before ShowWindows
    // creates the window.
    TDatei* D = TDatei::M_New(false);
    D->Format->TxtFile->Insert(0, 1, NumberedParagraphs(3).constData());
    // A stored zoom of 0 is expected to show at normal size, factor 1.0.
    D->Format->TxtFile->WndZoom = 0;
    D->ShowWindows(nullptr);
    TDChild& w = TDChildFixture::Window(*D);
    EXPECT_EQ(w.Zeilen()[0].ActPos, INT32_MAX);
    EXPECT_EQ(w.Zeilen()[1].ActPos, 1);
    EXPECT_DOUBLE_EQ(w.Zoomfactor(), 1.0);
}

TEST(TDChild, StoredWindowSettingsAreApplied)
{
    TDChildFixture fx;
    TDatei* D = TDatei::M_New(false);
    TDCFile& part = *D->Format->TxtFile;
    part.Insert(0, 1, NumberedParagraphs(3).constData());
    // Right and bottom are exclusive: 430 - 30 and 340 - 40 give the 400 by 300 frame expected
    // below.
    part.rectWnd = TRect{30, 40, 430, 340};
    // The horizontal bar and the stored HScroll take effect in this view only, not in the edit
    // view.
    part.AnsichtModus = 1;
    part.WndZoom = 400;
    part.HScroll = 30;
    D->ShowWindows(nullptr);
    TDChild& w = TDChildFixture::Window(*D);
    QApplication::processEvents();
    EXPECT_EQ(w.SubWindow()->geometry(), QRect(30, 40, 400, 300));
    // The factor is the square root of 100 / 400, so zoom 400 doubles the text size instead of
    // making it four times as large.
    EXPECT_DOUBLE_EQ(w.Zoomfactor(), 0.5);
    EXPECT_TRUE(w.HBar()->isVisibleTo(&w));
    // HScroll counts millimetres from 0 to 2000 and the bar runs to 32767, so 30 gives 491.5,
    // rounded to 492. The origin is in tenths of a millimetre before conversion, hence 300.
    EXPECT_EQ(w.HBar()->value(), int(std::lround(30 / 2000.0 * 32767)));
    EXPECT_EQ(w.Mapping().WindowOrg(), QPoint(TmmToLu(300), 0));
}

TEST(TDChild, RefusedStoredRectangleLeavesTheDefaultSize)
{
    TDChildFixture fx;
    TDatei* D = TDatei::M_New(false);
    TDCFile& part = *D->Format->TxtFile;
    part.Insert(0, 1, NumberedParagraphs(3).constData());
    part.rectWnd = TRect{-10000, -1, -1, -1};  // an old file's "no rectangle"
    D->ShowWindows(nullptr);
    TDChild& w = TDChildFixture::Window(*D);
    QApplication::processEvents();
    // Without a usable rectangle the window takes three quarters of the free MDI area in each
    // direction.
    EXPECT_EQ(w.SubWindow()->size(), TWindowHost::Current()->ClientRest().size() * 3 / 4);
}

// ---- zoom ----

TEST(TDChild, ZoomIsClampedAndScalesTheMapping)
{
    // Values outside 10 to 2000 are stored as the nearer limit, and the scale follows the stored
    // value: 5 is drawn like 10.
    struct {
        int32_t value, stored;
    } cases[] = {{100, 100}, {400, 400}, {10, 10}, {2000, 2000}, {5, 10}, {3000, 2000}};
    TDChildFixture fx;
    TDatei* D = fx.MakeDocument(NumberedParagraphs(20));
    TDChild& w = TDChildFixture::Window(*D);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        w.SetZoom(c.value);
        EXPECT_EQ(D->Format->TxtFile->WndZoom, c.stored);
        EXPECT_DOUBLE_EQ(w.Zoomfactor(), std::sqrt(100.0 / c.stored));
        // The expected mapping is built separately at the same resolution, so the test compares
        // complete conversions and not only the factor.
        TDeviceMapping expected(w.Mapping().LogPixelsX(), w.Mapping().LogPixelsY());
        SetupDC(expected, std::sqrt(100.0 / c.stored));
        EXPECT_EQ(w.Mapping().LPtoDP(QPoint(2540, 1270)), expected.LPtoDP(QPoint(2540, 1270)));
    }
    w.SetZoom(400);  // text twice its size: 25.4 mm are 192 pixels at 96 per inch
    EXPECT_EQ(w.Mapping().LPtoDP(QPoint(2540, 0)).x() - w.Mapping().LPtoDP(QPoint(0, 0)).x(),
              2 * w.Mapping().LogPixelsX());
}

TEST(TDChild, ZoomInEditViewReestablishesAtTheCaretsLine)
{
    TDChildFixture fx;
    TDatei* D = fx.MakeDocument(NumberedParagraphs(20));
    TDChild& w = TDChildFixture::Window(*D);
    // The caret is placed in the fifth line so that the jump to the caret's line can be told from
    // a table that simply stayed at the top.
    const int32_t caret = w.Zeilen()[5].ActPos + 3;
    w.SetPosAtCaret(caret);
    w.SetZoom(200);
    // One line a paragraph: the caret's line is its paragraph, laid out
    // from the paragraph's start and now the first line.
    EXPECT_EQ(w.Zeilen()[1].ActPos, D->Format->TxtFile->AbsatzBeginn(caret));
    // The table was started anew, so what lies above the first line is not known yet.
    EXPECT_EQ(w.Zeilen()[0].ActPos, INT32_MAX);
}

// ---- painting ----

struct TCountedWindow {
    explicit TCountedWindow(TDChildFixture& fx, const QByteArray& text, QSize client = QSize(400, 420))
        : D(fx.MakeDocument(text, client)), W(TDChildFixture::Window(*D))
    {
        // The renderer is swapped after the window exists and the list is emptied last, so drawing
        // done during creation does not count.
        W.LineRenderer = &CountingPrintLine;
        Calls().clear();
    }
    TDatei* D;
    TDChild& W;
};

TEST(TDChild, PaintLaysOutOnlyTheLinesOfTheArea)
{
    TDChildFixture fx;
    TCountedWindow t(fx, NumberedParagraphs(20));
    ASSERT_GE(t.W.nZeilen(), 12);
    const std::vector<int32_t> starts = {t.W.Zeilen()[4].ActPos, t.W.Zeilen()[5].ActPos, t.W.Zeilen()[6].ActPos,
                                         t.W.Zeilen()[7].ActPos, t.W.Zeilen()[8].ActPos};
    const int32_t top = LineTop(t.W, 5) + 1;
    const int32_t bottom = LineTop(t.W, 8) - 1;  // exclusive
    t.W.PaintArea(QRect(0, top, t.W.Client()->width(), bottom - top));
    EXPECT_EQ(CalledStarts(), starts);
    ExpectTableInvariants(t.W);
}

TEST(TDChild, PaintBelowTheTextCopiesBackground)
{
    TDChildFixture fx;
    TCountedWindow t(fx, NumberedParagraphs(3), QSize(300, 300));
    // The area covers rows 200 to 279. Row 279 must turn white as its last row, while row 290 has
    // to keep the red, which shows that the paint stops at the area's edge.
    FillScreen(t.W, Qt::red);
    t.W.PaintArea(QRect(0, 200, 300, 80));
    EXPECT_EQ(t.W.Screen().pixel(50, 279), qRgb(255, 255, 255));
    EXPECT_EQ(t.W.Screen().pixel(50, 220), qRgb(255, 255, 255));
    EXPECT_EQ(t.W.Screen().pixel(50, 290), qRgb(255, 0, 0));
}

TEST(TDChild, LockedUpdatesPaintBackgroundOnly)
{
    TDChildFixture fx;
    TCountedWindow t(fx, NumberedParagraphs(10), QSize(300, 300));
    // While WindowUpdate is not 0 a paint clears its area but lays out no line, so the list stays
    // empty.
    t.D->Format->TxtFile->WindowUpdate = 1;
    FillScreen(t.W, Qt::red);
    t.W.PaintArea(QRect(0, 0, 300, 300));
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(t.W.Screen().pixel(10, 10), qRgb(255, 255, 255));
    EXPECT_EQ(t.W.Screen().pixel(299, 299), qRgb(255, 255, 255));
    // The lock is taken back before the fixture closes the document.
    t.D->Format->TxtFile->WindowUpdate = 0;
}

// The area starts in the middle of line 3: line 2 is drawn again and the
// band copied from its middle, so the descenders of line 2 that reach into
// line 3 come out whole.
TEST(TDChild, AreaInTheMiddleOfALineKeepsTheDescendersAbove)
{
    TDChildFixture fx;
    TCountedWindow t(fx, QByteArray("gjpqy gjpqy gjpqy\r\n").repeated(8), QSize(300, 300));
    t.W.PaintArea(t.W.Client()->rect());
    // A deep copy, so the red fill below cannot reach the picture used for comparison.
    const QImage whole = t.W.Screen().copy();
    const int32_t middle = (LineTop(t.W, 3) + LineTop(t.W, 4)) / 2;
    // The painter is a temporary and ends with this statement; the image is free again before
    // PaintArea draws on it.
    QPainter(&const_cast<QImage&>(t.W.Screen())).fillRect(0, middle, 300, 300 - middle, Qt::red);
    Calls().clear();
    t.W.PaintArea(QRect(0, middle, 300, 300 - middle));
    EXPECT_EQ(DifferentPixels(whole, t.W.Screen()), 0);
    ASSERT_FALSE(Calls().empty());
    EXPECT_EQ(Calls().front().first, t.W.Zeilen()[2].ActPos);
}

TEST(TDChild, WindowAboveTheClientLaysOutFromTheFirstLine)
{
    TDChildFixture fx;
    TCountedWindow t(fx, NumberedParagraphs(20));
    t.W.SubWindow()->move(0, -40);
    Calls().clear();
    t.W.PaintArea(QRect(0, 200, 300, 50));
    ASSERT_FALSE(Calls().empty());
    EXPECT_EQ(Calls().front().first, t.W.Zeilen()[1].ActPos);
}

TEST(TDChild, RepaintZeileDrawsTheLineWithItsNeighbours)
{
    TDChildFixture fx;
    TCountedWindow t(fx, NumberedParagraphs(20));
    FillScreen(t.W, Qt::red);
    TCaretZeile caretZeile;
    TTextStatus after;
    t.W.RepaintZeile(5, &caretZeile, &after);
    const std::vector<int32_t> starts = {t.W.Zeilen()[4].ActPos, t.W.Zeilen()[6].ActPos, t.W.Zeilen()[5].ActPos};
    EXPECT_EQ(CalledStarts(), starts);
    EXPECT_GT(caretZeile.N, 0);
    // The status handed back stands at the start of the following line, so a caller can go on from
    // there.
    EXPECT_EQ(after.ActPos, t.W.Zeilen()[6].ActPos);
    const int32_t bandTop = (LineTop(t.W, 4) + LineTop(t.W, 5)) / 2;
    const int32_t bandBottom = (LineTop(t.W, 6) + LineTop(t.W, 7)) / 2;
    EXPECT_EQ(t.W.Screen().pixel(5, bandTop - 2), qRgb(255, 0, 0));
    EXPECT_EQ(t.W.Screen().pixel(5, bandTop + 2), qRgb(255, 255, 255));
    EXPECT_EQ(t.W.Screen().pixel(5, bandBottom - 2), qRgb(255, 255, 255));
    EXPECT_EQ(t.W.Screen().pixel(5, bandBottom + 2), qRgb(255, 0, 0));
}

// Random scrolls, resizes, zooms and edits; after every paint the table
// keeps its invariants.
TEST(TDChild, TableInvariantsHoldAfterEveryPaint)
{
    TDChildFixture fx;
    TDatei* D = fx.MakeDocument(NumberedParagraphs(60) + QByteArray("A longer paragraph that wraps over several lines "
                                                                      "when the window is narrow enough to break it.\r\n")
                                                              .repeated(5));
    TDChild& w = TDChildFixture::Window(*D);
    // Fixed seeds repeat the same sequence in each run, and the traces name seed, step and
    // operation of a failure.
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        for (int step = 0; step < 25; ++step) {
            SCOPED_TRACE(step);
            const uint32_t op = rng() % 6;
            SCOPED_TRACE(op);
            switch (op) {
            // Client sizes run from 120 by 60 to 619 by 559, which covers windows of a few lines
            // as well as ones that wrap little.
            case 0: TDChildFixture::SetClientSize(w, QSize(120 + int(rng() % 500), 60 + int(rng() % 500))); break;
            case 1: w.VScrollLine(rng() % 2 == 0); break;
            case 2: w.VScrollPage(rng() % 2 == 0); break;
            case 3: w.VScrollThumb(int32_t(rng() % 32768)); break;
            case 4: w.SetZoom(int32_t(50 + rng() % 300)); break;
            case 5: {
                // The edit falls within 40 bytes of the first visible line, where it disturbs the
                // table most, and is skipped when that lies at or past the end. One of the two
                // texts splits a paragraph.
                const int32_t at = w.Zeilen()[1].ActPos + int32_t(rng() % 40);
                if (at < w.PosLast())
                    w.Insert(at, at + 1, rng() % 2 == 0 ? "word " : "and\r\nnew ");
                break;
            }
            }
            // The rules hold only after a paint; right after an operation the table may still be
            // incomplete.
            w.PaintArea(w.Client()->rect());
            ExpectTableInvariants(w);
        }
    }
    D->IsDirty = false;
}

// ---- scroll bars ----

TEST(TDChild, VerticalBarMeasuresBytes)
{
    TDChildFixture fx;
    TDatei* D = fx.MakeDocument(NumberedParagraphs(40), QSize(300, 150));
    TDChild& w = TDChildFixture::Window(*D);
    // The scrolls add up in the same window: the positions measured are 0, 3 and then 13 lines
    // down.
    for (int scrolls : {0, 3, 10}) {
        SCOPED_TRACE(scrolls);
        for (int k = 0; k < scrolls; ++k)
            w.VScrollLine(true);
        w.PaintPending();
        w.UpdateScrollBars(false);
        const double bytes = w.PosLast() - w.PosFirst();
        const auto& z = w.Zeilen();
        // The value is the share of bytes above the first visible line. With 1000 bytes and 250 of
        // them above, it is 0.25 * 32767, rounded to 8192. The page is the share on screen and is
        // at least 1.
        EXPECT_EQ(w.VBar()->value(), int(std::nearbyint((z[1].ActPos - w.PosFirst()) / bytes * 32767)));
        EXPECT_EQ(w.VBar()->pageStep(),
                  std::max(1, int(std::nearbyint((z[size_t(w.nZeilen())].ActPos - z[1].ActPos) / bytes * 32767))));
    }
}

TEST(TDChild, EmptyPartShowsAFullPage)
{
    TDChildFixture fx;
    TDatei* D = fx.MakeDocument(QByteArray());
    TDChild& w = TDChildFixture::Window(*D);
    // An empty text offers no share to compute, so the bar is expected to show the whole range as
    // one page.
    w.UpdateScrollBars(false);
    EXPECT_EQ(w.VBar()->value(), 0);
    EXPECT_EQ(w.VBar()->pageStep(), 32767);
}

TEST(TDChild, EditViewHasNoHorizontalScrolling)
{
    TDChildFixture fx;
    TDatei* D = fx.MakeDocument(NumberedParagraphs(5));
    TDChild& w = TDChildFixture::Window(*D);
    D->Format->TxtFile->HScroll = 50;
    w.UpdateScrollBars(false);
    EXPECT_FALSE(w.HBar()->isVisibleTo(&w));
    // The stored offset of 50 neither shifts the picture nor gets lost; it is still there for the
    // other view.
    EXPECT_EQ(w.Mapping().WindowOrg(), QPoint(0, 0));
    w.HScrollMessage(1, 0);
    EXPECT_EQ(D->Format->TxtFile->HScroll, 50);  // untouched: the message is ignored
}

TEST(TDChild, HorizontalScrollStaysWithinRange)
{
    TDChildFixture fx;
    TDatei* D = fx.MakeDocument(NumberedParagraphs(5), QSize(378, 200));
    TDChild& w = TDChildFixture::Window(*D);
    w.SetAnsichtModus(1);
    const TDeviceMapping m = w.Mapping();
    // A page step is half the window's width. The width comes in tenths of a millimetre, so
    // dividing by 20 gives half of it in millimetres: 378 pixels at 96 per inch and factor 1 are
    // 100 mm, a step of 50.
    const int32_t halfWidthMm = int32_t(std::nearbyint(LuToTmmFloat(PixelToLuX(m, 378) - PixelToLuX(m, 0)) / 20));
    // Codes 1 and -1 step one millimetre, 2 and -2 a page, and 0 takes pos as a thumb position
    // from 0 to 32767. Thumb 16384 gives 1000, and results outside 0 to 2000 stop at the limit.
    struct {
        const char* name;
        int32_t start, code, pos, want;
    } cases[] = {
        {"line right", 10, 1, 0, 11},
        {"line left at 0", 0, -1, 0, 0},
        {"line right at the end", 2000, 1, 0, 2000},
        {"page right", 10, 2, 0, 10 + halfWidthMm},
        {"page left near 0", 10, -2, 0, 0},
        {"page right near the end", 1990, 2, 0, 2000},
        {"thumb in the middle", 0, 0, 16384, int32_t(std::nearbyint(16384 / 32767.0 * 2000))},
        {"thumb at the end", 0, 0, 32767, 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        D->Format->TxtFile->HScroll = c.start;
        w.HScrollMessage(c.code, c.pos);
        EXPECT_EQ(D->Format->TxtFile->HScroll, c.want);
        // The bar has to follow the limited value, not the one asked for.
        EXPECT_EQ(w.HBar()->value(), int(std::nearbyint(c.want / 2000.0 * 32767)));
    }
}

TEST(TDChild, HScrollToCaretBringsACaretOnTheRightIntoView)
{
    TDChildFixture fx;
    TDatei* D = fx.MakeDocument("A paragraph long enough to run far beyond a narrow window in the made-up view.\r\n",
                                QSize(150, 100));
    TDChild& w = TDChildFixture::Window(*D);
    w.SetAnsichtModus(1);
    w.Update1(-1);
    w.PaintPending();
    // Three bytes before the next line's start is close to the right end of the first line, far
    // outside a window 150 pixels wide.
    w.SetPosAtCaret(w.Zeilen()[2].ActPos - 3);
    w.SetCaretToActPos(false, false);
    QPoint caret;
    w.GetCaret().GetPos(&caret, nullptr);
    // Precondition: the caret really lies outside, otherwise HScrollToCaret would have nothing to
    // do.
    ASSERT_GT(caret.x(), w.Client()->width());
    EXPECT_TRUE(w.HScrollToCaret());
    EXPECT_GT(D->Format->TxtFile->HScroll, 0);
    EXPECT_LE(D->Format->TxtFile->HScroll, 2000);
    // HScrollToCaret changes the offset; the caret's new place is read only after a full repaint
    // with it.
    w.Update1(-1);
    w.PaintPending();
    w.GetCaret().GetPos(&caret, nullptr);
    EXPECT_LT(caret.x(), w.Client()->width());
}

// ---- thumb jumps ----

// The thumb's target: a share of the bytes over the bar's free run, so the
// bottom reaches PosLast for short parts and tall windows alike.
TEST(TDChild, ThumbJumpReachesBothEndsOfTheText)
{
    struct {
        const char* name;
        int paragraphs;
        QSize client;
    } cases[] = {
        {"short part, small window", 3, QSize(300, 60)},
        {"long part, small window", 200, QSize(300, 120)},
        {"long part, tall window", 200, QSize(300, 700)},
        {"short part, tall window", 4, QSize(300, 700)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDChildFixture fx;
        TDatei* D = fx.MakeDocument(NumberedParagraphs(c.paragraphs), c.client);
        TDChild& w = TDChildFixture::Window(*D);
        w.UpdateScrollBars(false);

        // Position 0 must always lead to the very start, even where the whole text fits the
        // window.
        w.VScrollThumb(0);
        EXPECT_EQ(w.Zeilen()[1].ActPos, w.PosFirst());

        if (w.VBar()->maximum() > 0) {  // else the whole text shows: the bottom is the top
            w.VScrollThumb(w.VBar()->maximum());
            const auto& z = w.Zeilen();
            EXPECT_LE(z[1].ActPos, w.PosLast());
            ASSERT_GE(w.nZeilen(), 2);
            EXPECT_GT(z[2].ActPos, w.PosLast());  // the first line holds PosLast
        }

        // The line that holds the target becomes the first: it starts at or before the target and
        // the next line starts behind it. The minimum with PosLast() - 1 covers a target at the
        // very end of the text.
        const int32_t target = w.ThumbTarget(16000);
        EXPECT_LE(target, w.PosLast());
        w.VScrollThumb(16000);
        EXPECT_LE(w.Zeilen()[1].ActPos, target);
        EXPECT_GT(w.Zeilen()[2].ActPos, std::min(target, w.PosLast() - 1));
        // A jump starts the table anew, so the first line's top is exactly 0, with no remainder
        // from earlier line scrolls.
        EXPECT_EQ(w.Zeilen()[1].YZeile, 0);
    }
}

TEST(TDChild, ThumbTargetNeverDividesByTheWindowHeight)
{
    TDChildFixture fx;
    TDatei* D = fx.MakeDocument(NumberedParagraphs(5), QSize(300, 100));
    TDChild& w = TDChildFixture::Window(*D);
    // A page as long as the range leaves no free run to divide by. The two ends must still lead to
    // the start and the end of the text.
    w.VBar()->setPageStep(32767);  // the whole text visible
    EXPECT_EQ(w.ThumbTarget(0), w.PosFirst());
    EXPECT_EQ(w.ThumbTarget(32767), w.PosLast());
}

// ---- resize ----

TEST(TDChild, ResizeRelaysToTheNewWidthAndStoresTheRectangle)
{
    TDChildFixture fx;
    TDatei* D = fx.MakeDocument(NumberedParagraphs(5), QSize(300, 200));
    TDChild& w = TDChildFixture::Window(*D);
    TDChildFixture::SetClientSize(w, QSize(500, 200));
    const TDeviceMapping m = w.Mapping();
    // The text width is the client's 500 pixels less 10, converted with the current mapping.
    EXPECT_EQ(w.GetBreite(), PixelToFineX(m, 490) - PixelToFineX(m, 0));
    const QRect frame = w.SubWindow()->geometry();
    const TRect& r = D->Format->TxtFile->rectWnd;
    // The stored right and bottom are exclusive, while this QRect constructor takes the last pixel
    // inside, hence the - 1.
    EXPECT_EQ(QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)), frame);
}

// ---- activation, focus and closing ----

namespace {

// The events are processed so that the window's activation is finished before the caller goes on.
// The reference stays usable until the window is freed and the fixture has settled.
TDChild& OpenHeaderWindow(TDatei& D)
{
    TDCFile* part = D.Format->HdlFile();
    part->OpenWindow();
    QApplication::processEvents();
    return *dynamic_cast<TDChild*>(part->Wnd);
}

// Picks the activation records out of the undo list as pairs of part indexes, the part left and
// the part entered. Other records are skipped, and the list keeps its ownership.
std::vector<std::pair<int32_t, int32_t>> ActivationRecords(TDatei& D)
{
    std::vector<std::pair<int32_t, int32_t>> records;
    for (const std::unique_ptr<TUndo>& record : D.Undos->Records())
        if (auto* a = dynamic_cast<const TUndoActivation*>(record.get()))
            records.emplace_back(a->F1, a->F2);
    return records;
}

}  // namespace

TEST(TDChild, ActivationRecordsUndoAndTakesTheCommands)
{
    TDChildFixture fx;
    TDatei* D = fx.MakeDocument(NumberedParagraphs(5));
    TDChild& text = TDChildFixture::Window(*D);
    TDChild& header = OpenHeaderWindow(*D);
    // Opening the header window has already switched windows. Going back to the text and clearing
    // the records leaves only the switch under test.
    fx.Host().ActivateMDIChild(&text);
    QApplication::processEvents();
    D->Undos->Clear();
    D->AddWordChangesUndo();  // a step for the switch to join
    // Both settings are shared by the windows. They get values that differ from their idle state,
    // so the checks below show that the activation resets them.
    TDChild::MouseSelectionMode() = 2;
    TDChild::TypingSchrift().Size = 120;

    fx.Host().ActivateMDIChild(&header);
    const int32_t textIndex = D->Format->TxtFile->DCFileIndex();
    const int32_t headerIndex = D->Format->HdlFile()->DCFileIndex();
    // The leave and the activation after it fold into one switch.
    const std::vector<std::pair<int32_t, int32_t>> records = {{textIndex, headerIndex}};
    EXPECT_EQ(ActivationRecords(*D), records);
    EXPECT_EQ(fx.Host().CommandTarget(), &header);
    EXPECT_EQ(TDChild::MouseSelectionMode(), 0);
    EXPECT_TRUE(TDChild::TypingSchrift().Size == TSchrift::UndefinedInstance().Size);
    EXPECT_FALSE(text.GetCaret().Active());
    EXPECT_TRUE(header.GetCaret().Active());
    // This is the part that was left, not the one just entered.
    EXPECT_EQ(TDChild::LastUsedPart(), D->Format->TxtFile.get());
    EXPECT_TRUE(fx.Host().Log.contains("extend 0"));
}

TEST(TDChild, OnlyTheActiveDocumentsWindowsAreFramedWhenSeveralAreOpen)
{
    TDChildFixture fx;
    TDatei* first = fx.MakeDocument(NumberedParagraphs(3));
    TDChild& firstText = TDChildFixture::Window(*first);
    TDChild& firstHeader = OpenHeaderWindow(*first);
    fx.Host().ActivateMDIChild(&firstText);
    EXPECT_FALSE(firstText.WantsActiveFrame());  // one document: no frame
    EXPECT_FALSE(firstHeader.WantsActiveFrame());

    TDatei* second = fx.MakeDocument(NumberedParagraphs(3));
    TDChild& secondText = TDChildFixture::Window(*second);
    // With a second document open, the frame marks the windows of the active document. Activating
    // one header window therefore frames its text window too.
    fx.Host().ActivateMDIChild(&secondText);
    EXPECT_TRUE(secondText.WantsActiveFrame());
    EXPECT_FALSE(firstText.WantsActiveFrame());
    fx.Host().ActivateMDIChild(&firstHeader);
    EXPECT_TRUE(firstText.WantsActiveFrame());
    EXPECT_TRUE(firstHeader.WantsActiveFrame());
    EXPECT_FALSE(secondText.WantsActiveFrame());
}

TEST(TDChild, FocusLossMakesTheCaretInactiveUnlessSomethingIsSelected)
{
    TDChildFixture fx;
    TDatei* D = fx.MakeDocument(NumberedParagraphs(5));
    TDChild& w = TDChildFixture::Window(*D);
    w.GetCaret().SetActive(true);
    w.Client()->clearFocus();  // the event below is the one the loss sends
    // The event is sent directly, so the test does not depend on the platform granting focus.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(w.Client(), &out);
    EXPECT_FALSE(w.GetCaret().Active());

    w.GetCaret().SetActive(true);
    // A mark other than -1 makes a selection, and with one the caret has to stay active when the
    // focus goes.
    w.SetPosAtMark(3);
    QApplication::sendEvent(w.Client(), &out);
    EXPECT_TRUE(w.GetCaret().Active());
    QFocusEvent in(QEvent::FocusIn);
    w.SetPosAtMark(-1);
    w.GetCaret().SetActive(false);
    QApplication::sendEvent(w.Client(), &in);
    EXPECT_TRUE(w.GetCaret().Active());
}

// A window activated while its client has no focus shows the caret's
// format (tool bar, ruler) once the focus arrives.
TEST(TDChild, FocusAfterActivationShowsTheCaretsFormat)
{
    TDChildFixture fx;
    TDatei* D = fx.MakeDocument(NumberedParagraphs(5));
    TDChild& w = TDChildFixture::Window(*D);
    w.Client()->clearFocus();
    w.MdiActivated(true);
    // Drops what the activation itself logged; only the entry caused by the arriving focus is
    // counted.
    fx.Host().Log.clear();
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(w.Client(), &in);
    EXPECT_TRUE(fx.Host().Log.filter(QStringLiteral("format ")).size() == 1) << fx.Host().Log.join('\n').toStdString();
    // The second arrival must add no entry, so the count stays at one.
    QApplication::sendEvent(w.Client(), &in);  // nothing changed since
    EXPECT_TRUE(fx.Host().Log.filter(QStringLiteral("format ")).size() == 1);
}

TEST(TDChild, ClosingTheLastWindowClosesTheDocumentWithItsQuestion)
{
    TDChildFixture fx;
    TDatei* D = fx.MakeDocument(NumberedParagraphs(5));
    D->IsDirty = true;
    TDChild& w = TDChildFixture::Window(*D);
    // The answer is queued before close(), since the question is asked and answered inside that
    // call. FBoxes counts the questions shown.
    fx.Context().UI().FAnswers.push_back(MsgBox::IdCancel);
    EXPECT_FALSE(w.SubWindow()->close());
    EXPECT_EQ(fx.Context().UI().FBoxes.size(), 1u);
    EXPECT_EQ(D->Format->TxtFile->Wnd, &w);  // the document stays, with its window

    // With No the changes are dropped and the close goes through, so the dirty flag needs no reset
    // at the end.
    fx.Context().UI().FAnswers.push_back(MsgBox::IdNo);
    EXPECT_TRUE(w.SubWindow()->close());
    EXPECT_EQ(fx.Context().UI().FBoxes.size(), 2u);
    TDChildFixture::Settle();
    EXPECT_TRUE(fx.Host().MdiArea()->subWindowList().isEmpty());
}

TEST(TDChild, ClosingOneOfSeveralWindowsClosesOnlyIt)
{
    TDChildFixture fx;
    TDatei* D = fx.MakeDocument(NumberedParagraphs(5));
    D->IsDirty = true;
    TDChild& header = OpenHeaderWindow(*D);
    ASSERT_EQ(D->nOpenChildren(false), 2);
    // The text window is still open, so the document lives on and closing the header asks nothing,
    // although the document is dirty.
    EXPECT_TRUE(header.SubWindow()->close());
    TDChildFixture::Settle();
    EXPECT_EQ(D->nOpenChildren(false), 1);
    EXPECT_EQ(D->Format->HdlFile()->Wnd, nullptr);
    EXPECT_NE(D->Format->TxtFile->Wnd, nullptr);
    EXPECT_TRUE(fx.Context().UI().FBoxes.empty());
    // The fixture still has to close the last window, which would ask its question for a dirty
    // document.
    D->IsDirty = false;
}

TEST(TDChild, RemovedPartsCloseTheirWindowOnce)
{
    TDChildFixture fx;
    TDatei* D = fx.MakeDocument(NumberedParagraphs(5));
    TDChild& header = OpenHeaderWindow(*D);
    D->ClosePartWindow(*D->Format->HdlFile());
    EXPECT_EQ(D->Format->HdlFile()->Wnd, nullptr);
    // The reference is still valid here, because the window object is not destroyed before the
    // events are settled.
    header.Free();  // a second free of a window already going does nothing
    // The part has no window any more; the call must accept that too.
    D->ClosePartWindow(*D->Format->HdlFile());
    TDChildFixture::Settle();
    EXPECT_EQ(fx.Host().MdiArea()->subWindowList().size(), 1);
}

TEST(TDChild, BringingADocumentToFrontActivatesOnlyItsLastWindow)
{
    TDChildFixture fx;
    TDatei* first = fx.MakeDocument(NumberedParagraphs(3));
    TDChild& firstText = TDChildFixture::Window(*first);
    TDChild& firstHeader = OpenHeaderWindow(*first);
    TDatei* second = fx.MakeDocument(NumberedParagraphs(3));
    // Puts the second document in front, so that bringing the first one back really has to raise
    // its windows.
    fx.Host().ActivateMDIChild(&TDChildFixture::Window(*second));
    // Only the switch made by BringToFront should be found in the records.
    first->Undos->Clear();
    first->AddWordChangesUndo();  // a step for the switch to join
    DateiShell().BringToFront(*first);
    EXPECT_EQ(fx.Host().ActiveDChild(), &firstText);
    // The header's window came up on the way without its activation; it
    // is left as any window is.
    const std::vector<std::pair<int32_t, int32_t>> records = {
        {first->Format->HdlFile()->DCFileIndex(), first->Format->TxtFile->DCFileIndex()}};
    EXPECT_EQ(ActivationRecords(*first), records);
    // The state that holds activations back must end with the call, or later switches would go
    // unrecorded.
    EXPECT_FALSE(fx.Host().BringingToFront());
    EXPECT_FALSE(firstHeader.GetCaret().Active());
}

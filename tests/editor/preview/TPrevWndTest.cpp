// The print preview driven offscreen: opening in preview mode, paging by
// keys, zoom, scrolling, the page's size on screen, copying the page, undo
// held while it is active, and where closing leaves the caret.
#include "editor/preview/TPrevWnd.h"

#include "tests/editor/DChildTestSupport.h"
#include "core/TPreferences.h"
#include "dialogs/application/TZoomDlg.h"
#include "dialogs/hyphenation/TPrevHyphenationDlg.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDocumentOutput.h"
#include "document/seams/TPOManagerBasic.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/preview/PreviewZoom.h"
#include "editor/preview/TEnterPageNrDlg.h"
#include "editor/preview/TPreviewHost.h"
#include "editor/search/TLocationHistory.h"
#include "print/arrange/TPrintOuts.h"
#include "print/pages/TDateiPrint.h"
#include "support/Fakes.h"
#include "tests/editor/ModalDialogSupport.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include "resources/StringTable.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

// The fixture's group for every document, dropped when a document goes.
class TOneGroupManager : public TPOManagerBasic {
public:
    // Holds a reference to the fixture's pointer and not to the group, so GetPO returns null once
    // DeletePO has reset it. The pointer must outlive this manager.
    explicit TOneGroupManager(std::unique_ptr<TPrintOuts>& Outs) : FOuts(Outs) {}
    TPrintOutsBasic* GetPO(TDatei*, int32_t) override { return FOuts.get(); }
    void DeletePO(TDatei*) override { FOuts.reset(); }

private:
    std::unique_ptr<TPrintOuts>& FOuts;
};

class TRecordingPreviewHost : public TPreviewHost {
public:
    explicit TRecordingPreviewHost(QStringList& Log) : FLog(Log) {}
    void EnterPreviewMode(const QString& PageSize) override { FLog << "enter " + PageSize; }
    void LeavePreviewMode() override { FLog << "leave"; }
    void SetPreviewPage(const QString& Text) override { FLog << "page " + Text; }

private:
    QStringList& FLog;
};

// A document of Paragraphs numbered paragraphs in a window, its group laid
// out with the real line engines, the preview's main window recorded.
class TPreviewFixture : public TDChildFixture {
public:
    explicit TPreviewFixture(int32_t Paragraphs = 160)
    {
        Host().MdiArea()->resize(1000, 1300);
        D = MakeDocument(NumberedParagraphs(Paragraphs));
        Outs = std::make_unique<TPrintOuts>(D);
        TPOManagerBasic::Install(std::make_unique<TOneGroupManager>(Outs));
        TPreviewHost::Install(std::make_unique<TRecordingPreviewHost>(Log));
        // The preview keeps zoom and scroll position in the preferences; fixed values give the
        // tests a known start.
        Preferences().PrintPrevZoom = 100;
        Preferences().PrintPrevHScroll = 0;
        Preferences().PrintPrevVScroll = 0;
    }
    ~TPreviewFixture()
    {
        // The preview goes first, while the document and its layout still exist. The manager is
        // replaced last but still within the body, because it refers to Outs, which is destroyed
        // only after the body ends.
        if (TPrevWnd* w = PrevWnd())
            w->PrepareClose();
        Settle();
        TPOManagerBasic::Install(std::make_unique<TPOManagerBasic>());
    }

    TPrevWnd& Open(int32_t A = 0)
    {
        ShowPrintPreview(*D, A);
        TPrevWnd* w = PrevWnd();
        EXPECT_NE(w, nullptr);
        w->Refresh();
        return *w;
    }
    int32_t LastPage()
    {
        // Counts up while a next page exists, so three pages give n = 1, 2, 3 and GetPage(4) ends
        // the loop. The result is at least 1, as page 1 itself is not asked for.
        int32_t n = 1;
        while (Outs->GetPage(n + 1, false))
            ++n;
        return n;
    }
    static void Key(TPrevWnd& W, Qt::Key K, Qt::KeyboardModifiers M = Qt::NoModifier)
    {
        // Refresh follows at once, also when the key has closed the preview, so the window object
        // must outlast its own closing by that much.
        QTest::keyClick(&W, K, M);
        W.Refresh();
    }
    static QPoint Scroll(TPrevWnd& W)
    {
        return {W.horizontalScrollBar()->value(), W.verticalScrollBar()->value()};
    }

    TDatei* D = nullptr;
    std::unique_ptr<TPrintOuts> Outs;
    QStringList Log;
};

// Where the page point under M lies in client pixels after zooming: the
// logical point at the old scroll and zoom, seen at the new ones.
double PixelOfPoint(double Logical, int32_t Scroll, double Factor, int32_t Dpi)
{
    // Factor * 2540 / Dpi is the number of hundredths of a millimetre one pixel covers. At factor
    // 1 and 96 dpi that is about 26.46, so the logical point 2540 lies at pixel 96, and with a
    // scroll of 50 at client pixel 46.
    return Logical / (Factor * 2540.0 / Dpi) - Scroll;
}

}  // namespace

TEST(TPrevWnd, OpensOnTheCaretsPageInPreviewModeAndClosesWithEsc)
{
    TPreviewFixture f;
    const int32_t last = f.LastPage();
    ASSERT_GE(last, 3);
    const int32_t nearEnd = f.D->TxtFile()->PosLast() - 5;
    TPrevWnd& w = f.Open(nearEnd);
    EXPECT_EQ(w.Page(), last);
    EXPECT_TRUE(w.windowTitle().endsWith(" - Print Preview")) << w.windowTitle().toStdString();
    EXPECT_EQ(f.Log.value(0), QStringLiteral("enter 210 \u00D7 297 mm"));
    EXPECT_EQ(f.Log.last(), "page " + QString::number(last));
    EXPECT_TRUE(f.Host().MdiArea()->activeSubWindow()->isMaximized());
    EXPECT_EQ(f.Host().CommandTarget(), &w) << "the main window's commands reach the preview";

    TPreviewFixture::Key(w, Qt::Key_Escape);
    EXPECT_EQ(PrevWnd(), nullptr);
    EXPECT_EQ(f.Log.last(), "leave");
    EXPECT_NE(f.Host().CommandTarget(), &w);
}

TEST(TPrevWnd, WithoutAPageLayoutTheUserIsToldAndNoPreviewOpens)
{
    TPreviewFixture f(3);
    // The plain manager replaces the one that knows the group, so there is no layout to show. The
    // empty log below proves that preview mode was not even entered.
    TPOManagerBasic::Install(std::make_unique<TPOManagerBasic>());
    ShowPrintPreview(*f.D, 0);
    EXPECT_EQ(PrevWnd(), nullptr);
    ASSERT_EQ(f.Context().UI().FBoxes.size(), 1u);
    EXPECT_TRUE(f.Log.isEmpty());
}

TEST(TPrevWnd, KeysTurnThePagesWithinTheDocument)
{
    TPreviewFixture f;
    const int32_t last = f.LastPage();
    TPrevWnd& w = f.Open(0);
    // The rows build on each other: page 1 is the start and each row begins where the one before
    // ended. Keypad 3 and 9 act as Page Down and Page Up, and both ends hold, so Page Up on page 1
    // and Page Down on the last page stay put.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int32_t page;
    } steps[] = {
        {Qt::Key_PageDown, Qt::NoModifier, 2},
        {Qt::Key_3, Qt::KeypadModifier, 3},
        {Qt::Key_PageUp, Qt::NoModifier, 2},
        {Qt::Key_9, Qt::KeypadModifier, 1},
        {Qt::Key_PageUp, Qt::NoModifier, 1},
        {Qt::Key_End, Qt::ControlModifier, last},
        {Qt::Key_PageDown, Qt::NoModifier, last},
        {Qt::Key_Home, Qt::ControlModifier, 1},
    };
    for (const auto& s : steps) {
        TPreviewFixture::Key(w, s.key, s.mods);
        EXPECT_EQ(w.Page(), s.page) << "after key " << s.key;
    }
    w.GotoPage(last + 10);
    EXPECT_EQ(w.Page(), last);
    w.PerformCommand(TPrevWnd::CmPreviousPage, 0);
    EXPECT_EQ(w.Page(), last - 1);
    w.GotoPrintedPage(QStringLiteral(" 2 "));
    EXPECT_EQ(w.Page(), 2);
}

TEST(TPrevWnd, ArrowKeysScrollByStepsOrByTheClientClamped)
{
    TPreviewFixture f;
    TPrevWnd& w = f.Open(0);
    // Zoom 1600 draws the page four times as wide and high as zoom 100, since sqrt(1600 / 100) =
    // 4, which leaves room to scroll.
    w.SetZoom(1600);
    const QSize client = w.viewport()->size();
    const int32_t maxV = w.verticalScrollBar()->maximum();
    const int32_t maxH = w.horizontalScrollBar()->maximum();
    ASSERT_GT(maxV, 2 * client.height());
    // A plain arrow moves 24 pixels, with Shift or Ctrl a whole client size. The rows continue
    // from one another: down 24, down a client height, up 24 leaves exactly the client height.
    // Horizontally the range may be shorter than 24 plus the client width, so those rows expect
    // the smaller value.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QPoint at;
    } steps[] = {
        {Qt::Key_Down, Qt::NoModifier, {0, 24}},
        {Qt::Key_Down, Qt::ShiftModifier, {0, 24 + client.height()}},
        {Qt::Key_Up, Qt::NoModifier, {0, client.height()}},
        {Qt::Key_End, Qt::NoModifier, {0, maxV}},
        {Qt::Key_Down, Qt::ControlModifier, {0, maxV}},
        {Qt::Key_Home, Qt::NoModifier, {0, 0}},
        {Qt::Key_Left, Qt::NoModifier, {0, 0}},
        {Qt::Key_Right, Qt::NoModifier, {24, 0}},
        {Qt::Key_Right, Qt::ControlModifier, {std::min(24 + client.width(), maxH), 0}},
        {Qt::Key_4, Qt::KeypadModifier, {std::min(24 + client.width(), maxH) - 24, 0}},
    };
    for (const auto& s : steps) {
        TPreviewFixture::Key(w, s.key, s.mods);
        EXPECT_EQ(TPreviewFixture::Scroll(w), s.at) << "after key " << s.key;
    }
}

TEST(TPrevWnd, ZoomStepsStayInRangeAndAreKept)
{
    TPreviewFixture f(20);
    TPrevWnd& w = f.Open(0);
    // A step multiplies or divides by the square root of 2: 100 becomes 141 or 71. A target
    // outside 10 to 24000 is refused rather than clamped, so 30000 from 100 leaves 100.
    const struct {
        int32_t command;
        intptr_t param;
        int32_t from;
        int32_t want;
    } cases[] = {
        {TPrevWnd::CmZoomIn, 0, 100, 141},
        {TPrevWnd::CmZoomOut, 0, 100, 71},
        {TPrevWnd::CmZoomIn, 0, 20000, 20000},  // 28284 is beyond the range
        {TPrevWnd::CmZoomOut, 0, 10, 10},       // 7 is below it
        {TPrevWnd::CmZoom, 150, 100, 150},
        {TPrevWnd::CmZoom, 50, 100, 50},
        {TPrevWnd::CmZoom, 30000, 100, 100},
    };
    for (const auto& c : cases) {
        w.SetZoom(c.from);
        w.PerformCommand(c.command, c.param);
        EXPECT_EQ(w.Zoom(), c.want) << c.command << " from " << c.from;
        EXPECT_EQ(Preferences().PrintPrevZoom, c.want);
        // The zoom is a percentage of area, so the factor goes with its root: 50 gives sqrt(2),
        // about 1.414, and the larger the zoom the smaller the factor.
        EXPECT_DOUBLE_EQ(f.Outs->Zoomfactor, std::sqrt(100.0 / c.want));
    }
    w.PerformCommand(TPrevWnd::CmZoomFit, 0);
    const QSize client = w.viewport()->size();
    EXPECT_EQ(w.Zoom(), PreviewZoom::Fit(client, 1, w.SeitenBreite(), w.SeitenHoehe(), w.logicalDpiX(),
                                         w.logicalDpiY()));
    // Fitted, the whole page is visible.
    EXPECT_EQ(w.verticalScrollBar()->maximum(), 0);
    const QString fitted = QString::number(w.Zoom());
    // Registered before the command, because the dialog runs modally inside PerformCommand. The
    // callback also checks that the dialog starts with the current zoom.
    WhenOpen<TZoomDlg>([fitted](TZoomDlg& dlg) {
        EXPECT_EQ(dlg.EZoom->text(), fitted);
        dlg.EZoom->setText("150");
        dlg.OKBtn->click();
    });
    w.PerformCommand(TPrevWnd::CmZoomOther, 0);
    EXPECT_EQ(w.Zoom(), 150);
    // The hyphenation command opens the preview's hyphenation dialog.
    bool opened = false;
    // If no dialog opened, the callback would not run and nothing would fail, hence the flag.
    WhenOpen<TPrevHyphenationDlg>([&opened](TPrevHyphenationDlg& dlg) {
        opened = true;
        dlg.reject();
    });
    w.PerformCommand(TPrevWnd::CmHyphenation, 0);
    EXPECT_TRUE(opened);
}

TEST(TPrevWnd, ControlWheelZoomsKeepingThePointUnderTheMouse)
{
    TPreviewFixture f(20);
    TPrevWnd& w = f.Open(0);
    w.SetZoom(400);
    w.horizontalScrollBar()->setValue(100);
    w.verticalScrollBar()->setValue(200);
    const QPoint mouse(300, 250);
    const int32_t dpi = w.logicalDpiX();
    const double before = f.Outs->Zoomfactor;
    const QPoint scroll = TPreviewFixture::Scroll(w);
    // The page point under the mouse before zooming, by the inverse of PixelOfPoint. At 96 dpi x
    // is (100 + 300) * 0.5 * 26.46, about 5292. After the step to 566 that point is about 476
    // pixels from the scroll origin, so the horizontal scroll must become about 176 to keep it at
    // 300.
    const double x = (scroll.x() + mouse.x()) * before * 2540.0 / dpi;
    const double y = (scroll.y() + mouse.y()) * before * 2540.0 / dpi;
    // One wheel notch is 120 units; with Ctrl it is one zoom step, 400 * 1.414 = 566 rounded.
    QWheelEvent wheel(mouse, w.viewport()->mapToGlobal(mouse), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.viewport(), &wheel);
    EXPECT_EQ(w.Zoom(), 566);
    const QPoint after = TPreviewFixture::Scroll(w);
    EXPECT_NEAR(PixelOfPoint(x, after.x(), f.Outs->Zoomfactor, dpi), mouse.x(), 1.0);
    EXPECT_NEAR(PixelOfPoint(y, after.y(), f.Outs->Zoomfactor, dpi), mouse.y(), 1.0);

    // Without Ctrl the wheel scrolls.
    QWheelEvent plain(mouse, w.viewport()->mapToGlobal(mouse), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.viewport(), &plain);
    EXPECT_EQ(TPreviewFixture::Scroll(w).y(), after.y() + 120);
}

// At the physical size the page on screen measures the page at the
// screen's resolution.
TEST(TPrevWnd, AtTheDefaultZoomThePageHasItsPhysicalSizeOnScreen)
{
    TPreviewFixture f(20);
    TPrevWnd& w = f.Open(0);
    // An A4 page at 96 dpi is 794 pixels wide; the view must be wider so that its right edge and
    // some background are in the picture.
    ASSERT_GE(w.viewport()->width(), 850);
    const QImage shot = w.viewport()->grab().toImage();
    int32_t right = 0;
    // Row 3 lies in the top margin, where no text interrupts the white, so the first other colour
    // marks the page's right edge.
    while (right < shot.width() && shot.pixelColor(right, 3) == Qt::white)
        ++right;
    // SeitenBreite is in tenths of a millimetre and an inch has 254 of them: 2100 / 254 * 96 is
    // 794 rounded.
    EXPECT_NEAR(right, std::lround(w.SeitenBreite() / 254.0 * w.logicalDpiX()), 2);
    EXPECT_NE(shot.pixelColor(shot.width() - 2, 3), QColor(Qt::white));
    // Text is drawn on the page.
    int32_t dark = 0;
    for (int32_t y = 0; y < std::min(shot.height(), 400); ++y)
        for (int32_t x = 0; x < right; ++x)
            dark += shot.pixelColor(x, y).lightness() < 128 ? 1 : 0;
    EXPECT_GT(dark, 100);
}

TEST(TPrevWnd, CopyPutsAPdfAndAPngOnTheClipboard)
{
    TPreviewFixture f(20);
    TRecordingClipboard& clipboard = f.Context().UseClipboard();
    TPrevWnd& w = f.Open(0);
    w.PerformCommand(TPrevWnd::CmCopy, 0);
    EXPECT_TRUE(clipboard.FData.value("application/pdf").startsWith("%PDF"));
    EXPECT_TRUE(clipboard.FData.value("image/png").startsWith("\x89PNG"));
}

// While the preview is active the documents' earlier steps are out of
// undo's reach; another window becoming active closes the preview.
TEST(TPrevWnd, UndoWaitsWhileActiveAndAnotherWindowClosesIt)
{
    TPreviewFixture f(20);
    TDatei* other = f.MakeDocument(NumberedParagraphs(2));
    // Gives the document a step to undo; otherwise CanUndo would be false with or without the
    // preview.
    TDChildFixture::Window(*f.D).Insert(0, 1, "x");
    ASSERT_TRUE(f.D->CanUndo());
    TPrevWnd& w = f.Open(0);
    EXPECT_FALSE(f.D->CanUndo());
    w.Activated();  // again: still one frozen section
    w.horizontalScrollBar()->setValue(0);
    f.Host().MdiArea()->setActiveSubWindow(TDChildFixture::Window(*other).SubWindow());
    EXPECT_EQ(PrevWnd(), nullptr);
    EXPECT_TRUE(f.D->CanUndo());
    EXPECT_EQ(f.Log.last(), "leave");
}

TEST(TPrevWnd, ClosingMovesTheCaretToTheShownPageUnlessItIsOnIt)
{
    // The caret moves only if the text follows the preview and the caret is not on the shown page
    // already; the other two rows fail one of these conditions each.
    const struct {
        const char* name;
        bool follows;
        int32_t page;      // shown when closing
        bool caretOnPage;  // caret on that page before
        bool moves;
    } cases[] = {
        {"caret elsewhere", true, 2, false, true},
        {"caret on the page keeps its selection", true, 1, true, false},
        {"text does not follow", false, 2, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPreviewFixture f;
        Preferences().PrintPreviewScrolls = c.follows;
        TDChild& window = TDChildFixture::Window(*f.D);
        window.GotoPos(30, 20);  // on page 1, with a selection
        const size_t history = LocationHistory().L.size();
        TPrevWnd& w = f.Open(window.PosAtCaret());
        ASSERT_EQ(w.Page(), 1);
        w.GotoPage(c.page);
        ASSERT_TRUE(w.GetPage());
        TDateiPrint& P = f.Outs->PO(1);
        // The start of the shown page as a position in the main text, read after GetPage has
        // brought up that page and before closing. A caret that moves is expected exactly there.
        const int32_t start = P.TxtFile()->TextFilePos1(P.StAActPos());
        const int32_t caret = window.PosAtCaret();
        const int32_t mark = window.PosAtMark();
        w.PrepareClose();
        if (c.moves) {
            EXPECT_EQ(window.PosAtCaret(), start);
            EXPECT_EQ(window.PosAtMark(), -1);
            EXPECT_EQ(LocationHistory().L.size(), history + 1);
        } else {
            EXPECT_EQ(window.PosAtCaret(), caret);
            EXPECT_EQ(window.PosAtMark(), mark);
            EXPECT_EQ(LocationHistory().L.size(), history);
        }
        EXPECT_EQ(Preferences().PrintPrevVScroll, w.verticalScrollBar()->value());
    }
}

// The output the windowed program installs closes the preview when the
// document it shows closes.
TEST(TPrevWnd, ClosingTheDocumentClosesItsPreview)
{
    class TClosingOutput : public TDocumentOutput {
    public:
        void ClosePrintPreview(TDatei& D) override
        {
            // The comparison keeps the preview open when a document other than the one shown is
            // closed.
            if (TPrevWnd* w = PrevWnd(); w != nullptr && D.PrintPrevWnd == w)
                w->PrepareClose();
        }
    };
    TPreviewFixture f(20);
    SetDocumentOutput(std::make_unique<TClosingOutput>());
    TPrevWnd& w = f.Open(0);
    EXPECT_EQ(f.D->PrintPrevWnd, &w);
    ASSERT_TRUE(f.D->M_Close(true));
    EXPECT_EQ(PrevWnd(), nullptr);
    EXPECT_EQ(f.Log.last(), "leave");
}

TEST(TEnterPageNrDlg, TheEntryAsTextAndAsNumber)
{
    // The formatted entry loses blanks and control characters at its ends but keeps a blank
    // inside, as in "x y". The number is nonzero only if the whole of that is numeric: "12" gives
    // 12, while "4a" gives 0 and not 4.
    const struct {
        const char* entry;
        const char* formatted;
        int32_t nr;
    } cases[] = {
        {"iv", "iv", 0}, {" 12\t", "12", 12}, {"", "", 0}, {"4a", "4a", 0}, {"\x01 x y \n", "x y", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TEnterPageNrDlg::FormattedNrOf(QString::fromUtf8(c.entry)), QString::fromUtf8(c.formatted));
        EXPECT_EQ(TEnterPageNrDlg::NrOf(QString::fromUtf8(c.entry)), c.nr);
    }
}

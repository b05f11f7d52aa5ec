/*
 * Sends mouse events straight to the client widget of an editor window and checks the selection,
 * the caret, scrolling, menus and cursor shape that follow. A helper turns text positions into
 * client points by asking the caret where it would stand, so the tests do not depend on font
 * metrics. Time comes from the fixture's clock, which moves only when a test advances it; that
 * decides whether a click counts as part of a double click and when a drag scrolls on. Preferences
 * and the mouse selection mode are shared beyond one window, so the helper resets them around each
 * test.
 */
#include "tests/editor/NavigationTestSupport.h"

#include "core/TPreferences.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/window/TDChild.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

struct TDChildMouseTestWindow {
    TDChildMouseTestWindow(TDChildFixture& fx, const QByteArray& text, QSize size = QSize(700, 300))
        : D(fx.MakeDocument(text, size)), W(TDChildFixture::Window(*D)), F(*D->Format->TxtFile)
    {
        // The mode belongs to the class and not to one window, so a drag left unfinished elsewhere
        // would otherwise carry over into this test.
        TDChild::MouseSelectionMode() = 0;
    }
    ~TDChildMouseTestWindow()
    {
        D->IsDirty = false;
        // Tests change the global preferences freely and rely on this to bring back the defaults,
        // even when an expectation fails.
        Preferences() = TPreferences();
    }
    // The client point in the middle of the caret place before pos.
    QPoint PointOf(int32_t pos)
    {
        // The caret is borrowed for measuring: it is moved to pos, asked for its place and put
        // back with its mark. That allows a call in the middle of a drag. The point holds only
        // until the window scrolls.
        const int32_t caret = W.GetPosCaret();
        const int32_t mark = W.GetPosMark();
        W.SetCaretMark(pos, -1);
        QPoint p;
        int32_t h = 0;
        W.GetCaret().GetPos(&p, &h);
        W.SetCaretMark(caret, mark);
        // One pixel to the right puts the point on the letter after pos instead of on the border
        // between two letters; half the caret height keeps it within the line.
        return QPoint(p.x() + 1, p.y() + h / 2);
    }
    // Follows Qt's rules for the two button arguments: a release no longer counts the button as
    // held, and a move has a held button but none that caused it.
    void Send(QEvent::Type type, QPoint p, Qt::KeyboardModifiers mods = {})
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(p), QPointF(W.Client()->mapToGlobal(p)), button, held, mods);
        // The event is handled before this returns, so a test can check the result on its next
        // line.
        QApplication::sendEvent(W.Client(), &e);
    }
    void Click(QPoint p, Qt::KeyboardModifiers mods = {})
    {
        Send(QEvent::MouseButtonPress, p, mods);
        Send(QEvent::MouseButtonRelease, p, mods);
    }
    // A double click that leaves the button down.
    void DoubleClickHeld(QPoint p, Qt::KeyboardModifiers mods = {})
    {
        // Qt reports a double click as press, release, double click, with the last one in place of
        // a second press. The caller has to send the final release.
        Click(p, mods);
        Send(QEvent::MouseButtonDblClick, p, mods);
    }
    TDatei* D;
    TDChild& W;
    TDCFile& F;
};

struct TSelection {
    int32_t from, to;
};

TSelection Selection(TDChild& w)
{
    int32_t n = 0, m = 0;
    // The tests compare these as lower and upper end, also for drags that ran backwards.
    w.CaretMarkToNM(n, m);
    return {n, m};
}

}  // namespace

TEST(TDChildMouse, ClickThatOnlyActivatesKeepsTheCaret)
{
    for (bool move : {false, true}) {
        SCOPED_TRACE(move);
        TDChildFixture fx;
        TDChildMouseTestWindow t(fx, ThreeParagraphs());
        Preferences().MoveCaretOnActivation = move;
        // The point is measured before the caret goes to 1 and before the activation is stamped,
        // so measuring has no part in the result.
        const QPoint target = t.PointOf(At(t.F, "iota"));
        t.W.SetCaretMark(1, -1);
        TDChild::LastActivationTime() = fx.Context().Clock().GetTickCount();
        // After 50 ms the press still counts as the click that activated the window, so the
        // preference alone decides whether the caret moves.
        fx.Context().Clock().Advance(50);
        t.Click(target);
        EXPECT_EQ(t.W.GetPosCaret(), move ? At(t.F, "iota") : 1);
    }
}

TEST(TDChildMouse, DoubleClickSelectsAWordAndAThirdClickTheParagraph)
{
    TDChildFixture fx;
    TDChildMouseTestWindow t(fx, ThreeParagraphs());
    const int32_t iota = At(t.F, "iota");
    const QPoint p = t.PointOf(iota + 2);
    t.DoubleClickHeld(p);
    t.Send(QEvent::MouseButtonRelease, p);
    EXPECT_EQ(Selection(t.W).from, iota);
    EXPECT_EQ(Selection(t.W).to, iota + 4);
    // At 100 ms the next click still belongs to the double click before it and widens the word to
    // the paragraph.
    fx.Context().Clock().Advance(100);
    t.Click(p);
    const int32_t p3 = At(t.F, "Theta");
    EXPECT_EQ(Selection(t.W).from, p3);
    EXPECT_EQ(Selection(t.W).to, At(t.F, "\r\n", 2) + 2);  // with the paragraph break
    // Later than the double-click time a click only places the caret.
    t.DoubleClickHeld(p);
    t.Send(QEvent::MouseButtonRelease, p);
    // Five seconds end the series of clicks, so this press starts a new one.
    fx.Context().Clock().Advance(5000);
    t.Click(p);
    EXPECT_EQ(t.W.GetPosMark(), -1);
}

TEST(TDChildMouse, ShiftDoubleClickSelectsTheParagraph)
{
    TDChildFixture fx;
    TDChildMouseTestWindow t(fx, ThreeParagraphs());
    const QPoint p = t.PointOf(At(t.F, "iota") + 2);
    // The first click goes without Shift and only places the caret; Shift comes with the double
    // click, where it selects the paragraph instead of the word.
    t.Click(p);
    t.Send(QEvent::MouseButtonDblClick, p, Qt::ShiftModifier);
    t.Send(QEvent::MouseButtonRelease, p, Qt::ShiftModifier);
    EXPECT_EQ(Selection(t.W).from, At(t.F, "Theta"));
    EXPECT_EQ(Selection(t.W).to, At(t.F, "\r\n", 2) + 2);
}

TEST(TDChildMouse, DraggingAfterADoubleClickExtendsByWords)
{
    TDChildFixture fx;
    TDChildMouseTestWindow t(fx, "one two three four five\r\n");
    const int32_t three = At(t.F, "three");
    const QPoint start = t.PointOf(three + 2);
    // The double-clicked word is the anchor and the other end snaps to whole words. Dragging to
    // the second letter of "five" therefore selects "three four five", 15 characters, while
    // dragging back into "two" selects "two three", 9 characters with the anchor word still
    // included.
    struct { const char* name; int32_t to; TSelection want; } cases[] = {
        {"forward into a word", At(t.F, "five") + 1, {three, At(t.F, "five") + 4}},
        {"back before the word", At(t.F, "two") + 1, {At(t.F, "two"), three + 5}},
        {"back inside the word", three + 1, {three, three + 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the pause, the first press of the next case would count as a third click and
        // select the paragraph.
        fx.Context().Clock().Advance(5000);
        t.DoubleClickHeld(start);
        const QPoint to = t.PointOf(c.to);
        t.Send(QEvent::MouseMove, to);
        // While dragging the double-clicked word stays selected.
        EXPECT_LE(Selection(t.W).from, three);
        // Only bounds are checked while the button is down; the exact ends are checked after the
        // release.
        EXPECT_GE(Selection(t.W).to, three + 5);
        t.Send(QEvent::MouseButtonRelease, to);
        EXPECT_EQ(Selection(t.W).from, c.want.from);
        EXPECT_EQ(Selection(t.W).to, c.want.to);
        // The release has to end the word mode, or the next plain drag would still go by words.
        EXPECT_EQ(TDChild::MouseSelectionMode(), 0);
    }
}

TEST(TDChildMouse, HighlightWordsSnapsOnlyDragsOverAGap)
{
    TDChildFixture fx;
    TDChildMouseTestWindow t(fx, "one two three four\r\n");
    Preferences().HighlightWords = true;
    const int32_t three = At(t.F, "three");
    // A drag that stays in one word keeps its exact letters, here two of them. Once it crosses the
    // space, both ends snap outwards: from the second letter of "two" to the third of "three"
    // gives "two three" whole, in either direction.
    struct { const char* name; int32_t from, to; TSelection want; } cases[] = {
        {"inside one word", three + 1, three + 3, {three + 1, three + 3}},
        {"over a space", At(t.F, "two") + 1, three + 2, {At(t.F, "two"), three + 5}},
        {"over a space backwards", three + 2, At(t.F, "two") + 1, {At(t.F, "two"), three + 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fx.Context().Clock().Advance(5000);
        const QPoint from = t.PointOf(c.from);
        const QPoint to = t.PointOf(c.to);
        // Clears the selection of the case before. A press inside it would be treated as a click
        // on the selection and not as the start of a new one.
        t.W.SetCaretMark(1, -1);
        t.Send(QEvent::MouseButtonPress, from);
        t.Send(QEvent::MouseMove, to);
        t.Send(QEvent::MouseButtonRelease, to);
        EXPECT_EQ(Selection(t.W).from, c.want.from);
        EXPECT_EQ(Selection(t.W).to, c.want.to);
    }
}

TEST(TDChildMouse, ClickInsideTheSelection)
{
    TDChildFixture fx;
    QStringList log;
    TSeamsScope scope(log);
    TDChildMouseTestWindow t(fx, ThreeParagraphs());
    const int32_t iota = At(t.F, "iota");
    const QPoint inside = t.PointOf(iota + 2);
    // The preference works the other way round from its name in these cases: 4 turns dragging off
    // and 0 leaves it on.
    struct { const char* name; uint8_t dragAndDrop; QStringList wantLog; } cases[] = {
        {"dragging off: the selection goes", 4, {}},
        {"dragging on: the drag is offered first", 0, {"drag"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        fx.Context().Clock().Advance(5000);
        Preferences().DragAndDrop = c.dragAndDrop;
        t.W.SetCaretMark(iota + 4, iota);
        t.W.PaintPending();
        // Both cases end alike, with the selection gone and the caret at the point clicked. Only
        // the log tells whether a drag was offered in between.
        t.Click(inside);
        EXPECT_EQ(t.W.GetPosMark(), -1);
        EXPECT_EQ(t.W.GetPosCaret(), iota + 2);
        EXPECT_EQ(log, c.wantLog);
    }
}

TEST(TDChildMouse, CtrlClickGoesToTheObject)
{
    TDChildFixture fx;
    QStringList log;
    TSeamsScope scope(log);
    TDChildMouseTestWindow t(fx, ThreeParagraphs());
    // The seams report an object over this range. Its end is the position of the closing brace
    // itself, so the first position after the object is one higher.
    scope.Seams().ObjectN = At(t.F, "{ 1");
    scope.Seams().ObjectM = At(t.F, " }") + 1;
    const QPoint before = t.PointOf(At(t.F, "{ 1"));
    const QPoint after = t.PointOf(At(t.F, " }") + 2);
    // Halfway between the caret places before and after the footnote mark, so the point lies on
    // the mark whatever its width.
    const QPoint onMark((before.x() + after.x()) / 2, before.y());
    t.W.SetCaretMark(1, -1);
    t.Click(onMark, Qt::ControlModifier);
    EXPECT_EQ(log, QStringList({"object click"}));
    // The click goes to the object alone, and the caret stays where it was.
    EXPECT_EQ(t.W.GetPosCaret(), 1);
    EXPECT_EQ(t.W.ObjectClassAt(onMark.x(), onMark.y()), 1);
    EXPECT_EQ(t.W.ObjectClassAt(t.PointOf(3).x(), onMark.y()), 0);
}

TEST(TDChildMouse, DraggingPastTheBottomScrollsOnTheClock)
{
    TDChildFixture fx;
    TDChildMouseTestWindow t(fx, NumberedParagraphs(200), QSize(300, 130));
    TDChild& w = t.W;
    const int32_t h = w.Client()->height();
    auto first = [&] { return w.Zeilen()[1].ActPos; };
    const QByteArray bytes = Bytes(t.F);
    // Counts paragraph breaks, which equals the number of lines only while no paragraph wraps at
    // this window width.
    auto linesBetween = [&](int32_t a, int32_t b) { return int(bytes.mid(a, b - a).count("\r\n")); };
    t.Send(QEvent::MouseButtonPress, QPoint(20, 10));
    // The move scrolls one line at once and starts the timed scrolling; the clock has not moved
    // yet.
    t.Send(QEvent::MouseMove, QPoint(20, h + 3));  // within 5 pixels below
    const int32_t afterFirst = first();
    EXPECT_EQ(linesBetween(1, afterFirst), 1);
    EXPECT_TRUE(w.AutoScrolling());
    // At 240 ms nothing may happen; the 10 ms after it complete the 250 ms and bring the next
    // line. The 1000 ms that follow give 1000 / 250 = 4 lines.
    fx.Context().Clock().Advance(240);
    EXPECT_EQ(first(), afterFirst);
    fx.Context().Clock().Advance(10);
    const int32_t afterSecond = first();
    EXPECT_EQ(linesBetween(afterFirst, afterSecond), 1);  // one line per 250 ms
    fx.Context().Clock().Advance(1000);
    EXPECT_EQ(linesBetween(afterSecond, first()), 4);
    t.Send(QEvent::MouseMove, QPoint(20, h + 8));  // further out: no pause
    const int32_t before = first();
    fx.Context().Clock().Advance(20);
    // A lower bound, because the pace without a pause is only roughly one line a millisecond.
    EXPECT_GE(linesBetween(before, first()), 15);  // about one a millisecond
    t.Send(QEvent::MouseButtonRelease, QPoint(20, h + 8));
    EXPECT_FALSE(w.AutoScrolling());
    const int32_t released = first();
    // A whole second without a new line shows that the release stopped the timer, while the
    // selection made by the drag remains.
    fx.Context().Clock().Advance(1000);
    EXPECT_EQ(first(), released);
    EXPECT_GT(w.GetPosMark(), 0);
}

TEST(TDChildMouse, AutoScrollDelayPacesByTheDistanceFromTheEdge)
{
    TDChildFixture fx;
    TDChildMouseTestWindow t(fx, NumberedParagraphs(20), QSize(300, 130));
    const int32_t h = t.W.Client()->height();
    // The delay depends on the distance from the nearer edge, with the same steps at the top and
    // the bottom. The result 0 occurs both far outside and in the middle, so it cannot tell by
    // itself whether the window should scroll.
    struct { const char* name; int32_t y; int32_t want; } cases[] = {
        {"2 pixels inside the bottom", h - 2, 500},
        {"3 pixels below", h + 3, 250},
        {"8 pixels below", h + 8, 0},
        {"in the middle", h / 2, 0},
        {"2 pixels inside the top", 2, 500},
        {"4 pixels above", -4, 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(t.W.AutoScrollDelay(c.y), c.want);
    }
}

TEST(TDChildMouse, ContextMenu)
{
    TDChildFixture fx;
    QStringList log;
    TSeamsScope scope(log);
    TDChildMouseTestWindow t(fx, ThreeParagraphs());
    scope.Seams().ObjectN = At(t.F, "{ 1");
    scope.Seams().ObjectM = At(t.F, " }") + 1;
    // From the keyboard, with the caret after the footnote mark.
    t.W.SetCaretMark(At(t.F, " }") + 2, -1);
    QPoint caret;
    t.W.GetCaret().GetPos(&caret, nullptr);
    // The point (-1, -1) marks a call from the keyboard, for which the menu opens at the caret
    // instead of at a mouse position.
    EXPECT_TRUE(t.W.FormContextPopup(QPoint(-1, -1)));
    EXPECT_EQ(log, QStringList({QStringLiteral("object menu %1,%2").arg(caret.x()).arg(caret.y())}));
    log.clear();
    t.W.SetCaretMark(At(t.F, "iota"), -1);
    EXPECT_TRUE(t.W.FormContextPopup(QPoint(-1, -1)));
    // Away from the object the window's own menu is asked for, and that is recorded by the host
    // and not in the seams' log.
    EXPECT_EQ(fx.Host().Log.last(), "window menu");
    // A right click outside the selection moves the caret first.
    t.W.SetCaretMark(At(t.F, "iota") + 4, At(t.F, "iota"));
    const QPoint kappa = t.PointOf(At(t.F, "kappa") + 2);
    QContextMenuEvent e(QContextMenuEvent::Mouse, kappa, t.W.Client()->mapToGlobal(kappa));
    // Sent as a real event, so the way from the client widget to the popup code is covered as
    // well.
    QApplication::sendEvent(t.W.Client(), &e);
    EXPECT_EQ(t.W.GetPosCaret(), At(t.F, "kappa") + 2);
    EXPECT_EQ(t.W.GetPosMark(), -1);
}

TEST(TDChildMouse, HoverOverTheSelectionShowsTheArrow)
{
    TDChildFixture fx;
    TDChildMouseTestWindow t(fx, ThreeParagraphs());
    const int32_t iota = At(t.F, "iota");
    const QPoint inside = t.PointOf(iota + 2);
    // Both points are measured before the selection is set, and "kappa" lies outside it.
    const QPoint outside = t.PointOf(At(t.F, "kappa") + 2);
    t.W.SetCaretMark(iota + 4, iota);
    t.W.PaintPending();
    t.Send(QEvent::MouseMove, inside);
    EXPECT_EQ(t.W.Client()->cursor().shape(), Qt::ArrowCursor);
    t.Send(QEvent::MouseMove, outside);
    EXPECT_EQ(t.W.Client()->cursor().shape(), Qt::IBeamCursor);
    // The mark is still the one set above, so the two moves without a press started no drag.
    EXPECT_EQ(t.W.GetPosMark(), iota);  // hovering selects nothing
}

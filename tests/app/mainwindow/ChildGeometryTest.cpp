/*
 * Checks the arithmetic that places and sizes windows, and the text form of the show switches, on
 * plain values without creating a window. All tests but the cascade one run a table of named rows,
 * and SCOPED_TRACE puts the row's name or text into a failure message. Rectangles in braces are x,
 * y, width and height, whereas saved window bounds are passed as left, top, right and bottom.
 */
#include "app/mainwindow/ChildGeometry.h"
#include "app/mainwindow/ShowCommands.h"
#include "core/TPreferences.h"
#include "layout/TLayoutPreferences.h"

#include <array>
#include <gtest/gtest.h>

TEST(ChildGeometry, KeepWithinClampsToTheClientRest)
{
    // The size is kept and the position gives way: 780 + 100 passes 800, so x becomes 800 - 100 =
    // 700. For a width of 900 that would be -100, and the left edge wins with 0.
    const QRect rest(0, 0, 800, 600);
    struct {
        const char* name;
        QRect f, want;
    } cases[] = {
        {"inside stays", {10, 20, 100, 50}, {10, 20, 100, 50}},
        {"beyond bottom right", {780, 590, 100, 50}, {700, 550, 100, 50}},
        {"negative", {-30, -40, 100, 50}, {0, 0, 100, 50}},
        {"larger than the rest: top left", {50, 50, 900, 700}, {0, 0, 900, 700}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeepWithinRect(c.f, rest), c.want);
    }
}

TEST(ChildGeometry, StoredChildPosition)
{
    // The rest is 4 pixels smaller than the client area each way, so 596 x 396 shows which of the
    // two does the cutting. A cut changes the size and leaves the position at 10, 10. No value
    // means that the stored place is unusable and the default applies.
    const QSize client(600, 400), rest(596, 396);
    struct {
        const char* name;
        QRect stored;
        bool cut;
        std::optional<QRect> want;
    } cases[] = {
        {"far left: default", {-10000, 0, 300, 200}, true, std::nullopt},
        {"just inside the far left", {-9999, 0, 300, 200}, true, QRect(-9999, 0, 300, 200)},
        {"narrow: default", {10, 10, 20, 200}, true, std::nullopt},
        {"fits", {10, 10, 300, 200}, true, QRect(10, 10, 300, 200)},
        {"too wide and high: cut", {10, 10, 900, 700}, true, QRect(10, 10, 596, 396)},
        {"maximised main window: not cut", {10, 10, 900, 700}, false, QRect(10, 10, 900, 700)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AccomodatedChildRect(c.stored, client, rest, c.cut), c.want);
    }
}

TEST(ChildGeometry, SavedWindowBoundsFitTheScreen)
{
    // Width and height are the differences of the edges: 1400 - 900 = 500 and 1050 - 700 = 350.
    // The window then moves to 1024 - 500 = 524 and 768 - 350 = 418, so its size is cut just where
    // it exceeds the screen.
    const QRect screen(0, 0, 1024, 768);
    struct {
        const char* name;
        int left, top, right, bottom;
        QRect want;
    } cases[] = {
        {"defaults", 0, 0, 500, 350, {0, 0, 500, 350}},
        {"larger than the screen: cut", -50, -20, 2000, 1500, {0, 0, 1024, 768}},
        {"off to the right: moved on", 900, 700, 1400, 1050, {524, 418, 500, 350}},
        {"negative: moved on", -300, -10, 200, 340, {0, 0, 500, 350}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FitWindowBounds(c.left, c.top, c.right, c.bottom, screen), c.want);
    }
}

// Without a window manager a window asked to be maximised keeps the size
// the user gives it; its placement was stored as the untouched 500 x 350
// and every start opened that small.
TEST(ChildGeometry, OnlyAWindowFillingTheScreenCountsAsMaximised)
{
    const QRect screen(0, 0, 1920, 1080);
    struct {
        const char* name;
        QRect frame;
        bool fills;
    } cases[] = {
        {"the whole screen", {0, 0, 1920, 1080}, true},
        {"less a panel", {0, 28, 1920, 1052}, true},
        {"sized by hand", {10, 10, 1500, 950}, false},
        {"the first start's size", {0, 0, 500, 350}, false},
        {"full width, half height", {0, 0, 1920, 540}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FillsScreen(c.frame, screen), c.fills);
    }
}

// Qt's cascade gave windows of about 100 x 80 pixels.
TEST(ChildGeometry, CascadedWindowsKeepAUsableSizeInsideTheArea)
{
    const QRect area(0, 0, 800, 600);
    // Each window takes three quarters of the area, 600 x 450, leaving 200 pixels across and 150
    // down. Steps of 30 fit down at 0 to 150, so the height limits the run to six places.
    const std::vector<QRect> rects = CascadeRects(12, area, 30);
    ASSERT_EQ(rects.size(), 12u);
    EXPECT_EQ(rects[0], QRect(0, 0, 600, 450));
    EXPECT_EQ(rects[1], QRect(30, 30, 600, 450));
    for (size_t i = 0; i < rects.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(area.contains(rects[i])) << rects[i].x() << "," << rects[i].y();
        EXPECT_EQ(rects[i].size(), QSize(600, 450));
    }
    EXPECT_EQ(rects[6].topLeft(), QPoint(0, 0));  // 150 pixels of room: six places, then the top again
    EXPECT_TRUE(CascadeRects(0, area, 30).empty());
    // A step of 0 has to be handled apart from the count of places, which cannot be found by
    // dividing by it; the windows then share one corner.
    EXPECT_EQ(CascadeRects(3, area, 0)[2], QRect(0, 0, 600, 450));
}

TEST(ShowCommands, TextRoundTripAndLayoutFlags)
{
    struct {
        const char* text;
        bool all, none, html, index, sync, xml;
    } cases[] = {
        {"+", true, false, true, true, true, true},
        {"-", false, true, true, true, true, true},
        {"HT", false, false, false, true, true, false},
        {"+IS", true, false, true, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Letters name what is switched off: "HT" clears Html and Xml, and "+IS" sets All but
        // clears Index and Sync. "-" sets None and leaves the single switches on.
        const TShowCommands s = TShowCommands::FromText(QLatin1String(c.text));
        EXPECT_EQ((std::array{s.All, s.None, s.Html, s.Index, s.Sync, s.Xml}),
                  (std::array{c.all, c.none, c.html, c.index, c.sync, c.xml}));
        EXPECT_EQ(s.ToText(), QLatin1String(c.text));
    }
    TPreferences values;
    TLayoutPreferences preferences(values);
    TShowCommands::FromText(QStringLiteral("HT")).ApplyTo(preferences);
    EXPECT_FALSE(preferences.ShowHtml);
    EXPECT_TRUE(preferences.ShowIndex);
    EXPECT_FALSE(preferences.ShowXml);
}

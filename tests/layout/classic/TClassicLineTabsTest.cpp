/*
 * Checks where tab stops place the text of a line and which gap is recorded for each tab. The
 * tests set stops through TTabFixture and compare character positions with multiples of the fixed
 * character width. Stops and margins are given in tenths of a millimetre, positions in units a
 * thousand times finer, so a stop at 50 stands at 50000.
 */
#include "tests/layout/LineDump.h"

#include "core/format/TTab.h"
#include "layout/PrintLine.h"
#include "layout/fonts/TDesignSchrift.h"
#include "platform/TAppContext.h"
#include "platform/fonts/TFontStore.h"

#include <gtest/gtest.h>

namespace {

// Liberation Mono at 10 pt: every character advances 21170 fine units; the
// line is 21.2 mm wide.
constexpr int32_t ClassicLineTabsTestAdvance = 21175;

struct TTabFixture : TLayoutFixture {
    explicit TTabFixture(const QByteArray& content) : TLayoutFixture(content)
    {
        UseFont("Liberation Mono", 100);
        Para().Right = 212;
    }
    void AddStop(int32_t x, char kind, char16_t fill = 0) { Para().AddTab(TTab{x, kind, fill}); }
    // The x of the n-th character element of the first line.
    int32_t CharX(int32_t n)
    {
        const std::vector<TLaidOutLine> lines = Lines({1, 0, PrintFlags::Position});
        for (const TPrintChar& e : lines.at(0).Elements)
            if (e.Ch > ' ' && n-- == 0)
                return e.X;
        return INT32_MIN;
    }
    TAbcWidths Abc(char32_t c)
    {
        // A copy, so filling in the undefined fields leaves the paragraph font as it is.
        TSchrift s = Para().Schrift;
        s.NoUndefined(DefaultSchrift);
        return TDesignSchrift(TAppContext::Current().Global<TFontStore>(), s).GetABC(c);
    }
};

}  // namespace

TEST(TClassicLine, DefaultStopsFollowThePreference)
{
    // In the third case three characters end a little past 63000. The stop at 50000 is already
    // behind them, so b goes to 100000.
    struct { const char* name; int32_t preference; QByteArray text; int32_t n, x; } cases[] = {
        {"10 mm by default", 100, "a\tb", 1, 100000},
        {"15 mm", 150, "a\tb", 1, 150000},
        {"the next multiple after the x", 50, "aaa\tb", 3, 100000},
        {"second tab to the next multiple", 50, "a\tb\tc", 2, 100000},
        {"zero falls back to 10 mm", 0, "a\tb", 1, 100000},
        {"negative falls back to 10 mm", -70, "a\tb", 1, 100000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTabFixture f(c.text);
        f.Prefs().TabStops = c.preference;
        EXPECT_EQ(f.CharX(c.n), c.x);
    }
}

TEST(TClassicLine, ParagraphStopsAndTheirKinds)
{
    // The last case shows the limit of centring: half of six characters is wider than the 50000 up
    // to the stop, so the text starts directly after the a instead of running over it.
    struct { const char* name; std::vector<TTab> stops; QByteArray text; int32_t n, x; } cases[] = {
        {"left stop", {{50, 'L', 0}}, "a\tb", 1, 50000},
        {"stop left of the x is passed", {{10, 'L', 0}}, "aaa\tb", 3, 100000},
        {"vertical bar never catches a tab", {{50, 'V', 0}}, "a\tb", 1, 100000},
        {"removed stop never catches a tab", {{50, 'X', 0}}, "a\tb", 1, 100000},
        {"beyond the last stop: next multiple", {{50, 'L', 0}}, "a\tb\tc", 2, 100000},
        {"centre stop centres the text on it", {{100, 'C', 0}}, "a\tbbbb", 1, 100000 - 2 * ClassicLineTabsTestAdvance},
        {"centre stop left of the text's middle", {{50, 'C', 0}}, "a\tbbbbbb", 1, ClassicLineTabsTestAdvance},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTabFixture f(c.text);
        for (const TTab& t : c.stops)
            f.AddStop(t.X, t.T, t.Fill);
        EXPECT_EQ(f.CharX(c.n), c.x);
    }
}

TEST(TClassicLine, RightStopEndsTheBlackBoxOfTheTextOnIt)
{
    for (int32_t stop : {150, 300}) {  // inside and beyond the right margin
        SCOPED_TRACE(stop);
        TTabFixture f("a\tbb");
        f.AddStop(stop, 'R');
        const TAbcWidths b = f.Abc('b');
        // The ink of the last b ends on the stop, so its right bearing may stand beyond it.
        EXPECT_EQ(f.CharX(2) + b.A + b.B, stop * 1000);
        EXPECT_EQ(f.CharX(1) + ClassicLineTabsTestAdvance, f.CharX(2));
    }
}

TEST(TClassicLine, RightStopPassedByItsTextLeavesItInPlace)
{
    // Seven characters cannot end at 50000 without covering the a, yet the whole text still fits
    // the line, so no line break interferes.
    TTabFixture f("a\tbbbbbbb");
    f.AddStop(50, 'R');
    EXPECT_EQ(f.CharX(1), ClassicLineTabsTestAdvance);  // straight after the tab
    const std::vector<TLaidOutLine> lines = f.Lines({1, 0, PrintFlags::Position});
    ASSERT_EQ(lines[0].Tabs.size(), 1u);
    EXPECT_EQ(lines[0].Tabs[0].R, lines[0].Tabs[0].L);  // an empty gap
}

TEST(TClassicLine, CentredTextThatWouldPassTheMarginEndsAtIt)
{
    TTabFixture f("a\tbbbbbbbb");
    f.AddStop(200, 'C');
    // Eight characters from the tab at one character do not fit around 20 mm
    // in 21.2 mm: the line counts as full and its text ends at the margin.
    EXPECT_EQ(f.CharX(8) + ClassicLineTabsTestAdvance, 212000);
    EXPECT_EQ(f.LineTexts({}).size(), 1);
}

TEST(TClassicLine, FillOneClosesTheGapByWideningTheTextBefore)
{
    TTabFixture f("aa bb\tcc");
    f.AddStop(150, 'L', 1);
    // Five characters stand before the tab, the space among them. CharX does not count that space,
    // which makes the first b number 2 although three advances lie before it.
    const int32_t gap = 150000 - 5 * ClassicLineTabsTestAdvance;
    EXPECT_EQ(f.CharX(2), 3 * ClassicLineTabsTestAdvance + gap - f.Abc('a').A);  // "bb" moves by the gap
    EXPECT_EQ(f.CharX(4), 150000);
    const std::vector<TLaidOutLine> lines = f.Lines({1, 0, PrintFlags::Position});
    ASSERT_EQ(lines[0].Tabs.size(), 1u);
    EXPECT_EQ(lines[0].Tabs[0].L, lines[0].Tabs[0].R);  // nothing left to fill

    // The same text and stop with a dot as fill: the words stay together, and the gap runs from
    // the end of "bb" to the stop.
    TTabFixture plain("aa bb\tcc");
    plain.AddStop(150, 'L', '.');
    const std::vector<TLaidOutLine> dotted = plain.Lines({1, 0, PrintFlags::Position});
    ASSERT_EQ(dotted[0].Tabs.size(), 1u);
    EXPECT_EQ(dotted[0].Tabs[0].L, 5 * ClassicLineTabsTestAdvance);
    EXPECT_EQ(dotted[0].Tabs[0].R, 150000);
}

TEST(TClassicLine, TabInARightToLeftFontIsOnlyABreak)
{
    TTabFixture f("aaaa\tbbbbbbbb");
    f.Para().Schrift.SetFontStyle(TSchrift::fsRTL, true);
    // The twelve letters are too wide for one line, and the tab is the place where it breaks. The
    // bar marks the end of the paragraph in the dumped text.
    EXPECT_EQ(f.LineTexts({}), QStringList({"aaaa\t", "bbbbbbbb|"}));
}

TEST(TClassicLine, DamagedStopsStayWithinBounds)
{
    // Multiplied by 1000 for the finer unit, none of these values fits in 32 bits.
    for (int32_t x : {INT32_MAX, INT32_MIN + 1, 0x7FFFFFF0}) {
        SCOPED_TRACE(x);
        TTabFixture f("a\tb\tc");
        f.AddStop(x, 'L');
        f.AddStop(x, 'R');
        f.AddStop(x, 'C');
        const QStringList lines = f.LineTexts({1, 0, PrintFlags::Position});
        // The lines are joined because only the text matters here: nothing may be lost or
        // repeated, wherever the lines break.
        EXPECT_EQ(lines.join(""), "a\tb\tc|");
    }
}

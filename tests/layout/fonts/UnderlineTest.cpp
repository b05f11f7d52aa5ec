/*
 * Checks the lines, frames, fills and characters drawn around text: underlines by kind number,
 * marks for capitals and spacing, tab fill, break lines and page numbers. The tests draw into a
 * TRecordingDC and compare the recorded items in logical units, where y grows downwards and Y is
 * the baseline. Dotted lines and tab fills are tied to a fixed grid rather than to their own
 * start, so pieces drawn separately line up.
 */
#include "tests/layout/LineDump.h"

#include "core/format/TAbsatzTeil.h"
#include "core/format/TSchrift.h"
#include "layout/LineMarks.h"
#include "layout/fonts/Underline.h"
#include "layout/TPageBreakRecords.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/TAppContext.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TGlobalDrawObjects.h"
#include "platform/draw/TRecordingTarget.h"
#include "platform/fonts/TFontStore.h"
#include "support/TTestContext.h"

#include <gtest/gtest.h>
#include <numeric>
#include <set>

namespace {

// A device in logical units of 1/100 mm with a recording target.
struct TRecordingDC {
    TTestContext Test;
    TRecordingTarget Target{600, 600};
    TDeviceContext DC{Target, Test.Context().Global<TFontStore>()};

    TRecordingDC()
    {
        qputenv("FONTCONFIG_FILE", QByteArray(TEST_DATA_DIR) + "/fonts/fonts.conf");
        // One inch is 2540 units and 600 dots, so a window of 32766 units needs a viewport of
        // 32766 × 600 / 2540 = 7740 dots. Without the added 0.5 the cast would cut a
        // floating-point result just below 7740 to 7739.
        DC.SetMapMode(TMappingMode::Isotropic);
        DC.SetWindowExt(32766, 32766);
        DC.SetViewportExt(int32_t(600 * 32766 / 25.4 / 100 + 0.5), int32_t(600 * 32766 / 25.4 / 100 + 0.5));
    }
    // Copies the recorded lines in drawing order and passes over other items, so the result stays
    // valid after the target is cleared. Fills and Texts work the same way.
    std::vector<TLines> Lines() const
    {
        std::vector<TLines> out;
        for (const auto& item : Target.Items())
            if (const auto* l = std::get_if<TLines>(&item))
                out.push_back(*l);
        return out;
    }
    std::vector<TFill> Fills() const
    {
        std::vector<TFill> out;
        for (const auto& item : Target.Items())
            if (const auto* f = std::get_if<TFill>(&item))
                out.push_back(*f);
        return out;
    }
    std::vector<TTextRun> Texts() const
    {
        std::vector<TTextRun> out;
        for (const auto& item : Target.Items())
            if (const auto* t = std::get_if<TTextRun>(&item))
                out.push_back(*t);
        return out;
    }
};

constexpr int32_t Y = 5000;  // the baseline
constexpr int32_t X1 = 1000, X2 = 1400, Size = 400;

// The segments of a patterned line: "x1-x2" each.
std::vector<std::pair<int32_t, int32_t>> Segments(const std::vector<TLines>& lines)
{
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const TLines& l : lines)
        out.emplace_back(l.Logical.front().x(), l.Logical.back().x());
    return out;
}

}  // namespace

TEST(DrawUnderline, EveryKind)
{
    // From 3 to 12 the kinds go in pairs that share a pattern, drawn with a pen of 20 and then of
    // 40. Kind 1 is a double line with a thinner pen, and 22 comes out like kind 0. At Size 400
    // the usual drop of 40 is a tenth of the size.
    struct {
        int32_t kind;
        int32_t width;           // pen width of every line
        std::set<int32_t> ys;    // the heights drawn at
        std::set<int32_t> segments;  // lengths of a pattern's whole segments, none when solid
        int32_t gap;
    } cases[] = {
        {0, 20, {Y + 40}, {}, 0},
        {1, 13, {Y + 64, Y + 28}, {}, 0},
        {2, 40, {Y + 40}, {}, 0},
        {3, 20, {Y + 40}, {50}, 50},
        {4, 40, {Y + 40}, {50}, 50},
        {5, 20, {Y + 40}, {200}, 100},
        {6, 40, {Y + 40}, {200}, 100},
        {7, 20, {Y + 40}, {400}, 200},
        {8, 40, {Y + 40}, {400}, 200},
        {9, 20, {Y + 40}, {200, 66}, 80},
        {10, 40, {Y + 40}, {200, 66}, 80},
        {11, 20, {Y + 40}, {133, 66}, 66},
        {12, 40, {Y + 40}, {133, 66}, 66},
        {16, 20, {Y + 80}, {}, 0},
        {22, 20, {Y + 40}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Long enough for a pattern to show whole segments between its
        // clipped ends.
        const int32_t x2 = 4000;
        // The longest pattern repeats every 400 + 200 = 600 units, so the 3000 from X1 to x2 hold
        // five periods.
        TRecordingDC d;
        DrawUnderline(d.DC, X1, x2, Y, 0, Size, c.kind, 0x0000FF);
        const std::vector<TLines> lines = d.Lines();
        ASSERT_FALSE(lines.empty());
        std::set<int32_t> ys;
        for (const TLines& l : lines) {
            EXPECT_EQ(l.Pen.Width, c.width);
            EXPECT_EQ(l.Pen.Color, 0x0000FFu);
            EXPECT_EQ(l.Pen.Kind, TPenKind::Solid);
            EXPECT_GE(l.Logical.front().x(), X1);
            EXPECT_LE(l.Logical.back().x(), x2);
            ys.insert(l.Logical.front().y());
        }
        EXPECT_EQ(ys, c.ys);
        if (c.segments.empty()) {
            EXPECT_EQ(lines.front().Logical.front().x(), X1);
            EXPECT_EQ(lines.back().Logical.back().x(), x2);
            continue;
        }
        // Whole segments and the gaps between them, away from the clipped ends.
        const auto seg = Segments(lines);
        ASSERT_GE(seg.size(), 4u);
        // The first and last segments may be cut at X1 and x2, so only those between are measured.
        // Collecting the lengths in a set ignores the order of long and short dashes, but a stray
        // length still fails.
        std::set<int32_t> lengths;
        for (size_t i = 1; i + 1 < seg.size(); ++i) {
            lengths.insert(seg[i].second - seg[i].first);
            EXPECT_EQ(seg[i + 1].first - seg[i].second, c.gap) << i;
        }
        EXPECT_EQ(lengths, c.segments);
    }
}

TEST(DrawUnderline, WavesAndCosmeticKinds)
{
    struct { int32_t kind; int32_t width; TPenKind pen; int32_t lines; int32_t top, bottom; } cases[] = {
        {13, 400 / 60, TPenKind::Solid, 1, Y + 24, Y + 72},
        {14, 40, TPenKind::Solid, 1, Y + 24, Y + 72},
        {15, 400 / 60, TPenKind::Solid, 2, Y + 24, Y + 72},
        {17, 0, TPenKind::Dot, 1, Y + 40, Y + 40},
        {18, 0, TPenKind::Dash, 1, Y + 40, Y + 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        TRecordingDC d;
        // The ends are passed in reverse, yet the checks expect lines running from X1 to X2, so
        // the drawing has to put them in order.
        DrawUnderline(d.DC, X2, X1, Y, 0, Size, c.kind, 0);
        const std::vector<TLines> lines = d.Lines();
        ASSERT_EQ(int32_t(lines.size()), c.lines);
        // Gathers the extent over all lines, since kind 15 draws two waves. Kinds 17 and 18 are
        // straight, so for them both limits are the same height, 40 below the baseline.
        int32_t top = INT32_MAX, bottom = INT32_MIN;
        for (const TLines& l : lines) {
            EXPECT_EQ(l.Pen.Width, c.width);
            EXPECT_EQ(l.Pen.Kind, c.pen);
            EXPECT_EQ(l.Logical.front().x(), X1);
            EXPECT_EQ(l.Logical.back().x(), X2);
            for (const QPoint p : l.Logical)
                top = std::min(top, p.y()), bottom = std::max(bottom, p.y());
        }
        EXPECT_GE(top, c.top);
        EXPECT_LE(bottom, c.bottom);
    }
}

TEST(DrawUnderline, WaveStepsAndClippedStart)
{
    TRecordingDC d;
    DrawUnderline(d.DC, 1010, 1400, Y, 0, Size, 13, 0);
    const std::vector<QPoint> points = d.Lines().at(0).Logical;
    ASSERT_GE(points.size(), 4u);
    // Inner points lie on the grid of steps s/9 from two periods of 2s
    // before the period of x1.
    const int32_t step = 400 / 9, start = 800 * (1010 / 800 - 2);
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        EXPECT_EQ((points[i].x() - start) % step, 0) << i;
        EXPECT_TRUE(points[i].y() == Y + 24 || points[i].y() == Y + 72) << i;
    }
    // The clipped start lies on the segment through its neighbours.
    const QPoint a(points[1].x() - step, points[1].y() == Y + 24 ? Y + 72 : Y + 24), b = points[1];
    // The cut segment would have begun at 1048 - 44 = 1004, so t is 6 / 44 and the start has
    // covered about 6.5 of the 48 units between the two heights.
    const double t = double(1010 - a.x()) / step;
    EXPECT_EQ(points[0], QPoint(1010, int32_t(std::nearbyint(a.y() + t * (b.y() - a.y())))));
}

TEST(DrawUnderline, DottedLinesShareTheirColumns)
{
    TRecordingDC a, b;
    // The starts differ by 37, which is no multiple of the period of 100, so a pattern counted
    // from its own start would be shifted. Segments starting at 1037 or before are left out, since
    // the first one may be cut there.
    DrawUnderline(a.DC, 1000, 2000, Y, 0, Size, 3, 0);
    DrawUnderline(b.DC, 1037, 2000, Y, 0, Size, 3, 0);
    std::set<int32_t> starts;
    for (const auto& s : Segments(a.Lines()))
        if (s.first > 1037)
            starts.insert(s.first);
    for (const auto& s : Segments(b.Lines())) {
        if (s.first > 1037) {
            EXPECT_TRUE(starts.count(s.first)) << s.first;
        }
    }
}

TEST(DrawUnderline, FrameKinds)
{
    struct { int32_t kind; bool frame; bool fill; } cases[] = {{19, true, false}, {20, true, true}, {21, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        TRecordingDC d;
        DrawUnderline(d.DC, X1, X2, Y, 0, Size, c.kind, 0);
        const QRect want(QPoint(X1 - 20, Y - 280), QPoint(X2 + 20, Y + 80));
        const std::vector<TFill> fills = d.Fills();
        EXPECT_EQ(fills.size(), c.fill ? 1u : 0u);
        if (c.fill) {
            // A QRect built from two corners counts both, so width() is 441 for the span from 980
            // to 1420. The fill itself is 440 by 360, hence the two subtractions.
            EXPECT_EQ(fills[0].Logical, QRect(want.topLeft(), QSize(want.width() - 1, want.height() - 1)));
            EXPECT_EQ(fills[0].Color, 0xC0C0C0u);
        }
        const std::vector<TLines> lines = d.Lines();
        ASSERT_EQ(lines.size(), c.frame ? 1u : 0u);
        if (c.frame) {
            EXPECT_EQ(lines[0].Logical.front(), want.topLeft());
            EXPECT_EQ(lines[0].Logical[2], QPoint(X2 + 20, Y + 80));
            EXPECT_EQ(lines[0].Pen.Width, 20);
        }
    }
}

TEST(DrawUnderline, SizeZeroAndTinySizesStillFinish)
{
    // Steps taken from the size by integer division can become 0 here, as 7 / 9 does for a wave,
    // and a loop advancing by 0 would never end. There is no assertion; a hang is the failure.
    for (int32_t size : {0, 1, 7}) {
        for (int32_t kind = 0; kind <= 21; ++kind) {
            TRecordingDC d;
            DrawUnderline(d.DC, X1, X2, Y, 0, size, kind, 0);  // must return
        }
    }
}

TEST(DrawUnderline, NegativeKindDrawsNothingAndPensComeBack)
{
    TRecordingDC d;
    const TPen pen{TPenKind::Dash, 7, 0x123456};
    d.DC.SelectPen(pen);
    DrawUnderline(d.DC, X1, X2, Y, 0, Size, -1, 0);
    EXPECT_TRUE(d.Target.Items().empty());
    // Kind 20 draws its frame with a pen of width 20, so finding the dashed pen of width 7
    // afterwards shows that it was put back.
    DrawUnderline(d.DC, X1, X2, Y, 0, Size, 20, 0);
    EXPECT_EQ(d.DC.Pen(), pen);
}

TEST(DrawUnderline, CapsAndSpacingMarks)
{
    TRecordingDC caps, spacing;
    // The marks lie 56 and 68 below the baseline, both lower than a plain underline at 40, so the
    // three stay apart on the same text.
    DrawCapsMark(caps.DC, X1, X2, Y, Size);
    DrawSpacingMark(spacing.DC, X1, X2, Y, Size);
    EXPECT_EQ(caps.Lines().at(0).Pen.Color, MakeColorRef(255, 0, 0));
    EXPECT_EQ(caps.Lines().at(0).Logical.front().y(), Y + 16 + 40);
    EXPECT_EQ(spacing.Lines().at(0).Pen.Color, MakeColorRef(0, 255, 0));
    EXPECT_EQ(spacing.Lines().at(0).Logical.front().y(), Y + 28 + 40);
}

TEST(LineMarks, TabFillSharesOneGrid)
{
    TSchrift s = DefaultSchrift;
    TRecordingDC a, b, empty;
    DrawTabFill(a.DC, s, 1000, 5000, Y, u'.', 2);
    DrawTabFill(b.DC, s, 1234, 5000, Y, u'.', 2);
    DrawTabFill(empty.DC, s, 1000, 5000, Y, 0, 2);
    EXPECT_TRUE(empty.Target.Items().empty());
    const std::vector<TTextRun> ra = a.Texts(), rb = b.Texts();
    ASSERT_GE(ra.size(), 3u);
    // Positions are multiples of step counted from 0, not from the tab's start. With a step of 35
    // the first after 1000 is 1015, and the last is 4935, the highest multiple not above 5000 - 35
    // = 4965. The fill from 1234 has to use the same columns.
    const int32_t step = ra[1].Origin.x() - ra[0].Origin.x();
    EXPECT_GE(step, 35);  // at least 1 pt
    EXPECT_GT(ra.front().Origin.x(), 1000);
    EXPECT_EQ(ra.front().Origin.x() % step, 0);
    EXPECT_LE(ra.back().Origin.x(), 5000 - step);
    EXPECT_GT(ra.back().Origin.x() + step, 5000 - step);
    for (const TTextRun& r : rb)
        EXPECT_EQ(r.Origin.x() % step, 0);
    EXPECT_FALSE(ra.front().Opaque);
}

TEST(LineMarks, TabFillStepIsAtLeastOnePoint)
{
    TSchrift s = DefaultSchrift;
    s.Size = 5;  // half a point: the fill character is far narrower than a point
    TRecordingDC d;
    DrawTabFill(d.DC, s, 0, 1000, Y, u'.', 2);
    const std::vector<TTextRun> runs = d.Texts();
    ASSERT_GE(runs.size(), 2u);
    EXPECT_EQ(runs[1].Origin.x() - runs[0].Origin.x(), 35);
}

TEST(LineMarks, BreakMarksAndBarTab)
{
    TAbsatzTeil page;
    page.Seitenumbruch = 1;
    TAbsatzTeil column;
    column.SpaltenUmbruch = 1;
    // The section row reuses the column piece but passes false as the fourth argument, and expects
    // the dashed section line alone, without one for the column break.
    struct { const char* name; const TAbsatzTeil* teil; bool section; TPenKind kind; int32_t y; } cases[] = {
        {"page break", &page, false, TPenKind::DashDotDot, Y + 100},
        {"column break", &column, false, TPenKind::DashDot, Y + 100},
        {"section", &column, true, TPenKind::Dash, Y + 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRecordingDC d;
        DrawBreakMarks(d.DC, c.section, *c.teil, !c.section, 100, 900, Y);
        const std::vector<TLines> lines = d.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].Pen.Kind, c.kind);
        EXPECT_EQ(lines[0].Pen.Color, TGlobalDrawObjects::Grey);
        EXPECT_EQ(lines[0].Logical, (std::vector<QPoint>{QPoint(100, c.y), QPoint(900, c.y)}));
    }
    TRecordingDC d;
    DrawVLine(d.DC, 300, 100, 500);
    ASSERT_EQ(d.Lines().size(), 1u);
    EXPECT_EQ(d.Lines()[0].Logical, (std::vector<QPoint>{QPoint(300, 100), QPoint(300, 500)}));
    EXPECT_EQ(d.Lines()[0].Pen.Color, 0u);
}

namespace {

// Count includes the unused slot 0, so a single page end gives 2. EndPos reads through at, which
// throws on a bad index instead of reading past the end.
class TFakePages : public TPageBreakRecords {
public:
    std::vector<int32_t> Ends;  // index 0 unused
    int32_t Count() const override { return int32_t(Ends.size()); }
    int32_t EndPos(int32_t i) const override { return Ends.at(size_t(i)); }
    QString FormattedPageNumber(int32_t i) const override { return QString::number(i); }
};

}  // namespace

TEST(LineMarks, MadeUpPageMark)
{
    TRecordingDC d;
    qputenv("FONTCONFIG_FILE", QByteArray(TEST_DATA_DIR) + "/fonts/fonts.conf");
    auto part = TTxtFile::CreateVirtual(nullptr, "abcdefghijklmnopqrst");
    TFakePages pages;
    pages.Ends = {0, 9};  // page 1 ends at 9: page 2 starts at 10
    // DrawMadeUpPageMark is handed neither the pages nor the preferences, so both are set in the
    // context here. The lambda returns a pointer to the local pages, which must live as long as
    // the drawing calls.
    d.Test.Context().Global<TPageBreakSource>().Lookup = [&](TDCFile&) { return &pages; };
    TLayoutPreferences& prefs = d.Test.Context().Global<TLayoutPreferences>();
    struct { const char* name; bool on; int32_t pos; size_t lines; } cases[] = {
        {"page starts on the line", true, 10, 1},
        {"preference off", false, 10, 0},
        {"another line", true, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One recorder serves all rows, so what the previous row drew has to go first.
        d.Target.Clear();
        prefs.MadeUpPageNumbers = c.on;
        DrawMadeUpPageMark(d.DC, *part, c.pos, 500, 900, Y);
        EXPECT_EQ(d.Lines().size(), c.lines);
        if (c.lines == 0)
            continue;
        EXPECT_EQ(d.Lines()[0].Pen.Kind, TPenKind::Dot);
        // The origin is the left edge of the number, so its advances are added to find the right
        // edge: 500 - 50 = 450.
        const std::vector<TTextRun> texts = d.Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].Text, "2");
        // Right-aligned 0.5 mm left of x1.
        EXPECT_EQ(texts[0].Origin.x() + std::accumulate(texts[0].Advances.begin(), texts[0].Advances.end(), 0),
                  450);
    }
}

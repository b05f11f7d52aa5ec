/*
 * Checks what a device context measures, what it sends to its target and what state it keeps. Most
 * tests set the 1/100 mm mapping, select a font, draw into a recording target, and then read the
 * recorded items or the context's own attributes. Text results are in logical units, while glyph
 * positions and the clip are in device pixels. Expected advances come from an independent reading
 * of the font file through Python, where that is installed.
 */
#include "DrawTestSupport.h"
#include "platform/draw/TRecordingTarget.h"
#include "platform/fonts/TFontStore.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>
#include <numeric>

namespace {

class TDeviceContextTest : public ::testing::Test {
protected:
    void SetUp() override { PrepareDrawTests(); }
    TFontStore FFonts;
};

// Tries the system interpreter first and then the one on the path, and returns the first that can
// import fontTools. An empty string means that none can, and the caller then skips its test.
QString PythonWithFontTools()
{
    for (const QString& python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess process;
        process.start(python, {"-c", "import fontTools"});
        // Waiting fails if the program could not start, so a missing interpreter falls through to
        // the next candidate just as a failed import does.
        if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0)
            return python;
    }
    return {};
}

// Runs the helper script on a font file and parses the JSON it prints. If the run fails or prints
// something else, the object is empty and the numbers read from it are 0.
QJsonObject FontFacts(const QString& python, const QString& file, const QString& text)
{
    QStringList arguments{TestData("fonts/font_facts.py"), file};
    // The characters go over as decimal UTF-16 units, and the caller looks the glyphs up under the
    // same decimal strings.
    for (const QChar c : text)
        arguments << QString::number(c.unicode());
    QProcess process;
    process.start(python, arguments);
    process.waitForFinished(60000);
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

// Round(v × n / d), halves to even, the rounding text measuring promises.
int32_t ScaleHalfEven(int64_t v, int64_t n, int64_t d)
{
    // Division truncates toward zero, so a negative remainder is moved up by d and the quotient
    // down by one, which makes q the floor. Then -5/2 gives q = -3 and r = 1, a tie with q odd, so
    // the result is -2; 5/2 gives q = 2, a tie with q even, and stays 2.
    int64_t q = v * n / d, r = v * n % d;
    if (r < 0) {
        r += d;
        --q;
    }
    return int32_t(2 * r > d || (2 * r == d && (q & 1)) ? q + 1 : q);
}

}  // namespace

// fontTools gives the advances and winAscent; the extent is the sum of the
// advances each scaled to the logical em and rounded, plus the extra.
TEST_F(TDeviceContextTest, TextExtentAndMetricsFollowDesignAdvances)
{
    const QString python = PythonWithFontTools();
    if (python.isEmpty())
        GTEST_SKIP() << "python3 with fontTools not installed";
    TRecordingTarget target(600, 600);
    TDeviceContext dc(target, FFonts);
    SetUpHundredthsOfMm(dc);
    // The text has pairs that kerning or a ligature would change, such as AV and fi. The expected
    // sum takes plain advances, so measuring must apply neither.
    const QString text = QStringLiteral("Wavy fijord, AVA.");
    for (const int32_t height : {-423, -353, -1000, -37}) {
        SCOPED_TRACE(height);
        dc.SelectFont(Font("Times New Roman", height));
        const QJsonObject facts = FontFacts(python, dc.FontFace().File(), text);
        // The height is negative and its size is the em in logical units, so an advance of v
        // design units becomes v × -height / upem.
        const int64_t upem = facts.value("unitsPerEm").toInt();
        int32_t want = 0;
        for (const QChar c : text)
            want += ScaleHalfEven(facts["glyphs"][QString::number(c.unicode())][0].toInt(), -height, upem);
        EXPECT_EQ(dc.TextExtent(text), want);
        dc.SetTextCharacterExtra(7);
        // The extra counts for each character, the last one included: 17 characters add 119.
        EXPECT_EQ(dc.TextExtent(text), want + 7 * text.size());
        // The extra stays set in the context, so without this the next height would be measured
        // with it.
        dc.SetTextCharacterExtra(0);
        EXPECT_EQ(dc.TextMetrics().Ascent, ScaleHalfEven(facts.value("winAscent").toInt(), -height, upem));
    }
}

TEST_F(TDeviceContextTest, AlignmentPlacesTextAndMovesCurrentPosition)
{
    TRecordingTarget target;
    TDeviceContext dc(target, FFonts);
    SetUpHundredthsOfMm(dc);
    dc.SelectFont(Font("Arial", -423));
    // Width and metrics are measured up front, so the expected origins follow from whatever font
    // file was resolved.
    const int32_t w = dc.TextExtent("Hello");
    const TTextMetrics m = dc.TextMetrics();
    using D = TDeviceContext;
    // With the update flag the point passed to TextOut is ignored and the current position (500,
    // 700) is used. Left-aligned text then moves it right by the width, right-aligned text moves
    // it left, and centred text leaves it. Without the flag the point (1000, 2000) counts, and the
    // baseline lies an ascent below a top or a descent above a bottom.
    struct {
        const char* name;
        uint32_t align;
        QPoint origin;   // where the run's baseline starts
        int32_t cpAfter; // current position x after it
    } cases[] = {
        {"baseline, update", D::AlignBaseline | D::AlignUpdateCP, {500, 700}, 500 + w},
        {"right, update", D::AlignBaseline | D::AlignRight | D::AlignUpdateCP, {500 - w, 700}, 500 - w},
        {"centre, update", D::AlignBaseline | D::AlignCenter | D::AlignUpdateCP, {500 - w / 2, 700}, 500},
        {"top, fixed point", D::AlignTop, {1000, 2000 + m.Ascent}, 500},
        {"bottom, fixed point", D::AlignBottom | D::AlignRight, {1000 - w, 2000 - m.Descent}, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        target.Clear();
        // Reset for each case, because the update cases move the current position.
        dc.MoveTo(500, 700);
        dc.SetTextAlign(c.align);
        dc.TextOut(1000, 2000, "Hello");
        ASSERT_EQ(target.Items().size(), 1u);
        const auto& run = std::get<TTextRun>(target.Items()[0]);
        EXPECT_EQ(run.Origin, c.origin);
        EXPECT_EQ(dc.CurrentPosition(), QPoint(c.cpAfter, 700));
    }
}

TEST_F(TDeviceContextTest, RecordsPrimitivesInLogicalUnits)
{
    TRecordingTarget target(96, 96);
    TDeviceContext dc(target, FFonts);
    SetUpHundredthsOfMm(dc);
    dc.SetBkMode(TDeviceContext::TBkMode::Transparent);
    dc.SetTextAlign(TDeviceContext::AlignBaseline | TDeviceContext::AlignUpdateCP);
    dc.SelectFont(Font("Courier New", -500, 700));
    dc.SetTextColor(MakeColorRef(0x12, 0x34, 0x56));
    dc.MoveTo(100, 1000);
    // The point (0, 0) is ignored because of the update flag, so the run is logged at the current
    // position (100, 1000).
    dc.TextOut(0, 0, "ab");
    dc.FillRect(0, 0, 300, 200, TBrush{false, MakeColorRef(255, 255, 255)});
    dc.FillRect(0, 0, 300, 200, TBrush{true, 0});  // null brush: nothing
    dc.SelectPen(TPen{TPenKind::DashDotDot, 0, MakeColorRef(128, 128, 128)});
    dc.MoveTo(10, 20);
    dc.LineTo(400, 20);
    dc.IntersectClipRect(0, 0, 1000, 500);
    dc.SetBkMode(TDeviceContext::TBkMode::Opaque);
    dc.SetBkColor(MakeColorRef(255, 255, 0));
    // The update flag is still set and LineTo left the position at (400, 20), so the glyphs go
    // there and not to (50, 60). The given advances, 250 and 260, are used as they are.
    dc.GlyphOut(50, 60, {36, 37}, {250, 260});
    dc.RemoveClip();
    // 0.6 em each for the monospaced twin: 1229/2048 × 500 = 300.04
    const QStringList want = {
        "text \"ab\" font=\"Courier New h-500 w700 cs1\" color=#123456 at 100,1000 w=600",
        "fill 0,0-300,200 #FFFFFF",
        "lines dashdotdot w0 #808080 10,20 400,20",
        "clip intersect 0,0-1000,500",
        "glyphs 36,37 font=\"Courier New h-500 w700 cs1\" color=#123456 at 400,20 dx=250,260 opaque #FFFF00",
        "clip none",
    };
    EXPECT_EQ(target.Log().join('\n'), want.join('\n'));
    EXPECT_EQ(dc.CurrentPosition(), QPoint(400 + 510, 20));  // the glyphs went at the current position
}

TEST_F(TDeviceContextTest, RestoreBringsBackEveryAttribute)
{
    TRecordingTarget target(600, 600);
    TDeviceContext dc(target, FFonts);
    SetUpHundredthsOfMm(dc);
    dc.SetTextColor(1);
    dc.SelectFont(Font("Arial", -300));
    dc.IntersectClipRect(0, 0, 100, 100);
    // SaveDC returns the new depth of the stack, counted from 1, and that number can be handed to
    // RestoreDC later.
    EXPECT_EQ(dc.SaveDC(), 1);
    dc.SetTextColor(2);
    dc.SetWindowOrg(50, 50);
    EXPECT_EQ(dc.SaveDC(), 2);
    dc.SetTextColor(3);
    dc.SelectFont(Font("Cambria", -900));
    dc.SelectPen(TPen{TPenKind::Dot, 10, 5});
    dc.IntersectClipRect(0, 0, 50, 50);
    dc.MoveTo(9, 9);

    // Two states are saved, so 3 and -3 reach past the stack and 0 names no state. A refused
    // restore must leave the attributes alone, as the colour shows.
    EXPECT_FALSE(dc.RestoreDC(3));
    EXPECT_FALSE(dc.RestoreDC(-3));
    EXPECT_FALSE(dc.RestoreDC(0));
    EXPECT_EQ(dc.TextColor(), 3u);

    target.Clear();
    // A negative number counts back from the latest save, so this returns to the state of the
    // second one: colour 2 and the moved window origin, but still the font chosen before the
    // first.
    EXPECT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.TextColor(), 2u);
    EXPECT_EQ(dc.Font(), Font("Arial", -300));
    // No pen had been selected and no position set before that save, so both come back as their
    // defaults.
    EXPECT_EQ(dc.Pen(), TPen{});
    EXPECT_EQ(dc.CurrentPosition(), QPoint(0, 0));
    EXPECT_EQ(dc.Mapping().WindowOrg(), QPoint(50, 50));
    // The clip is the one attribute whose return is sent to the target; the others take effect
    // with the next drawing.
    EXPECT_EQ(target.Log(), QStringList{"clip restore"});
    // The restore removed the state it used, so the next save gets number 2 again.
    EXPECT_EQ(dc.SaveDC(), 2);
    // A positive number names a level directly. Level 1 goes together with the one above it, which
    // leaves nothing for the restore at the end.
    EXPECT_TRUE(dc.RestoreDC(1));  // drops both saves
    EXPECT_EQ(dc.TextColor(), 1u);
    EXPECT_EQ(dc.Mapping().WindowOrg(), QPoint(0, 0));
    EXPECT_FALSE(dc.RestoreDC(-1));
}

// Measuring is done in logical units from design metrics: a screen and a
// printer set up alike measure alike; only device positions scale.
TEST_F(TDeviceContextTest, MeasuringIsTheSameOnEveryDevice)
{
    TRecordingTarget screen(96, 96), printer(600, 600);
    TDeviceContext onScreen(screen, FFonts), onPrinter(printer, FFonts);
    for (TDeviceContext* dc : {&onScreen, &onPrinter}) {
        SetUpHundredthsOfMm(*dc);
        dc->SelectFont(Font("Calibri", -388));
        dc->SetTextAlign(TDeviceContext::AlignBaseline);
        dc->TextOut(2540, 2540, QStringLiteral("Lorem ipsum dolor \u00e6\u03a9 \U0001D400"));
    }
    // The logs can be equal because they hold logical units; the device side is compared below
    // through the positions and the pixel size.
    EXPECT_EQ(screen.Log(), printer.Log());
    EXPECT_EQ(onScreen.TextMetrics(), onPrinter.TextMetrics());
    const auto& small = std::get<TTextRun>(screen.Items()[0]);
    const auto& large = std::get<TTextRun>(printer.Items()[0]);
    ASSERT_EQ(small.Positions.size(), large.Positions.size());
    EXPECT_EQ(small.Advances, large.Advances);
    EXPECT_NEAR(small.Positions[0].x(), 96.0, 0.1);  // one inch in
    EXPECT_NEAR(large.Positions[0].x(), 600.0, 0.1);
    EXPECT_NEAR(large.PixelSize / small.PixelSize, 600.0 / 96.0, 0.01);
    // The supplementary character is one glyph, drawn from a face that
    // has it in a run of its own.
    size_t glyphs = 0;
    for (const TRecordingTarget::TItem& item : screen.Items())
        glyphs += std::get<TTextRun>(item).Glyphs.size();
    // The text is 22 code points but 23 UTF-16 units, since the last character is a surrogate
    // pair.
    EXPECT_EQ(glyphs, 22u);
    EXPECT_EQ(screen.Items().size(), 2u);
}

TEST_F(TDeviceContextTest, ClipIsKeptInDevicePixels)
{
    TRecordingTarget target(600, 600);
    TDeviceContext dc(target, FFonts);
    SetUpHundredthsOfMm(dc);
    dc.IntersectClipRect(0, 0, 2540, 2540);
    EXPECT_EQ(dc.DeviceClip(), QRect(0, 0, 600, 600));
    dc.SetWindowOrg(1270, 0);  // a later mapping change does not move the clip
    EXPECT_EQ(dc.DeviceClip(), QRect(0, 0, 600, 600));
    // With the window origin at 1270 this rectangle maps to pixels 0 to 900 across and 0 to 300
    // down. Cutting it with the earlier clip leaves 600 by 300.
    dc.IntersectClipRect(1270, 0, 5080, 1270);
    EXPECT_EQ(dc.DeviceClip(), QRect(0, 0, 600, 300));
    // This replaces the clip instead of cutting it, so the width can grow back to 900. The height
    // is 100 × 7740 / 32766 = 23.6, rounded to 24.
    dc.SelectClipRect(5080, 0, 1270, 100);  // edges in either order
    EXPECT_EQ(dc.DeviceClip(), QRect(0, 0, 900, 24));
}

// A run drawn with each glyph at its own x puts every glyph, on the device,
// where that glyph drawn by itself would land, at every scale; its cell
// reaches from the first x to the furthest glyph end.
TEST_F(TDeviceContextTest, PlacedRunLandsWhereItsCharactersWouldAlone)
{
    const QString text = QStringLiteral("Wa vy\u00E9");
    // Each filled row has one x for each of the six characters; an empty one is filled below from
    // the advances.
    struct { const char* name; std::vector<int32_t> xs; } rows[] = {
        {"at their own advances", {}},
        {"spread out, as justified", {100, 390, 1201, 1300, 1511, 1803}},
        {"kerned close, a glyph reaching past the last", {100, 120, 140, 150, 160, 161}},
    };
    for (const double scale : {1.0, 0.37, 3.0}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.name) + ", scale " + std::to_string(scale));
            TRecordingTarget target(96, 96);
            TDeviceContext dc(target, FFonts);
            SetUpHundredthsOfMm(dc, scale);
            dc.SelectFont(Font("Liberation Serif", -423));
            dc.SetTextAlign(TDeviceContext::AlignLeft | TDeviceContext::AlignBaseline);
            TTextRun run;
            std::vector<int32_t> xs = row.xs;
            int32_t furthest = 0;
            // Builds one run character by character. AppendText returns the advance it added,
            // which gives both the natural x values and the furthest end.
            for (qsizetype k = 0, pen = 100; k < text.size(); ++k) {
                const int32_t advance = dc.AppendText(run, text.mid(k, 1));
                if (row.xs.empty())
                    xs.push_back(int32_t(pen));
                pen += advance;
                // The maximum is needed because, with close x values, an earlier glyph can end
                // beyond the last one.
                furthest = std::max(furthest, xs[size_t(k)] + advance);
            }
            ASSERT_EQ(run.Glyphs.size(), size_t(text.size()));
            EXPECT_EQ(run.Text, text);
            const TTextRun placed = dc.TextOutPlaced(500, run, xs);
            ASSERT_EQ(placed.Positions.size(), xs.size());
            for (size_t k = 0; k < xs.size(); ++k) {
                // Drawn at the same x and baseline but as a run of its own, so any rounding
                // gathered along the placed run would show as a difference.
                const TTextRun alone = dc.TextOutRun(xs[k], 500, text.mid(qsizetype(k), 1));
                EXPECT_EQ(placed.Positions[k], alone.Positions.at(0)) << "glyph " << k;
                EXPECT_EQ(placed.Glyphs[k], alone.Glyphs.at(0));
            }
            EXPECT_EQ(placed.Origin, QPoint(xs.front(), 500));
            // The advances of the placed run follow the given x values, and their sum must carry
            // the first x to the furthest end, not just to the end of the last glyph.
            const int32_t extent = std::accumulate(placed.Advances.begin(), placed.Advances.end(), 0);
            EXPECT_EQ(xs.front() + extent, furthest);
        }
    }
}

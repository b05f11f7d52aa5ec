#include "DrawTestSupport.h"
#include "platform/draw/TImageTarget.h"
#include "platform/draw/TRecordingTarget.h"
#include "platform/fonts/TFontStore.h"

#include <QImage>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

// Glyph runs drawn inside a join scope reach the target as few runs, yet
// every glyph lands where it would have alone, in an order that gives the
// same pixels; what the first pass of a line drew can be drawn again as it was.

namespace {

class TGlyphRunJoinerTest : public ::testing::Test {
protected:
    void SetUp() override { PrepareDrawTests(); }
    TFontStore FFonts;
};

constexpr TColorRef GlyphJoinBlack = 0x000000, GlyphJoinGrey = 0x9286B3;

// Words as a shaped line draws them: glyphs of "Liberation Serif" at
// given logical x, each a GlyphOut of its own.
struct TGlyphJoinWord {
    int32_t X;
    std::vector<uint32_t> Glyphs;
    TColorRef Colour = GlyphJoinBlack;
    int32_t Baseline = 1000;
};

void GlyphJoinDraw(TDeviceContext& dc, const std::vector<TGlyphJoinWord>& words,
                   const std::function<void(TDeviceContext&, size_t)>& between = {})
{
    for (size_t i = 0; i < words.size(); ++i) {
        dc.SetTextColor(words[i].Colour);
        dc.GlyphOut(words[i].X, words[i].Baseline, words[i].Glyphs, std::vector<int32_t>(words[i].Glyphs.size(), 190));
        if (between)
            between(dc, i);
    }
}

void GlyphJoinSetUp(TDeviceContext& dc)
{
    SetUpHundredthsOfMm(dc);
    dc.SelectFont(Font("Liberation Serif", -423));
    dc.SetTextAlign(TDeviceContext::AlignLeft | TDeviceContext::AlignBaseline);
    dc.SetBkMode(TDeviceContext::TBkMode::Transparent);
}

// Each glyph with its logical x (origin plus the advances before it) and
// its device place, in the order drawn.
struct TGlyphJoinPlace {
    uint32_t Glyph;
    int32_t X, Y;
    QPointF Device;
    TColorRef Colour;
    bool operator==(const TGlyphJoinPlace&) const = default;
};

std::vector<TGlyphJoinPlace> GlyphJoinPlaces(const TRecordingTarget& target)
{
    std::vector<TGlyphJoinPlace> places;
    for (const auto& item : target.Items())
        if (const auto* run = std::get_if<TTextRun>(&item)) {
            int32_t x = run->Origin.x();
            for (size_t i = 0; i < run->Glyphs.size(); ++i) {
                places.push_back({run->Glyphs[i], x, run->Origin.y(), run->Positions[i], run->Color});
                x += run->Advances[i];
            }
        }
    return places;
}

size_t GlyphJoinRunCount(const TRecordingTarget& target)
{
    size_t n = 0;
    for (const auto& item : target.Items())
        n += std::holds_alternative<TTextRun>(item);
    return n;
}

}  // namespace

// A recording keeps the drawing order: only runs of one ink that follow
// one another join, and anything else drawn between ends the run first.
TEST_F(TGlyphRunJoinerTest, JoinedRunsKeepEveryGlyphPlaceAndTheOrder)
{
    const std::vector<TGlyphJoinWord> words = {
        {100, {36, 37, 38}}, {760, {39}}, {1000, {40, 41}}, {1390, {42}, GlyphJoinGrey}, {1700, {43, 44}},
        {1200, {45}},  // a step back, as a mark placed over a letter
        {2000, {46}, GlyphJoinBlack, 1400},  // another baseline
    };
    struct {
        const char* name;
        std::function<void(TDeviceContext&, size_t)> between;
        size_t runs;
    } cases[] = {
        {"nothing between", {}, 4},
        {"a fill after the second word", [](TDeviceContext& dc, size_t i) {
             if (i == 1)
                 dc.FillRect(0, 0, 300, 300, TBrush{false, 0xFFFFFF});
         }, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRecordingTarget alone(96, 96), joined(96, 96);
        {
            TDeviceContext dc(alone, FFonts);
            GlyphJoinSetUp(dc);
            GlyphJoinDraw(dc, words, c.between);
        }
        {
            TDeviceContext dc(joined, FFonts);
            GlyphJoinSetUp(dc);
            const TDeviceContext::TGlyphJoin join(dc);
            GlyphJoinDraw(dc, words, c.between);
        }
        EXPECT_EQ(GlyphJoinRunCount(alone), words.size());
        EXPECT_EQ(GlyphJoinRunCount(joined), c.runs);
        EXPECT_TRUE(GlyphJoinPlaces(joined) == GlyphJoinPlaces(alone));
        QStringList others;
        for (const QString& line : joined.Log())
            if (!line.startsWith("glyphs"))
                others << line;
        QStringList othersAlone;
        for (const QString& line : alone.Log())
            if (!line.startsWith("glyphs"))
                othersAlone << line;
        EXPECT_EQ(others, othersAlone);
    }
}

// On an image, runs of different inks may go ink by ink, but only where no
// pixel can tell: the joined drawing equals the one run by run, pixel for
// pixel, also where inks overlap or cells are filled.
TEST_F(TGlyphRunJoinerTest, ImagesAreTheSameJoinedOrNot)
{
    const std::vector<TGlyphJoinWord> wordsAndDots = {
        {100, {36, 37, 38}}, {700, {17}, GlyphJoinGrey}, {900, {39, 40}}, {1300, {17}, GlyphJoinGrey}, {1500, {41}},
    };
    const std::vector<TGlyphJoinWord> overlapping = {
        {100, {36, 37}}, {150, {36, 37}, GlyphJoinGrey}, {190, {36}}, {100, {38}, GlyphJoinGrey, 1050},
    };
    struct {
        const char* name;
        std::vector<TGlyphJoinWord> words;
        TDeviceContext::TBkMode mode;
        bool underline;
    } cases[] = {
        {"words and dots", wordsAndDots, TDeviceContext::TBkMode::Transparent, false},
        {"inks over each other", overlapping, TDeviceContext::TBkMode::Transparent, false},
        {"opaque cells", overlapping, TDeviceContext::TBkMode::Opaque, false},
        {"underlined", overlapping, TDeviceContext::TBkMode::Transparent, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TGlyphJoinWord>& words = c.words;
        const auto draw = [&](bool join) {
            TImageTarget image(QSize(120, 60), 96);
            TDeviceContext dc(image, FFonts);
            GlyphJoinSetUp(dc);
            dc.SetBkMode(c.mode);
            TFontKey font = dc.Font();
            font.Underline = c.underline;
            dc.SelectFont(font);
            std::optional<TDeviceContext::TGlyphJoin> scope;
            if (join)
                scope.emplace(dc);
            // Words and dots again, twice, as a line's two passes draw them.
            GlyphJoinDraw(dc, words);
            GlyphJoinDraw(dc, words);
            scope.reset();
            return image.Image().copy();
        };
        const QImage alone = draw(false), joined = draw(true);
        int inked = 0;
        for (int y = 0; y < alone.height(); ++y)
            for (int x = 0; x < alone.width(); ++x)
                inked += qGray(alone.pixel(x, y)) < 128;
        EXPECT_GT(inked, 20);
        EXPECT_TRUE(joined == alone);
    }
}

// The capture hands back what reached the target, so that drawing it again
// is drawing it twice; anything but text spoils it.
TEST_F(TGlyphRunJoinerTest, CapturedRunsDrawAgainAsTheyWere)
{
    const std::vector<TGlyphJoinWord> words = {{100, {36, 37}}, {500, {17}, GlyphJoinGrey}, {700, {38}}};
    TRecordingTarget twice(96, 96), again(96, 96);
    {
        TDeviceContext dc(twice, FFonts);
        GlyphJoinSetUp(dc);
        const TDeviceContext::TGlyphJoin join(dc);
        GlyphJoinDraw(dc, words);
        dc.FillRect(0, 0, 300, 300, TBrush{false, 0xFFFFFF});
        GlyphJoinDraw(dc, words);
    }
    {
        TDeviceContext dc(again, FFonts);
        GlyphJoinSetUp(dc);
        const TDeviceContext::TGlyphJoin join(dc);
        dc.BeginCapture();
        GlyphJoinDraw(dc, words);
        const std::optional<std::vector<TTextRun>> first = dc.EndCapture();
        ASSERT_TRUE(first.has_value());
        dc.FillRect(0, 0, 300, 300, TBrush{false, 0xFFFFFF});
        dc.DrawAgain(*first);

        dc.BeginCapture();
        GlyphJoinDraw(dc, words, [](TDeviceContext& dc, size_t) { dc.IntersectClipRect(0, 0, 5000, 5000); });
        EXPECT_FALSE(dc.EndCapture().has_value());
    }
    QStringList want = twice.Log();
    QStringList got = again.Log().mid(0, want.size());
    EXPECT_EQ(got, want);
}

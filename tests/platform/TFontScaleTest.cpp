/*
 * Checks the arithmetic that turns design units into a requested size. A negative height gives the
 * em, a positive one the whole cell of ascent plus descent, and 0 keeps the design size. The
 * resulting factor scales font metrics, single lengths and glyph widths to integers.
 */
#include "platform/fonts/TFontScale.h"

#include <gtest/gtest.h>

namespace {

// The proportions of a common serif face.
TDesignMetrics Serif()
{
    TDesignMetrics m;
    m.UnitsPerEm = 2048;
    m.Ascent = 1825;
    m.Descent = 443;
    m.ExternalLeading = 87;
    m.AveCharWidth = 821;
    m.MaxCharWidth = 2155;
    return m;
}

}  // namespace

TEST(TFontScale, TextMetricsAtRequestedHeights)
{
    struct {
        const char* name;
        int32_t height;
        TTextMetrics want;  // height, ascent, descent, internal, external, average, max
    } cases[] = {
        {"design size by em", -2048, {2268, 1825, 443, 220, 87, 821, 2155}},
        {"design size by 0", 0, {2268, 1825, 443, 220, 87, 821, 2155}},
        // 1825 × 100/2048 = 89.1; cell 2268 × 100/2048 = 110.7
        {"em of 100", -100, {111, 89, 22, 11, 4, 40, 105}},
        // by cell: 1825 × 111/2268 = 89.3; em 2048 × 111/2268 = 100.2
        {"cell of 111", 111, {111, 89, 22, 11, 4, 40, 105}},
        // 2268 × 423/2048 = 468.4; 1825 × 423/2048 = 376.9
        {"12 pt in 1/100 mm", -423, {468, 377, 91, 45, 18, 170, 445}},
        {"em of 1", -1, {1, 1, 0, 0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Character codes are not lengths, so they are the same at each height.
        TTextMetrics want = c.want;
        want.FirstChar = 0x1E;
        want.DefaultChar = 0x1F;
        want.BreakChar = 0x20;
        EXPECT_EQ(TFontScale(Serif(), c.height).TextMetrics(), want);
    }
}

TEST(TFontScale, RoundsHalvesToEven)
{
    TDesignMetrics design;
    design.UnitsPerEm = 1000;
    // The factor is 0.5, so odd lengths land on a half: 1 gives 0.5 and goes to 0, 3 gives 1.5 and
    // goes to 2.
    const TFontScale half(design, -500);
    struct {
        int32_t units, want;
    } cases[] = {{1, 0}, {3, 2}, {5, 2}, {7, 4}, {-1, 0}, {-3, -2}, {2, 1}, {999, 500}, {-999, -500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        EXPECT_EQ(half.Scale(c.units), c.want);
    }
    EXPECT_EQ(half.Em(), 500);
}

TEST(TFontScale, AbcWidthsKeepTheScaledAdvance)
{
    TDesignMetrics design;
    design.UnitsPerEm = 1000;
    const TFontScale third(design, -333);
    for (const TAbcWidths abc : {TAbcWidths{1, 1, 1}, TAbcWidths{-70, 610, 45}, TAbcWidths{0, 0, 250},
                                 TAbcWidths{15, 700, -120}}) {
        // C takes the rounding remainder: {1, 1, 1} at 0.333 has A and B 0, while the advance of 3
        // gives 0.999 and rounds to 1, so C is 1.
        const TAbcWidths scaled = third.Scale(abc);
        EXPECT_EQ(scaled.Advance(), third.Scale(abc.Advance()));
        EXPECT_EQ(scaled.A, third.Scale(abc.A));
        EXPECT_EQ(scaled.B, third.Scale(abc.B));
    }
}

TEST(TFontScale, DegenerateCellFallsBackToEm)
{
    TDesignMetrics design;
    design.UnitsPerEm = 1000;  // no ascent or descent at all
    // A cell of 0 cannot be divided by, so 200 is taken as the em.
    EXPECT_EQ(TFontScale(design, 200).Em(), 200);
    design.UnitsPerEm = 0;
    EXPECT_EQ(TFontScale(design, -200).Scale(1000), 200000);  // treated as one unit per em
    // Negating this height already exceeds 32 bits.
    EXPECT_EQ(TFontScale(Serif(), std::numeric_limits<int32_t>::min()).Scale(std::numeric_limits<int32_t>::max()),
              std::numeric_limits<int32_t>::max());  // clamped, not wrapped
}

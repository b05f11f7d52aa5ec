/*
 * Tests the arithmetic between length units and the mapping from logical units to device pixels.
 * The first tests pin rounding, truncation, wrapping and an undefined marker that must pass
 * through unchanged. The others build a TDeviceMapping from two resolutions and let SetupDC set
 * its extents; only then do they convert points or single coordinates. Many expectations rest on
 * one inch being 1440 twips, 720 DeciPt, 254 Tmm or 2540 Lu.
 */
#include "core/numbers/Units.h"
#include "platform/Errors.h"

#include <QTransform>
#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {
// One above INT32_MIN, a value the marked conversions treat as "no value" and not as a length.
constexpr int32_t Undefined = int32_t(0x80000001u);
}

TEST(Units, IntegerConversions)
{
    // The rounding differs by function and is part of the contract: DeciPtToTmm rounds,
    // DeciPtToFine and DeciPtToLu cut toward zero, and the Fine conversions round halves to even,
    // so 150 and 250 both give 2. DeciPtToFine multiplies by 254000 before dividing by 720. 8454
    // is the last input whose product fits; 8455 gives 2147570000, which wraps to -2147397296 and
    // ends as -2982496.
    struct {
        const char* name;
        int32_t got, want;
    } cases[] = {
        {"TwipsToTmm(1440)", TwipsToTmm(1440), 254},
        {"TmmToTwips(254)", TmmToTwips(254), 1440},
        {"TmmToTwips(1)", TmmToTwips(1), 6},
        {"DeciPtToTmm(720)", DeciPtToTmm(720), 254},
        {"TmmToDeciPt(254)", TmmToDeciPt(254), 720},
        {"DeciPtToTmm(100) = 35.27 rounded", DeciPtToTmm(100), 35},
        {"DeciPtToFine(1) truncates 352.7", DeciPtToFine(1), 352},
        {"DeciPtToFine(-1) truncates toward zero", DeciPtToFine(-1), -352},
        {"DeciPtToLu(1) truncates 3.53", DeciPtToLu(1), 3},
        {"TwipsToDeciPt(1440)", TwipsToDeciPt(1440), 720},
        {"DeciPtToTwips(720)", DeciPtToTwips(720), 1440},
        {"TmmToFine", TmmToFine(3), 3000},
        {"TmmToLu", TmmToLu(-5), -50},
        {"LuToFine", LuToFine(7), 700},
        {"FineToLu(150): 1.5 to even", FineToLu(150), 2},
        {"FineToLu(250): 2.5 to even", FineToLu(250), 2},
        {"FineToLu(-250): -2.5 to even", FineToLu(-250), -2},
        {"FineToTmm(2500): 2.5 to even", FineToTmm(2500), 2},
        {"FineToTmm(3500): 3.5 to even", FineToTmm(3500), 4},
        {"TmmFloatToLu(2.5)", TmmFloatToLu(2.5), 25},
        {"DeciPtFloatToLu(72)", DeciPtFloatToLu(72), 254},
        {"TmmFloatToDeciPt(25.4)", TmmFloatToDeciPt(25.4), 72},
        // Beyond the document range the 32-bit product wraps, as it always did.
        {"DeciPtToFine(8455) wraps", DeciPtToFine(8455), -2982496},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.want);
    }
}

TEST(Units, FloatingConversions)
{
    EXPECT_EQ(FineToDeciPt(25400), 72.0);
    EXPECT_EQ(FineToDeciPt(100), 0.0);  // integer division before the conversion
    EXPECT_EQ(LuToTmmFloat(15), 1.5);
    EXPECT_EQ(TmmToInch(127), 0.5);
    EXPECT_EQ(RoundThousandfold(1.5), 1500);
    EXPECT_EQ(RoundThousandfold(0.0005), 0);  // 0.5 to even
    // A result too large for int64_t stops at the maximum.
    EXPECT_EQ(RoundThousandfold(1e300), std::numeric_limits<int64_t>::max());
}

TEST(Units, UndefinedPassesTheMarkedConversions)
{
    // Scaled like a length, the marker would turn into an ordinary-looking number and later checks
    // for it would fail.
    EXPECT_EQ(TwipsToTmm(Undefined), Undefined);
    EXPECT_EQ(TmmToTwips(Undefined), Undefined);
    EXPECT_EQ(TwipsToDeciPt(Undefined), Undefined);
    EXPECT_EQ(DeciPtToTwips(Undefined), Undefined);
    EXPECT_EQ(DeciPtToTmm(Undefined), Undefined);
    EXPECT_EQ(TmmToDeciPt(Undefined), Undefined);
}

TEST(Units, ConversionsDoNotDependOnTheLocale)
{
    // setlocale returns a pointer to storage that a later call may overwrite, so the name is
    // copied before the locale changes.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 not installed";
    EXPECT_EQ(DeciPtToTmm(100), 35);
    EXPECT_EQ(TmmToTwips(1), 6);
    EXPECT_EQ(LuToTmmFloat(15), 1.5);
    // The locale belongs to the whole process and has to be put back for the tests that follow.
    // The checks above are EXPECT and not ASSERT, so a failure still reaches this line.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(SetupDC, PrinterAt600DpiGetsViewport7740)
{
    TDeviceMapping dc(600, 600);
    SetupDC(dc, 1);
    EXPECT_EQ(dc.MapMode(), TMappingMode::Isotropic);
    EXPECT_EQ(dc.WindowExt(), QPoint(32766, 32766));
    // 32766 Lu are 12.9 inches of 2540 Lu each, and 12.9 * 600 = 7740 without a remainder.
    EXPECT_EQ(dc.ViewportExt(), QPoint(7740, 7740));
    EXPECT_TRUE(dc.BackgroundTransparent());
    EXPECT_EQ(dc.TextAlignment(), TextAlign::Baseline | TextAlign::UpdateCP);
}

TEST(SetupDC, ScaleTwoHalvesTheDrawing)
{
    TDeviceMapping full(600, 600);
    TDeviceMapping half(600, 600);
    SetupDC(full, 1);
    SetupDC(half, 2);
    EXPECT_EQ(half.ViewportExt(), QPoint(3870, 3870));

    // 100 mm by 50 mm in logical units; 100 mm at 600 dpi is 2362.2 pixels.
    const QPoint logical(10000, 5000);
    // 10000 * 7740 / 32766 = 2362.2 pixels. At scale 2 the height is 590.55 and rounds to 591, so
    // halving the already rounded 1181 would not be enough.
    struct {
        const char* name;
        const TDeviceMapping& dc;
        QPoint want;
    } cases[] = {
        {"scale 1", full, QPoint(2362, 1181)},
        {"scale 2", half, QPoint(1181, 591)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.dc.LPtoDP(logical), c.want);
        // The coefficients must describe the same mapping for a painter. They are not rounded to
        // pixels, hence the tolerance of half a pixel.
        const TDeviceMapping::TCoefficients k = c.dc.Coefficients();
        const QTransform painterTransform(k.scaleX, 0, 0, k.scaleY, k.offsetX, k.offsetY);
        const QPointF mapped = painterTransform.map(QPointF(logical));
        EXPECT_NEAR(mapped.x(), c.want.x(), 0.5);
        EXPECT_NEAR(mapped.y(), c.want.y(), 0.5);
    }
}

TEST(SetupDC, UnequalResolutionsKeepUnitsSquare)
{
    // Each axis takes its extent from its own resolution: 12.9 * 300 = 3870.
    TDeviceMapping dc(600, 300);
    SetupDC(dc, 1);
    EXPECT_EQ(dc.ViewportExt(), QPoint(7740, 3870));
    // 25.4 mm is one inch on both axes.
    EXPECT_EQ(dc.LPtoDP(QPoint(2540, 2540)), QPoint(600, 300));
}

TEST(SetupDC, RejectsAScaleThatIsNotPositive)
{
    // NaN is listed because it compares false with everything: a check written as scale <= 0 would
    // let it through.
    for (const double scale : {0.0, -1.0, std::nan("")}) {
        TDeviceMapping dc(600, 600);
        EXPECT_THROW(SetupDC(dc, scale), EQrxError) << scale;
    }
}

TEST(Units, PixelConversionsIncludeTheOrigins)
{
    TDeviceMapping dc(600, 600);
    SetupDC(dc, 1);
    EXPECT_EQ(LuToPixelX(dc, 10000), 2362);
    EXPECT_EQ(TmmToPixelX(dc, 1000), 2362);
    EXPECT_EQ(FineToPixelY(dc, 1000000), 2362);
    EXPECT_EQ(PixelToLuX(dc, 2362), 9999);  // 9999.15
    // The way back passes through whole Lu: 9999.15 becomes 9999 and then 999900, not 999915.
    EXPECT_EQ(PixelToFineY(dc, 2362), 999900);
    // The origin is added on the way to pixels and taken off on the way back, so pixel 100 + 2362
    // gives the same length as 2362 did before.
    dc.SetViewportOrg(100, 50);
    EXPECT_EQ(LuToPixelX(dc, 0), 100);
    EXPECT_EQ(LuToPixelY(dc, 0), 50);
    EXPECT_EQ(PixelToLuX(dc, 100), 0);
    EXPECT_EQ(PixelToLuY(dc, 50), 0);
    EXPECT_EQ(PixelToFineX(dc, 100 + 2362), 999900);
}

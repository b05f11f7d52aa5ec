#include "platform/TDeviceMapping.h"

#include <gtest/gtest.h>
#include <limits>

TEST(TDeviceMapping, TextModeIsTheIdentityAndIgnoresExtents)
{
    TDeviceMapping dc;
    EXPECT_FALSE(dc.SetWindowExt(10, 10));
    EXPECT_EQ(dc.LPtoDP(QPoint(7, -3)), QPoint(7, -3));
    dc.SetWindowOrg(2, 1);
    dc.SetViewportOrg(10, 20);
    EXPECT_EQ(dc.LPtoDP(QPoint(7, -3)), QPoint(15, 16));
    EXPECT_EQ(dc.DPtoLP(QPoint(15, 16)), QPoint(7, -3));
}

TEST(TDeviceMapping, ConversionsRoundHalvesAwayFromZero)
{
    TDeviceMapping dc;
    dc.SetMapMode(TMappingMode::Anisotropic);
    ASSERT_TRUE(dc.SetWindowExt(2, 4));
    ASSERT_TRUE(dc.SetViewportExt(1, 1));
    struct {
        const char* name;
        QPoint logical, want;
    } cases[] = {
        {"half up", QPoint(1, 2), QPoint(1, 1)},
        {"half down", QPoint(-1, -2), QPoint(-1, -1)},
        {"one and a half", QPoint(3, 6), QPoint(2, 2)},
        {"below half", QPoint(0, 1), QPoint(0, 0)},
        {"above half", QPoint(0, 3), QPoint(0, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dc.LPtoDP(c.logical), c.want);
    }
}

TEST(TDeviceMapping, IsotropicShrinksTheAxisWithTheLargerUnit)
{
    TDeviceMapping dc(96, 96);
    dc.SetMapMode(TMappingMode::Isotropic);
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(200, 100);
    EXPECT_EQ(dc.ViewportExt(), QPoint(100, 100));
    dc.SetViewportExt(50, -300);  // a flipped y axis keeps its sign
    EXPECT_EQ(dc.ViewportExt(), QPoint(50, -50));
    EXPECT_EQ(dc.LPtoDP(QPoint(10, 10)), QPoint(5, -5));
    // The anisotropic mode keeps what it is given.
    dc.SetMapMode(TMappingMode::Anisotropic);
    dc.SetViewportExt(200, 100);
    EXPECT_EQ(dc.ViewportExt(), QPoint(200, 100));
}

TEST(TDeviceMapping, ZeroExtentsAreRefused)
{
    TDeviceMapping dc;
    dc.SetMapMode(TMappingMode::Anisotropic);
    dc.SetWindowExt(3, 3);
    EXPECT_FALSE(dc.SetWindowExt(0, 5));
    EXPECT_FALSE(dc.SetViewportExt(5, 0));
    EXPECT_EQ(dc.WindowExt(), QPoint(3, 3));
    EXPECT_EQ(dc.ViewportExt(), QPoint(1, 1));
}

TEST(TDeviceMapping, ExtremeCoordinatesSaturateInsteadOfOverflowing)
{
    constexpr int32_t max = std::numeric_limits<int32_t>::max();
    constexpr int32_t min = std::numeric_limits<int32_t>::min();
    TDeviceMapping dc;
    dc.SetMapMode(TMappingMode::Anisotropic);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(max, max);
    dc.SetWindowOrg(min, max);
    dc.SetViewportOrg(max, min);
    EXPECT_EQ(dc.LPtoDP(QPoint(max, min)), QPoint(max, min));
    EXPECT_EQ(dc.DPtoLP(QPoint(min, max)).x(), min);
}

TEST(TDeviceMapping, CoefficientsAgreeWithTheConversion)
{
    TDeviceMapping dc(300, 300);
    dc.SetMapMode(TMappingMode::Isotropic);
    dc.SetWindowExt(32766, 32766);
    dc.SetViewportExt(3870, 3870);
    dc.SetWindowOrg(-500, 250);
    dc.SetViewportOrg(40, 60);
    const TDeviceMapping::TCoefficients k = dc.Coefficients();
    for (const QPoint logical : {QPoint(0, 0), QPoint(12345, -6789), QPoint(-32766, 32766)}) {
        const QPoint device = dc.LPtoDP(logical);
        EXPECT_NEAR(logical.x() * k.scaleX + k.offsetX, device.x(), 0.5);
        EXPECT_NEAR(logical.y() * k.scaleY + k.offsetY, device.y(), 0.5);
    }
}

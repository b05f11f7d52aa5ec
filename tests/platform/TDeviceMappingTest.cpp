/*
 * Tests the conversion between logical and device coordinates: subtract the window origin, scale
 * by viewport extent over window extent, add the viewport origin, and the reverse for DPtoLP. Text
 * mode fixes the scale at 1:1, anisotropic mode takes extents as given, and isotropic mode shrinks
 * one viewport axis to keep units square. A mapping starts in text mode, so a test that needs
 * extents sets the mode first. Rounding, refused extents and clamping at the 32-bit limits are
 * covered as well.
 */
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
    // Origins count in text mode too: 7 - 2 + 10 = 15 and -3 - 1 + 20 = 16.
    EXPECT_EQ(dc.LPtoDP(QPoint(7, -3)), QPoint(15, 16));
    EXPECT_EQ(dc.DPtoLP(QPoint(15, 16)), QPoint(7, -3));
}

TEST(TDeviceMapping, ConversionsRoundHalvesAwayFromZero)
{
    TDeviceMapping dc;
    dc.SetMapMode(TMappingMode::Anisotropic);
    // One device unit is 2 logical units in x and 4 in y, so (3, 6) gives 1.5 on both axes and
    // becomes (2, 2). The negative case tells the rounding apart from floor(v + 0.5), which would
    // turn -0.5 into 0.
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
    // The window extent goes first, as the viewport is fitted to it. 200 and 100 pixels for 100
    // units each would make x twice as large, so x drops to 100.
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
    // One zero refuses the whole pair and leaves the earlier extents in force. Each extent is a
    // divisor in one direction: the window's in LPtoDP, the viewport's in DPtoLP.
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
    // With these origins the subtraction alone, max - min in x, no longer fits 32 bits, before the
    // scale multiplies it further. On the way back x comes to about min - 2 and stops at min.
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
    // The coefficients describe the same mapping as a plain scale and offset without rounding, so
    // they may differ from LPtoDP by up to half a pixel. Logical x = 0 gives 40 + 500 × 3870 /
    // 32766, about 99.06, against device 99.
    const TDeviceMapping::TCoefficients k = dc.Coefficients();
    for (const QPoint logical : {QPoint(0, 0), QPoint(12345, -6789), QPoint(-32766, 32766)}) {
        const QPoint device = dc.LPtoDP(logical);
        EXPECT_NEAR(logical.x() * k.scaleX + k.offsetX, device.x(), 0.5);
        EXPECT_NEAR(logical.y() * k.scaleY + k.offsetY, device.y(), 0.5);
    }
}

TEST(TDeviceMapping, HundredthsOfMillimetreOnDevices)
{
    struct {
        const char* name;
        int32_t dpi;
        // For the screen 1238.4 becomes 1238; an inch then measures 2540 × 1238 / 32766 = 95.97
        // pixels and still rounds to 96.
        int32_t viewport;    // Round(dpi × 32766 / 2540)
        QPoint inch;         // device point of (2540, 2540) logical
    } cases[] = {
        {"printer", 600, 7740, {600, 600}},
        {"screen", 96, 1238, {96, 96}},
        {"fax", 200, 2580, {200, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDeviceMapping map(c.dpi, c.dpi);
        map.SetMapMode(TMappingMode::Isotropic);
        ASSERT_TRUE(map.SetWindowExt(32766, 32766));
        ASSERT_TRUE(map.SetViewportExt(c.viewport, c.viewport));
        EXPECT_EQ(map.ViewportExt(), QPoint(c.viewport, c.viewport));
        EXPECT_EQ(map.LPtoDP(QPoint(2540, 2540)), c.inch);
        // Back to logical within half a device pixel's worth of units.
        const QPoint back = map.DPtoLP(c.inch);
        // One screen pixel covers about 26 units, so the tolerance is 26 / 2 + 1 = 14; 96 pixels
        // come back as 2541.
        EXPECT_LE(std::abs(back.x() - 2540), 32766 / c.viewport / 2 + 1);
    }
}

TEST(TDeviceMapping, RoundsHalvesAwayFromZeroWithOrigins)
{
    TDeviceMapping map(96, 96);
    map.SetMapMode(TMappingMode::Anisotropic);
    map.SetWindowExt(2, 4);
    map.SetViewportExt(1, 1);
    struct {
        QPoint logical, device;
    } cases[] = {
        {{1, 2}, {1, 1}},     // 0.5 up
        {{-1, -2}, {-1, -1}}, // -0.5 away from zero
        {{3, 6}, {2, 2}},     // 1.5
        {{2, 1}, {1, 0}},     // 0.25 down
    };
    for (const auto& c : cases)
        EXPECT_EQ(map.LPtoDP(c.logical), c.device) << c.logical.x() << "," << c.logical.y();

    // (13, 26) lies 1.5 device units from the origin on both axes and lands on (102, 202). The way
    // back starts from that rounded point and gives (14, 28), so a round trip need not return the
    // original; LPtoDPF keeps the 101.5.
    map.SetWindowOrg(10, 20);
    map.SetViewportOrg(100, 200);
    EXPECT_EQ(map.LPtoDP(QPoint(10, 20)), QPoint(100, 200));
    EXPECT_EQ(map.LPtoDP(QPoint(13, 26)), QPoint(102, 202));
    EXPECT_EQ(map.DPtoLP(QPoint(102, 202)), QPoint(14, 28));
    EXPECT_DOUBLE_EQ(map.LPtoDPF(QPointF(13, 26)).x(), 101.5);
}

TEST(TDeviceMapping, IsotropicKeepsUnitsSquare)
{
    // The two axes differ in resolution, so square means equal in physical size, not in pixels:
    // 600 pixels are 1 inch across but 2 inches down, and y is halved to 300.
    TDeviceMapping map(600, 300);
    map.SetMapMode(TMappingMode::Isotropic);
    map.SetWindowExt(1000, 1000);
    map.SetViewportExt(600, 600);  // y unit twice as tall as x: y shrinks
    EXPECT_EQ(map.ViewportExt(), QPoint(600, 300));
    map.SetMapMode(TMappingMode::Anisotropic);
    map.SetViewportExt(600, 600);
    EXPECT_EQ(map.ViewportExt(), QPoint(600, 600));
}

TEST(TDeviceMapping, RefusesZeroExtentsAndTextModeExtents)
{
    TDeviceMapping map(96, 96);
    EXPECT_FALSE(map.SetWindowExt(10, 10));  // text mode: fixed 1:1
    EXPECT_EQ(map.LPtoDP(QPoint(7, -3)), QPoint(7, -3));
    map.SetMapMode(TMappingMode::Anisotropic);
    EXPECT_FALSE(map.SetWindowExt(0, 5));
    EXPECT_FALSE(map.SetViewportExt(5, 0));
    // Nothing was accepted so far, so the initial 1:1 extents still stand.
    EXPECT_EQ(map.WindowExt(), QPoint(1, 1));
    map.SetWindowExt(1, 1);
    map.SetViewportExt(32767, 32767);
    // Far coordinates clamp instead of wrapping.
    EXPECT_EQ(map.LPtoDP(QPoint(INT32_MAX, INT32_MIN)), QPoint(INT32_MAX, INT32_MIN));
}

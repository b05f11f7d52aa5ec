/*
 * Checks the arithmetic between logical and device points without a device context or a target.
 * Each test builds a mapping from two resolutions, picks a mode, sets extents and then compares
 * converted points. The mode has to be set before the extents, since text mode refuses them.
 */
#include "platform/draw/TDcMapping.h"

#include <gtest/gtest.h>

TEST(TDcMapping, HundredthsOfMillimetreOnDevices)
{
    struct {
        const char* name;
        int32_t dpi;
        int32_t viewport;    // Round(dpi × 32766 / 2540)
        QPoint inch;         // device point of (2540, 2540) logical
    } cases[] = {
        {"printer", 600, 7740, {600, 600}},
        {"screen", 96, 1238, {96, 96}},
        {"fax", 200, 2580, {200, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDcMapping map(c.dpi, c.dpi);
        map.SetMode(TDcMapping::TMode::Isotropic);
        ASSERT_TRUE(map.SetWindowExt(32766, 32766));
        ASSERT_TRUE(map.SetViewportExt(c.viewport, c.viewport));
        EXPECT_EQ(map.ViewportExt(), QPoint(c.viewport, c.viewport));
        EXPECT_EQ(map.ToDevice(QPoint(2540, 2540)), c.inch);
        // Back to logical within half a device pixel's worth of units.
        const QPoint back = map.ToLogical(c.inch);
        // The bound uses integer division: on the screen 32766 / 1238 is 26 units per pixel, half
        // is 13, and 1 more covers the truncation, giving 14.
        EXPECT_LE(std::abs(back.x() - 2540), 32766 / c.viewport / 2 + 1);
    }
}

TEST(TDcMapping, RoundsHalvesAwayFromZeroWithOrigins)
{
    TDcMapping map(96, 96);
    map.SetMode(TDcMapping::TMode::Anisotropic);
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
        EXPECT_EQ(map.ToDevice(c.logical), c.device) << c.logical.x() << "," << c.logical.y();

    map.SetWindowOrg(10, 20);
    map.SetViewportOrg(100, 200);
    EXPECT_EQ(map.ToDevice(QPoint(10, 20)), QPoint(100, 200));
    // (13 - 10) / 2 and (26 - 20) / 4 are both 1.5, which rounds to 2 before the viewport origin
    // is added. Going back, 2 pixels are 4 and 8 units, so the round trip gives (14, 28) and not
    // the starting point.
    EXPECT_EQ(map.ToDevice(QPoint(13, 26)), QPoint(102, 202));
    EXPECT_EQ(map.ToLogical(QPoint(102, 202)), QPoint(14, 28));
    EXPECT_DOUBLE_EQ(map.ToDeviceF(QPointF(13, 26)).x(), 101.5);
}

TEST(TDcMapping, IsotropicKeepsUnitsSquare)
{
    TDcMapping map(600, 300);
    map.SetMode(TDcMapping::TMode::Isotropic);
    map.SetWindowExt(1000, 1000);
    map.SetViewportExt(600, 600);  // y unit twice as tall as x: y shrinks
    EXPECT_EQ(map.ViewportExt(), QPoint(600, 300));
    // In this mode the extents stay as given, so the same 600 is no longer cut to 300.
    map.SetMode(TDcMapping::TMode::Anisotropic);
    map.SetViewportExt(600, 600);
    EXPECT_EQ(map.ViewportExt(), QPoint(600, 600));
}

TEST(TDcMapping, RefusesZeroExtentsAndTextModeExtents)
{
    TDcMapping map(96, 96);
    EXPECT_FALSE(map.SetWindowExt(10, 10));  // text mode: fixed 1:1
    EXPECT_EQ(map.ToDevice(QPoint(7, -3)), QPoint(7, -3));
    map.SetMode(TDcMapping::TMode::Anisotropic);
    // One zero component is enough for a refusal, and the refused call leaves the earlier extent
    // of 1 in place.
    EXPECT_FALSE(map.SetWindowExt(0, 5));
    EXPECT_FALSE(map.SetViewportExt(5, 0));
    EXPECT_EQ(map.WindowExt(), QPoint(1, 1));
    map.SetWindowExt(1, 1);
    map.SetViewportExt(32767, 32767);
    // Far coordinates clamp instead of wrapping.
    EXPECT_EQ(map.ToDevice(QPoint(INT32_MAX, INT32_MIN)), QPoint(INT32_MAX, INT32_MIN));
}

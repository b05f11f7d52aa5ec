/*
 * Checks integer polygon geometry: reading and writing polygons as text, bounds, hit tests,
 * distances, scaling and copying. Polygons are closed implicitly, the last point being joined to
 * the first, and Square serves as the common sample. Empty input has a defined result throughout:
 * no polygons, a zero rectangle, outside, or distance 0.
 */
#include "core/numbers/Geometry.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

const TPolygon Square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

}  // namespace

TEST(Geometry, PolygonText)
{
    const TPolygonArray polys = StrToPolygons(" 0,0 10,0 10,10 | 1,1 2,2 ");
    ASSERT_EQ(polys.size(), 1u);  // the two-point polygon is dropped
    EXPECT_EQ(polys[0], (TPolygon{{0, 0}, {10, 0}, {10, 10}}));

    // Points are separated by blanks, and a point that cannot be read is left out without ending
    // the polygon, which survives here because three points remain.
    const TPolygonArray skipped = StrToPolygons("0,0 x,1 5, 0 5,5 7 0,5");
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0], (TPolygon{{0, 0}, {5, 5}, {0, 5}}));  // "5," and "7" cannot be read

    const TPolygonArray two = {Square, {{-3, 4}, {5, -6}, {7, 8}}};
    EXPECT_EQ(PolygonsToStr(two), "0,0 10,0 10,10 0,10|-3,4 5,-6 7,8");
    EXPECT_TRUE(SamePolygons(StrToPolygons(PolygonsToStr(two)), two));
    EXPECT_TRUE(StrToPolygons("").empty());
    EXPECT_TRUE(StrToPolygons("||").empty());
}

TEST(Geometry, Bounds)
{
    const TPolygon points = {{5, 7}, {-2, 9}, {4, -1}, {100, 100}};
    // The second argument is the last index to include, not a count: 2 covers three points, and
    // the third supplies the top of -1. So -1 means no points.
    EXPECT_EQ(PolygonBounds(points, 2), (TRect{-2, -1, 5, 9}));
    EXPECT_EQ(PolygonBounds(points, -1), TRect{});
    EXPECT_EQ(PolygonBounds(points, 99), (TRect{-2, -1, 100, 100}));  // clamped
    EXPECT_EQ(PolygonsBounds({Square, {{20, 5}, {30, 6}, {25, 40}}}), (TRect{0, 0, 30, 40}));
    EXPECT_EQ(PolygonsBounds({}), TRect{});
}

TEST(Geometry, PointInPolygon)
{
    EXPECT_TRUE(PointInPolygon(Square, {5, 5}));
    EXPECT_FALSE(PointInPolygon(Square, {15, 5}));
    EXPECT_FALSE(PointInPolygon(Square, {5, -1}));
    EXPECT_FALSE(PointInPolygon({}, {0, 0}));
    // The hole is joined to the outline by the edge between 0,0 and 10,10, which is walked once
    // each way and so cancels out. Going right from 15,15 crosses x = 20 and x = 30, an even
    // number, so outside; from 5,15 it crosses 10, 20 and 30, so inside.
    const TPolygon ring = {{0, 0}, {30, 0}, {30, 30}, {0, 30}, {0, 0}, {10, 10}, {10, 20}, {20, 20}, {20, 10}, {10, 10}};
    EXPECT_FALSE(PointInPolygon(ring, {15, 15}));  // even-odd: the hole is outside
    EXPECT_TRUE(PointInPolygon(ring, {5, 15}));
    EXPECT_TRUE(PointInPolygons({{{50, 50}, {60, 50}, {60, 60}}, Square}, {2, 3}));
    EXPECT_FALSE(PointInPolygons({}, {2, 3}));
}

TEST(Geometry, Distances)
{
    EXPECT_EQ(PointDistance({0, 0}, {3, 4}), 5);
    // The distance is 4294967295, more than an int32_t holds.
    EXPECT_EQ(PointDistance({INT32_MIN, 0}, {INT32_MAX, 0}), INT32_MAX);  // saturates
    EXPECT_DOUBLE_EQ(PointDistSqr({1, 1}, {4, 5}), 25);
    EXPECT_EQ(PointDiff({1, 1}, {4, 5}), (TPoint{-3, -4}));
    // Past either end the distance is measured to that end point: 13,4 is 3 and 4 away from B,
    // which gives 5. A segment without length has no direction to project on and is treated as a
    // point.
    struct { const char* name; TPoint a, b, p; double want; } cases[] = {
        {"beyond B", {0, 0}, {10, 0}, {13, 4}, 5},
        {"before A", {0, 0}, {10, 0}, {-3, -4}, 5},
        {"over the segment", {0, 0}, {10, 0}, {4, 7}, 7},
        {"degenerate segment", {2, 2}, {2, 2}, {5, 6}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(DistanceToSegment(c.a, c.b, c.p), c.want);
    }
    EXPECT_DOUBLE_EQ(DistanceToPolygon(Square, {5, 13}), 3);
    // Without the edge from the last point back to the first, the nearest points would be corners
    // about 6.4 away.
    EXPECT_DOUBLE_EQ(DistanceToPolygon(Square, {-4, 5}), 4);  // the closing edge
    // No polygon also gives 0, so a distance of 0 alone does not prove a hit.
    EXPECT_DOUBLE_EQ(DistanceToPolygon({}, {5, 5}), 0);
    EXPECT_DOUBLE_EQ(DistanceToPolygons({Square, {{20, 0}, {21, 0}, {21, 1}}}, {19, 0}), 1);
    EXPECT_DOUBLE_EQ(DistanceToPolygons({}, {5, 5}), 0);
}

TEST(Geometry, ScaleAndCopy)
{
    TRect r{1, 3, 5, -7};
    ScaleRect(r, 0.5);
    // The products are 0.5, 1.5, 2.5 and -3.5.
    EXPECT_EQ(r, (TRect{0, 2, 2, -4}));  // halves to even
    TPolygonArray original = {Square};
    const TPolygonArray copy = CopyPolygons(original);
    // Changing the original must not reach the copy, so the points themselves have to be copied.
    original[0][0].X = 99;
    EXPECT_EQ(copy[0][0].X, 0);
    EXPECT_FALSE(SamePolygon(copy[0], original[0]));
    EXPECT_FALSE(SamePolygon(Square, TPolygon(Square.begin(), Square.end() - 1)));
}

/*
 * Pins the results of small numeric and string helpers at their edges: crossed bounds, zero, the
 * top bit, halves, overflow and NaN. The numeric tables call the helpers while they are being
 * built and compare afterwards in a loop, so a crash inside a helper shows up before any case name
 * is traced. Results are widened to 64 bits, which makes true read as 1.
 */
#include "core/text/ValueRoutines.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(ValueRoutines, RangesAndBits)
{
    // Bit indexes count from 1, leaving 0 for "no bit": 8 is the fourth bit, and 12, binary 1100,
    // has its lowest set bit at index 3. With crossed bounds the upper one wins, so 5 within 4 to
    // 2 gives 2.
    struct {
        const char* name;
        int64_t got, want;
    } cases[] = {
        {"Clamp above", Clamp(5, 1, 3), 3},
        {"Clamp below", Clamp(0, 1, 3), 1},
        {"Clamp inside", Clamp(2, 1, 3), 2},
        {"Clamp crossed bounds", Clamp(5, 4, 2), 2},
        {"BitToIndex 8", BitToIndex(8), 4},
        {"BitToIndex lowest of several", BitToIndex(12), 3},
        {"BitToIndex 0", BitToIndex(0), 0},
        {"BitToIndex top bit", BitToIndex(0x80000000u), 32},
        {"IndexToBit 4", IndexToBit(4), 8},
        {"IndexToBit 0", IndexToBit(0), 0},
        {"IndexToBit 32", IndexToBit(32), 0x80000000u},
        {"IndexToBit 33", IndexToBit(33), 0},
        {"BoolToLongBool true", BoolToLongBool(true), -1},
        {"BoolToLongBool false", BoolToLongBool(false), 0},
        {"strictly between", IsStrictlyBetween(2, 1, 3), 1},
        {"strictly between reversed", IsStrictlyBetween(2, 3, 1), 1},
        {"strictly between at a bound", IsStrictlyBetween(3, 1, 3), 0},
        {"between at a bound", IsBetween(3, 3, 1), 1},
        {"between outside", IsBetween(4, 3, 1), 0},
        {"between float", IsBetweenFloat(1.5, 2.0, 1.0), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.want);
    }
    int32_t lo = 0;
    int32_t hi = 0;
    MinMax(7, 2, lo, hi);
    EXPECT_EQ(lo, 2);
    EXPECT_EQ(hi, 7);
}

TEST(ValueRoutines, AssignStrBothFromOneOfItsTargets)
{
    QString a = "x";
    QString b = "y";
    // Passing b twice makes it source and target of the same call, and its "y" must survive that.
    AssignStrBoth(a, b, b);
    EXPECT_EQ(a, "y");
    EXPECT_EQ(b, "y");
    AssignStrBoth(a, a, b);
    EXPECT_EQ(b, "y");
}

TEST(ValueRoutines, RoundingHalvesToEvenAndSaturates)
{
    const double nan = std::nan("");
    // Halves go to the even neighbour, so 0.5 gives 0 and 1.5 gives 2. Values out of range stop at
    // the nearest limit, but NaN differs by width: the 32-bit form gives its minimum, the 64-bit
    // form 0. RoundRatio follows the same rule on a quotient: -7/3 is about -2.33 and gives -2.
    struct {
        const char* name;
        int64_t got, want;
    } cases[] = {
        {"RoundToInt 0.5", RoundToInt(0.5), 0},
        {"RoundToInt 1.5", RoundToInt(1.5), 2},
        {"RoundToInt -2.5", RoundToInt(-2.5), -2},
        {"RoundToInt 2.6", RoundToInt(2.6), 3},
        {"RoundToInt above", RoundToInt(1e300), INT32_MAX},
        {"RoundToInt below", RoundToInt(-1e300), INT32_MIN},
        {"RoundToInt NaN", RoundToInt(nan), INT32_MIN},
        {"RoundToInt64 2.5", RoundToInt64(2.5), 2},
        {"RoundToInt64 beyond Integer", RoundToInt64(4294967296.5), 4294967296},
        {"RoundToInt64 above", RoundToInt64(1e300), INT64_MAX},
        {"RoundToInt64 below", RoundToInt64(-1e300), INT64_MIN},
        {"RoundToInt64 NaN", RoundToInt64(nan), 0},
        {"RoundRatio 1/2", RoundRatio(1, 2), 0},
        {"RoundRatio 3/2", RoundRatio(3, 2), 2},
        {"RoundRatio -5/2", RoundRatio(-5, 2), -2},
        {"RoundRatio -7/3", RoundRatio(-7, 3), -2},
        {"RoundRatio 10/3", RoundRatio(10, 3), 3},
        {"RoundRatio 11/3", RoundRatio(11, 3), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.want);
    }
}

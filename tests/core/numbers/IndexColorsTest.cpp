#include "core/numbers/IndexColors.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(IndexColors, TableAndBlends)
{
    EXPECT_EQ(IndexColor(0), 0x00B3FFu);  // red 255, green 179, blue 0
    EXPECT_EQ(IndexColor(1), 0x753E80u);  // red 128, green 62, blue 117
    EXPECT_EQ(IndexColor(19), 1453091u);
    // 20 mixes colour 0 and colour 6 half and half, on the squares.
    const uint32_t a = IndexColor(0), b = IndexColor(6);
    for (int shift = 0; shift < 24; shift += 8) {
        const double x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
        EXPECT_EQ((IndexColor(20) >> shift) & 0xFF, uint32_t(std::lround(std::sqrt((x * x + y * y) / 2))))
            << "byte " << shift / 8;
    }
    EXPECT_EQ(IndexColor(20) >> 24, 0u);
    EXPECT_EQ(IndexColor(INT32_MAX) >> 24, 0u);  // deep recursion ends
}

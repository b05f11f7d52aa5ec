#include "editor/preview/PreviewZoom.h"

#include <gtest/gtest.h>

using namespace PreviewZoom;

TEST(PreviewZoom, StepsBySquareRootOfTwoWithinTheRange)
{
    EXPECT_EQ(Stepped(100, 1), 141);
    EXPECT_EQ(Stepped(100, -1), 71);
    EXPECT_EQ(Stepped(20000, 1), 28284);
    EXPECT_FALSE(IsValid(28284));
    EXPECT_TRUE(IsValid(10));
    EXPECT_TRUE(IsValid(24000));
    EXPECT_FALSE(IsValid(9));
    EXPECT_DOUBLE_EQ(Factor(400), 0.5);
    EXPECT_DOUBLE_EQ(Factor(100), 1.0);
}

// A4 at 96 dpi: 794 x 1123 pixels at Z = 100.
TEST(PreviewZoom, FitShowsTheWholePageOrPair)
{
    EXPECT_EQ(TmmToPixels(2100, 1.0, 96), 794);
    EXPECT_EQ(TmmToPixels(2100, 0.5, 96), 1587);
    // A client of exactly one page at Z = 100 fits at 100; two pages
    // across need the width twice over, a quarter of the zoom.
    EXPECT_EQ(Fit(QSize(794, 1123), 1, 2100, 2970, 96, 96), 100);
    EXPECT_EQ(Fit(QSize(1588, 5000), 2, 2100, 2970, 96, 96), 100);
    EXPECT_EQ(Fit(QSize(794, 5000), 2, 2100, 2970, 96, 96), 25);
    EXPECT_EQ(Fit(QSize(10, 10), 1, 2100, 2970, 96, 96), MinZoom);
}

TEST(PreviewZoom, OriginAndScrollFollowThePagePoint)
{
    EXPECT_EQ(OriginOf(96, 1.0, 96), 2540);
    EXPECT_EQ(OriginOf(96, 0.5, 96), 1270);
    EXPECT_EQ(ScrollKeeping(100, 50, 4.0), 250);  // twice the size: (100 + 50) * 2 - 50
    EXPECT_EQ(ScrollKeeping(0, 0, 2.0), 0);
}

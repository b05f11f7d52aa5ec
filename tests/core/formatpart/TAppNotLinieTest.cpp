#include "core/formatpart/TAppNotLinie.h"
#include "core/formatpart/TLineNumbers.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(TAppNotLinie, IsBetterThan)
{
    struct { const char* name; TAppNotLinie a, b; bool want; } cases[] = {
        {"as thick and longer", {100, 900, 0, 3}, {200, 800, 0, 3}, true},
        {"as thick and shorter", {200, 800, 0, 3}, {100, 900, 0, 3}, false},
        {"equal", {200, 800, 0, 3}, {200, 800, 0, 3}, false},
        {"thicker and shorter", {0, 10, 0, 4}, {0, 900, 0, 3}, true},
        {"ends far apart", {INT32_MIN, INT32_MAX, 0, 1}, {0, 1, 0, 1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.IsBetterThan(c.b), c.want);
    }
}

TEST(TAppNotLinie, TransferChanges)
{
    TAppNotLinie line{10, 20, 30, 40};
    line.TransferChanges({10, 99, 30, 1}, {11, 21, 31, 41});
    EXPECT_EQ(line.L, 11);
    EXPECT_EQ(line.R, 20);  // changed here: kept
    EXPECT_EQ(line.Abst, 31);
    EXPECT_EQ(line.Breite, 40);
}

TEST(TLineNumbers, TransferChanges)
{
    const TLineNumbers old{TLineNumbers::lnPage, "5", 2};
    const TLineNumbers neu{TLineNumbers::lnChapter, "10", 2};
    TLineNumbers same = old;
    same.TransferChanges(old, neu);
    EXPECT_EQ(same.Art, TLineNumbers::lnChapter);
    EXPECT_EQ(same.WieOft, "10");
    EXPECT_EQ(same.Shift, 2);

    TLineNumbers local{TLineNumbers::lnColumn, "5", 0};
    local.TransferChanges(old, neu);
    EXPECT_EQ(local.Art, TLineNumbers::lnColumn);
    EXPECT_EQ(local.WieOft, "10");
    EXPECT_EQ(local.Shift, 0);
}

/*
 * Checks how the W, LB and LA numbers are read from bar-separated text, written back, and merged
 * when two versions differ.
 */
#include "core/formatpart/TFormatSilbentrennung.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(TFormatSilbentrennung, ReadsKeysInEitherCaseAndSkipsOthers)
{
    struct { const char* name; QByteArray text; TFormatSilbentrennung want; } cases[] = {
        {"as written", "W40|LB2|LA3", {40, 2, 3}},
        {"lower case, other order", "lb3|la2|w40", {40, 3, 2}},
        {"mixed case", "lB3|La2", {7, 3, 2}},
        {"other L fields skipped", "LX9|L|LB1", {7, 1, 8}},
        {"unknown keys and empty fields", "|Q5||W", {0, 9, 8}},
        {"huge", "W-99999999999|LB99999999999", {INT32_MIN, INT32_MAX, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The three start values differ, so a field the text does not name shows up as kept:
        // "LX9|L|LB1" changes the second alone and gives 7, 1, 8. A bare W still counts as named
        // and gives 0.
        TFormatSilbentrennung h{7, 9, 8};
        h.FromString(c.text);
        EXPECT_EQ(h, c.want);
    }
}

TEST(TFormatSilbentrennung, RoundTripAndMerge)
{
    const TFormatSilbentrennung h{-15, 0, 12};
    EXPECT_EQ(h.ToString(), "W-15|LB0|LA12");
    TFormatSilbentrennung back{1, 2, 3};
    back.FromString(h.ToString());
    EXPECT_EQ(back, h);

    TFormatSilbentrennung mine{40, 5, 3};
    // 40 and 3 still equal the old values and take 60 and 4; 5 was changed from 2 and stays.
    mine.TransferChanges({40, 2, 3}, {60, 3, 4});
    EXPECT_EQ(mine, (TFormatSilbentrennung{60, 5, 4}));
}

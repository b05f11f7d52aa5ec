/*
 * Checks the text form of lists of records, each with two ids and two spacing numbers, and the
 * merge of one record.
 */
#include "core/formatpart/TParaVorlAbst.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using TList = std::vector<TParaVorlAbst>;

}  // namespace

TEST(TParaVorlAbst, ListTextForms)
{
    const TList two{{4, 7, 120, 0}, {7, 7, 0, 0}};
    EXPECT_EQ(TParaVorlAbst::ListToString(two), "1:4|2:7|S120|A0|1:7|2:7|S0|A0");
    EXPECT_EQ(TParaVorlAbst::ListToString({}), "");

    // Each "1:" opens a record that the fields after it fill, so S4 ahead of the first one is
    // lost. A repeated id pair keeps the place of its first record: 1 and 2 stay ahead of 3 but
    // end with 9 and 1.
    struct { const char* name; QByteArray text; TList want; } cases[] = {
        {"round trip", TParaVorlAbst::ListToString(two), two},
        {"missing fields are 0", "1:4|S100", {{4, 0, 100, 0}}},
        {"2: before the first 1: is lost", "2:5|1:4", {{4, 0, 0, 0}}},
        {"lower case keys", "1:3|2:1|s5|a6", {{3, 1, 5, 6}}},
        {"negative ids dropped", "1:-1|2:3|S5|1:2|2:-4|1:2|2:2", {{2, 2, 0, 0}}},
        {"a pair named again keeps its last values", "1:1|2:2|S5|1:3|1:1|2:2|S9|A1", {{1, 2, 9, 1}, {3, 0, 0, 0}}},
        {"empty", "", {}},
        {"junk", "||S4|A|Q|1:|2:x", {{0, 0, 0, 0}}},
        {"huge", "1:99999999999|S99999999999", {{INT32_MAX, 0, INT32_MAX, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TParaVorlAbst::ListFromString(c.text), c.want);
    }
}

TEST(TParaVorlAbst, TransferChangesMergesSpacingNotIds)
{
    TParaVorlAbst mine{1, 2, 50, 7};
    // 50 equals the old value and becomes 60; 7 was changed from 5 and stays; the ids stay
    // although the new record has 3 and 4.
    mine.TransferChanges({1, 2, 50, 5}, {3, 4, 60, 6});
    EXPECT_EQ(mine, (TParaVorlAbst{1, 2, 60, 7}));
}

#include "core/formatpart/TFormatGuidelines.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(TFormatGuidelines, TextForms)
{
    const TFormatGuidelines g{100, 2500, 150, 1800, 2};
    EXPECT_EQ(g.ToString(), "U2|T100|H2500|M150|W1800");
    struct { const char* name; QByteArray text; TFormatGuidelines want; } cases[] = {
        {"round trip", g.ToString(), g},
        {"lower case", "u1|t5|h6|m7|w8", {5, 6, 7, 8, 1}},
        {"partial keeps the rest", "H9", {1, 9, 3, 4, 5}},
        {"damaged", "Tx|||Z7|U-|W99999999999", {0, 2, 3, INT32_MAX, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFormatGuidelines read{1, 2, 3, 4, 5};
        read.FromString(c.text);
        EXPECT_EQ(read, c.want);
    }
}

TEST(TFormatGuidelines, TransferChanges)
{
    TFormatGuidelines mine{1, 2, 30, 4, 0};
    mine.TransferChanges({1, 2, 3, 4, 0}, {10, 2, 3, 40, 1});
    EXPECT_EQ(mine, (TFormatGuidelines{10, 2, 30, 40, 1}));
}

#include "core/formatpart/TFormatCompatibility.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(TFormatCompatibility, FromStringByVersion)
{
    struct { const char* name; uint32_t version; QByteArray text; int32_t want; } cases[] = {
        {"0 at 90100 keeps the old redirecting", 90100, "0", 1},
        {"90199 too", 90199, "6", 7},
        {"from 90200 as written", 90200, "6", 6},
        {"current", 100400, "0", 0},
        {"not a number", 100400, "5x", 0},
        {"empty", 100400, "", 0},
        {"negative", 100400, "-2", -2},
        {"huge", 100400, "99999999999", INT32_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFormatCompatibility f{12345};
        f.FromString(c.version, c.text);
        EXPECT_EQ(f.F, c.want);
        EXPECT_EQ(f.ToString(), QByteArray::number(c.want));
    }
}

TEST(TFormatCompatibility, Redirecting0901IsBitZero)
{
    TFormatCompatibility f{6};
    EXPECT_FALSE(f.GetRedirecting0901());
    f.SetRedirecting0901(true);
    EXPECT_EQ(f.F, 7);
    EXPECT_TRUE(f.GetRedirecting0901());
    f.SetRedirecting0901(false);
    EXPECT_EQ(f.F, 6);
}

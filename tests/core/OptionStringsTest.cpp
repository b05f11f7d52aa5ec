/*
 * Checks how option strings are read: integers stop at their limits instead of overflowing, bars
 * separate fields, and keys match regardless of case.
 */
#include "core/OptionStrings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(OptionStrings, ReadIntSaturates)
{
    struct { const char* text; int32_t want; } cases[] = {
        {"12", 12}, {"-12x", -12}, {"", 0}, {"-", 0}, {"x5", 0}, {"007", 7},
        {"2147483647", INT32_MAX}, {"2147483648", INT32_MAX}, {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN}, {"99999999999999999999999999999", INT32_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(OptionStrings::ReadInt(c.text), c.want);
    }
    EXPECT_EQ(OptionStrings::ReadInt("300", 0, 255), 255);
    EXPECT_EQ(OptionStrings::ReadInt("-3", 0, 255), 0);
}

TEST(OptionStrings, FieldsAndKeys)
{
    // The length is given because the text contains a zero byte, at which a plain literal would
    // end. Fields stops there too, so "e" is not returned.
    const QByteArray text("a|bc||d\0|e", 10);
    const QList<QByteArrayView> fields = OptionStrings::Fields(text);
    ASSERT_EQ(fields.size(), 4);
    EXPECT_EQ(fields[0], "a");
    EXPECT_EQ(fields[1], "bc");
    EXPECT_EQ(fields[2], "");
    EXPECT_EQ(fields[3], "d");
    // Empty text still gives one field, so a caller can read the first without asking.
    EXPECT_EQ(OptionStrings::Fields("").size(), 1);
    EXPECT_TRUE(OptionStrings::HasKey("lb3", "LB"));
    EXPECT_TRUE(OptionStrings::HasKey("!p+", "!P"));
    EXPECT_FALSE(OptionStrings::HasKey("L", "LB"));
    EXPECT_FALSE(OptionStrings::HasKey("LA", "LB"));
}

#include "core/formatpart/StringArgument.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(StringArgument, DecodesMarkupAndAdaptsOldTexts)
{
    struct { const char* name; uint32_t version; QByteArray value; QString want; } cases[] = {
        {"escaped bar and braces", 100400, "a^'b^[c^]", "a|b^[c^]"},
        {"hex escape", 100400, "^00E9;", u"\u00E9"_qs},
        {"UTF-8", 100400, "\xC3\xA9", u"\u00E9"_qs},
        {"old ellipsis", 80000, "x\xC2\x85", u"x\u2026"_qs},
        {"current keeps C1", 100400, "x\xC2\x85", u"x\u0085"_qs},
        {"ends at NUL", 100400, QByteArray("ab\0cd", 5), "ab"},
        {"empty", 100400, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetStringArgument(c.version, c.value), c.want);
    }
}

/*
 * Checks how a version number packed with two decimal digits per part becomes text.
 */
#include "core/tables/VersionText.h"

#include <gtest/gtest.h>

TEST(VersionText, PackedDecimals)
{
    // The last two digits are dropped: 1020304 gives 01.02.03, and 99 gives nothing.
    struct { int32_t version; const char* want; } cases[] = {
        {100400, "10.04"}, {50201, "05.02"}, {99, ""}, {100, "01"}, {90300, "09.03"},
        {1020304, "01.02.03"}, {0, ""}, {-100400, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(VersionToStr(c.version), QString::fromLatin1(c.want));
    }
    EXPECT_EQ(GetProgramVersionStr(), QStringLiteral("10.04"));
    EXPECT_EQ(GetMajorVersion(), 10);
}

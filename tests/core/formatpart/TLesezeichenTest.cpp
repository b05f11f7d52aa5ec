/*
 * Checks that four numbers written as comma-ended text are read back by position, with damaged,
 * missing, surplus and huge items.
 */
#include "core/formatpart/TLesezeichen.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(TLesezeichen, TextForms)
{
    const TLesezeichen marks{{120, 0, 7, 99999}};
    EXPECT_EQ(marks.ToString(), "120,0,7,99999,");
    struct { const char* name; QByteArray text; TLesezeichen want; } cases[] = {
        {"round trip", marks.ToString(), marks},
        {"fewer items keep the rest", "5", {{5, 2, 3, 4}}},
        {"empty", "", {{1, 2, 3, 4}}},
        {"a damaged item is skipped", "5,x,,8", {{5, 2, 3, 8}}},
        {"more than four", "5,6,7,8,9,10", {{5, 6, 7, 8}}},
        {"huge", "99999999999,-99999999999", {{INT32_MAX, INT32_MIN, 3, 4}}},
        {"ends at NUL", QByteArray("5,6\0,7", 6), {{5, 6, 3, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from 1, 2, 3, 4 shows which places the text left alone: "5,x,,8" changes the
        // first and the last, so 2 and 3 stay.
        TLesezeichen read{{1, 2, 3, 4}};
        read.FromString(c.text);
        EXPECT_EQ(read, c.want);
    }
}

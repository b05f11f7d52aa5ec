/*
 * Checks the mapping from space kinds 0 to 9 to their codes, where the numbers just outside give
 * an empty text, and the routine that appends such a code to a buffer whole or not at all.
 */
#include "core/text/SpaceCodes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(SpaceCodes, SpaceKindToCode)
{
    const QByteArray want[] = {
        "", " ", "^!", "^_", "^.", "\xE2\x80\x8B", "\xE2\x80\x88^!", "\xE2\x80\x86^!", "\xE2\x80\x8A^!",
        "\xE2\x80\x86",
    };
    for (int32_t kind = 0; kind < 10; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(SpaceKindToCode(kind), want[kind]);
    }
    EXPECT_EQ(SpaceKindToCode(10), "");
    EXPECT_EQ(SpaceKindToCode(-1), "");
}

TEST(SpaceCodes, SpaceKindToPCharAppendsOnlyWhatFits)
{
    char buffer[8] = "ab";
    SpaceKindToPChar(6, buffer, sizeof buffer);  // 5 bytes after 2, and the NUL: exactly full
    EXPECT_EQ(QByteArray(buffer), "ab\xE2\x80\x88^!");
    SpaceKindToPChar(1, buffer, sizeof buffer);
    EXPECT_EQ(QByteArray(buffer), "ab\xE2\x80\x88^!");

    // Without a NUL in the four bytes there is no end to append to, so nothing changes.
    char unterminated[4] = {'x', 'y', 'z', 'w'};
    SpaceKindToPChar(1, unterminated, sizeof unterminated);
    EXPECT_EQ(QByteArray(unterminated, 4), "xyzw");
}

/*
 * Checks that a command's name and its prefixes are matched with case, that IsCommand wants the
 * whole name, and that a complete name counts as its own prefix.
 */
#include "core/markup/TCommandStr.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(TCommandStr, NamesCompareWithCase)
{
    TCommandStr c;
    c.Command = "s+";
    EXPECT_TRUE(c.IsCommand("s+"));
    EXPECT_FALSE(c.IsCommand("S+"));
    EXPECT_FALSE(c.IsCommand("s"));
    EXPECT_TRUE(c.CommandStarts("s"));
    EXPECT_TRUE(c.CommandStarts("s+"));
    EXPECT_FALSE(c.CommandStarts("s+x"));
    EXPECT_FALSE(c.CommandStarts("S"));
}

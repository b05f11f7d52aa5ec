/*
 * Checks how font descriptions stored by different versions are read: FontDelDots repairs old font
 * names, and Str2Schrift fills a TSchrift from the entries.
 */
#include "core/format/FontText.h"
#include "core/format/FormatFields.h"
#include "core/format/TSchrift.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(FontText, FontDelDots)
{
    // Only dots in a leading font entry, or one right after a "!3|" prefix, become spaces; the dot
    // in "s1.5" is a decimal point and stays.
    struct { const char* name; uint32_t version; QByteArray text; QByteArray want; } cases[] = {
        {"old version", 80400, "fTimes.New.Roman|s120", "fTimes New Roman|s120"},
        {"later version unchanged", 80500, "fTimes.New.Roman|s120", "fTimes.New.Roman|s120"},
        {"after a template prefix", 80000, "!3|fA.B|s1.5", "!3|fA B|s1.5"},
        {"prefix without font", 80000, "!3|s1.5", "!3|s1.5"},
        {"no font entry", 80000, "s1.5|fA.B", "s1.5|fA.B"},
        {"empty", 80000, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FontDelDots(c.version, c.text), c.want);
    }
}

TEST(FontText, Str2SchriftReadsTheFormOfItsVersion)
{
    TTestContext test;
    TSchrift current;
    // Full escaping hides the inner bar, so both entries form one field. The s999 lies behind the
    // real bar and must not overwrite the 120.
    Str2Schrift(100400, EscapeFormatStr("s120|u1", true) + "|s999", nullptr, current);
    EXPECT_EQ(current.Size, 120);
    EXPECT_EQ(current.Underline, 1);

    TSchrift old;
    Str2Schrift(80504, "s120|u1", nullptr, old);
    EXPECT_EQ(old.Size, 120);
    EXPECT_EQ(old.Underline, 1);

    TSchrift damaged;
    // Damaged entries may give any values, but must not throw.
    EXPECT_NO_THROW(Str2Schrift(100400, "s^|^zz\\", nullptr, damaged));
    EXPECT_NO_THROW(Str2Schrift(80000, "!|f.|sx|u", nullptr, damaged));
}

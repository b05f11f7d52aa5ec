/*
 * Trims blanks at both ends of marked-up text even when brackets stand outside them, and joins
 * neighbouring format spans. Both operations also drop spans that have no text left.
 */
#include "core/markup/MarkupTrimming.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(MarkupTrimming, TrimLooksThroughBrackets)
{
    // The separator byte 0x1D counts as a blank, the code "^." does not. Trimming goes on through
    // brackets, so blanks between two closings go as well, and a span that held nothing else
    // disappears.
    struct {
        const char* name;
        QByteArray in, want;
    } cases[] = {
        {"blanks inside a closing span", "{Fv+\\word  \\F}", "{Fv+\\word\\F}"},
        {"blanks inside an opening span", "{Fv+\\ \t word\\F}", "{Fv+\\word\\F}"},
        {"all trim characters", " \r\n\t\x1D" "a b\x1D\r\n", "a b"},
        {"blank between two closings", "{Ia\\{Fb\\x \\F} \\I}", "{Ia\\{Fb\\x\\F}\\I}"},
        {"a no-break space code is no blank", "^. a ^.", "^. a ^."},
        {"only blanks", "  \t ", ""},
        {"an empty span goes after trimming", "{Fv+\\  \\F}a", "a"},
        {"unopened closing at the end", "a \\F}", "a\\F}"},
        {"brace without opening", "a\\", "a\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TrimMarkup(c.in), c.want);
    }
}

TEST(MarkupTrimming, MergeFormatAreas)
{
    // Spans merge if a closing is followed at once by an opening with exactly equal parameters. In
    // "reopened inside another span" the closing before "{Fv+\" belongs to the outer "{Fb+\" span,
    // so the two "v+" spans stay apart. Removing an empty inner span can empty the outer one,
    // which then goes too.
    struct {
        const char* name;
        QByteArray in, want;
    } cases[] = {
        {"two spans of one format", "{Fv+\\ab\\F}{Fv+\\cd\\F}", "{Fv+\\abcd\\F}"},
        {"three in a row", "{Fb+\\a\\F}{Fb+\\b\\F}{Fb+\\c\\F}", "{Fb+\\abc\\F}"},
        {"different formats stay apart", "{Fv+\\ab\\F}{Fb+\\cd\\F}", "{Fv+\\ab\\F}{Fb+\\cd\\F}"},
        {"a prefix of the parameters is not the same", "{Fb\\a\\F}{Fb+\\b\\F}", "{Fb\\a\\F}{Fb+\\b\\F}"},
        {"text between the spans", "{Fv+\\a\\F}x{Fv+\\b\\F}", "{Fv+\\a\\F}x{Fv+\\b\\F}"},
        {"empty span removed", "a{Fv+\\\\F}b", "ab"},
        {"span left empty by an inner one", "a{Fb+\\{Fv+\\\\F}\\F}b", "ab"},
        {"no parameters", "{F\\a\\F}{F\\b\\F}", "{F\\ab\\F}"},
        {"reopened inside another span", "{Fb+\\x{Fv+\\a\\F}\\F}{Fv+\\c\\F}", "{Fb+\\x{Fv+\\a\\F}\\F}{Fv+\\c\\F}"},
        {"unterminated opening", "{Fv+\\a\\F}{Fv+", "{Fv+\\a\\F}{Fv+"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MergeFormatAreas(c.in), c.want);
    }
}

/*
 * Feeds FormatText from two tables, one of formats with the text they must give and one of formats
 * that must throw EConvertError instead of returning partly filled text.
 */
#include "editor/FormatText.h"

#include "core/numbers/NumberParsing.h"

#include <gtest/gtest.h>

// After an explicit index the next plain placeholder goes on from there: %1:s takes b, %0:s takes
// a, and the following %s takes argument 1, b again. Integer precision counts digits without the
// sign, so -7 with %.3d becomes -007.
TEST(FormatText, FillsPlaceholders)
{
    struct {
        const char* name;
        const char* format;
        QVariantList args;
        QString want;
    } cases[] = {
        {"text and integer", "%s has %d parts", {QStringLiteral("a.qrx"), 5}, "a.qrx has 5 parts"},
        {"widths", "[%5d|%-5d]", {42, 42}, "[   42|42   ]"},
        {"integer precision pads with zeros", "%.3d %.3d", {7, -7}, "007 -007"},
        {"explicit index moves the next one", "%1:s %0:s %s", {QStringLiteral("a"), QStringLiteral("b")}, "b a b"},
        {"hexadecimal", "%x %.4x", {255, 255}, "FF 00FF"},
        {"fixed point", "%.2f", {3.14159}, "3.14"},
        {"fixed point from an integer", "%.1f", {3}, "3.0"},
        {"text precision cuts", "%.3s", {QStringLiteral("abcdef")}, "abc"},
        {"percent sign", "100%% of %d", {2}, "100% of 2"},
        {"no placeholders", "plain", {}, "plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatText(QString::fromUtf8(c.format), c.args), c.want);
    }
}

// Types are checked strictly: %s refuses an integer, although %f above accepts one. Indexes count
// from 0, so %3:s needs a list of four.
TEST(FormatText, ArgumentsThatDoNotFitThrow)
{
    struct {
        const char* name;
        const char* format;
        QVariantList args;
    } cases[] = {
        {"missing argument", "%d and %d", {1}},
        {"text for an integer", "%d", {QStringLiteral("x")}},
        {"integer for a text", "%s", {5}},
        {"unknown type", "%q", {1}},
        {"cut-off placeholder", "50%", {}},
        {"index beyond the list", "%3:s", {QStringLiteral("a")}},
        {"absurd width", "%99999d", {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(FormatText(QString::fromUtf8(c.format), c.args), EConvertError);
    }
}

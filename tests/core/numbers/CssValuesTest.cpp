/*
 * Checks the conversion of CSS lengths to tenths of a point or of a millimetre, the writing of
 * such values, and the splitting of a style text into declarations. Relative lengths are taken
 * from a reference value, which is also the result for unreadable text. One value, Undefined,
 * stands for no length and has to pass through the conversions unchanged.
 */
#include "core/numbers/CssValues.h"
#include "support/TestSupport.h"
#include "tests/core/NumberLocale.h"

#include <gtest/gtest.h>

namespace {
// INT32_MIN + 1, so INT32_MIN itself remains an ordinary number, as the TmmToCss case shows.
constexpr int32_t Undefined = int32_t(0x80000001u);
}

// Each TEST_P body runs once for every parameter of the fixture and never looks at it, so the same
// results must hold for all of them.
class CssValues : public TNumberLocaleTest {};
INSTANTIATE_NUMBER_LOCALES(CssValues);

TEST_P(CssValues, LengthsToDeciPoints)
{
    // Results are tenths of a point: 4px is 3pt and gives 30, 10mm is 28.35pt and gives 283. A
    // bare number is a factor of ref unless a default unit is passed: 1.5 of 100 is 150, but 12
    // with "pt" is 120. An Undefined ref stays Undefined under a percentage or a factor instead of
    // being multiplied, and sizes beyond 32 bits stop at the limits.
    struct { const char* name; const char* text; int32_t ref; const char* unit; int32_t want; } cases[] = {
        {"points", "12pt", 100, "", 120},
        {"inch", "1in", 100, "", 720},
        {"pica", "1pc", 100, "", 120},
        {"em is not an exponent", "2em", 100, "", 200},
        {"ex is not an exponent", "2ex", 100, "", 100},
        {"pixels", "4px", 100, "", 30},
        {"millimetres", "10mm", 100, "", 283},
        {"percent of ref", "150%", 100, "", 150},
        {"bare factor", "1.5", 100, "", 150},
        {"bare number takes the default unit", "12", 100, "pt", 120},
        {"exponent", "1.2e1pt", 100, "", 120},
        {"unreadable gives ref", "abc", 77, "", 77},
        {"empty gives ref", "", 77, "", 77},
        {"unit case counts", "12PT", 10, "", 120},
        {"percent of undefined", "50%", Undefined, "", Undefined},
        {"factor of undefined", "2", Undefined, "", Undefined},
        {"absolute unit needs no ref", "3pt", Undefined, "", 30},
        {"absurd size saturates", "1e300pt", 0, "", INT32_MAX},
        {"absurd millimetres saturate", "-1e300mm", 0, "", INT32_MIN},
        {"negative", "-1.5pt", 0, "", -15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CssLengthToDeciPt(c.text, c.ref, c.unit), c.want);
    }
}

TEST_P(CssValues, LengthsToTenthsOfMillimetres)
{
    EXPECT_EQ(CssLengthToTmm("1cm", 0, ""), 100);
    EXPECT_EQ(CssLengthToTmm("1in", 0, ""), 254);
    EXPECT_EQ(CssLengthToTmm("50%", 200, ""), 100);
    EXPECT_EQ(CssLengthToTmm("x", Undefined, ""), Undefined);
}

TEST_P(CssValues, WritingLengths)
{
    EXPECT_EQ(DeciPtToCss(125), "12.5pt");
    EXPECT_EQ(DeciPtToCss(120), "12pt");
    EXPECT_EQ(DeciPtToCss(-5), "-0.5pt");
    EXPECT_EQ(DeciPtToCss(Undefined), "");
    EXPECT_EQ(TmmToCss(254), "25.4mm");
    EXPECT_EQ(TmmToCss(INT32_MIN), "-214748364.8mm");
    for (const int32_t v : {0, 7, 125, 2000, -33}) {
        SCOPED_TRACE(v);
        // The reference is 0, so a written text that could not be read back would give 0 and fail
        // for the other values.
        EXPECT_EQ(CssLengthToDeciPt(QString::fromLatin1(DeciPtToCss(v)), 0, ""), v);
    }
}

TEST(CssDeclarations, SplitOneAtATime)
{
    // Each call cuts one declaration off the front of style, up to and including its semicolon,
    // and trims name and value. False means that this piece was no full declaration, not that the
    // text is finished, so a caller's loop has to go on until style is empty.
    QString style = "  color : red ; font-size:12pt;;margin";
    QString name, value;
    EXPECT_TRUE(NextCssDeclaration(style, name, value));
    EXPECT_EQ(name, "color");
    EXPECT_EQ(value, "red");
    EXPECT_EQ(style, " font-size:12pt;;margin");
    EXPECT_TRUE(NextCssDeclaration(style, name, value));
    EXPECT_EQ(name, "font-size");
    EXPECT_EQ(value, "12pt");
    EXPECT_FALSE(NextCssDeclaration(style, name, value));  // the empty one
    EXPECT_FALSE(NextCssDeclaration(style, name, value));  // a name without value
    EXPECT_EQ(name, "margin");
    EXPECT_EQ(style, "");
    EXPECT_EQ(CssDeclaration("color", " red "), "color:red;");
}

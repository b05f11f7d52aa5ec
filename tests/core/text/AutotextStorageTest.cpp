/*
 * Checks the conversion of autotext between UTF-8 and its stored form of one byte per character. A
 * character that cannot be stored as its own byte becomes 0x1E, four hexadecimal digits and 0x1F.
 */
#include "core/text/AutotextStorage.h"
#include "core/text/LegacyCodePage.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(AutotextStorage, ToIni)
{
    TTestContext test;
    // The literals are split after the control byte because a hexadecimal escape would otherwise
    // swallow the digits that follow. Beyond the BMP, each surrogate gets its own code.
    struct { const char* name; QString text; QByteArray stored; } cases[] = {
        {"Greek alpha", u"\u03B1"_qs, "\x1E" "03B1\x1F"},
        {"ASCII and Latin-1", u"a^pé"_qs, "a^p\xE9"},
        {"upper-case digits", u"\u20AC\u00FF\uABCD"_qs, "\x1E" "20AC\x1F\xFF\x1E" "ABCD\x1F"},
        {"C1 character the code page lacks", u"\u0080"_qs, "\x1E" "0080\x1F"},
        {"outside the BMP: both halves", u"\U0001D49C"_qs, "\x1E" "D835\x1F\x1E" "DC9C\x1F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AutotextToIni(c.text.toUtf8()), c.stored);
        EXPECT_EQ(AutotextFromIni(c.stored), c.text.toUtf8());
    }
}

TEST(AutotextStorage, FromIni)
{
    // A malformed code loses only its 0x1E, and the rest is read as text. Surrogates that form no
    // valid pair become U+FFFD.
    struct { const char* name; QByteArray stored; QString text; } cases[] = {
        {"lower-case digits", "\x1E" "03b1\x1F", u"\u03B1"_qs},
        {"closing character not checked", "\x1E" "03B1xy", u"\u03B1y"_qs},
        {"value below 32: only the start goes", "\x1E" "001F\x1F", u"001F\x1F"_qs},
        {"not hexadecimal", "\x1E" "03G1\x1F", u"03G1\x1F"_qs},
        {"too short", "a\x1E" "03B1", u"a03B1"_qs},
        {"at the end", "a\x1E", u"a"_qs},
        {"bytes as Latin-1", "\xE9\x80", u"\u00E9\u0080"_qs},
        {"codes in a row", "\x1E\x1E" "0041\x1F", u"A"_qs},
        {"lone surrogate", "\x1E" "D835\x1Fz", u"\uFFFDz"_qs},
        {"reversed pair", "\x1E" "DC9C\x1F\x1E" "D835\x1F", u"\uFFFD\uFFFD"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AutotextFromIni(c.stored), c.text.toUtf8());
    }
}

// A character of U+0080..U+00FF that the code page holds under another byte
// would be read back as a different character: it is stored as a code.
TEST(AutotextStorage, RoundTripUnderAnotherCodePage)
{
    TTestContext test;
    SetLegacyCodePage("windows-1251");
    const QString text = u"caf\u00E9 \u0436 \u00A0\u00BB"_qs;
    const QByteArray stored = AutotextToIni(text.toUtf8());
    // In windows-1251 the byte E9 is a Cyrillic letter, so é needs a code, while A0 and BB mean
    // the same there and stay single bytes.
    EXPECT_EQ(stored, "caf\x1E" "00E9\x1F \x1E" "0436\x1F \xA0\xBB");
    EXPECT_EQ(AutotextFromIni(stored), text.toUtf8());
}

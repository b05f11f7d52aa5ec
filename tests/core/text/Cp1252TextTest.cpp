/*
 * Checks the conversion of Windows-1252 codes to Unicode: byte by byte against Python's own
 * decoder, then for the variant that spares two codes, and last inside texts whose version number
 * decides what is converted.
 */
#include "core/text/Cp1252Text.h"
#include "support/TestSupport.h"
#include "tests/core/Python3.h"

#include <gtest/gtest.h>

TEST(Cp1252Text, AnsiCharToWideAgreesWithPython)
{
    // Python refuses the undefined bytes such as 0x81; the script then prints the byte itself,
    // which is the value wanted from AnsiCharToWide.
    const auto lines = RunPython3(
        "for b in range(256):\n"
        "    try: print('%X' % ord(bytes([b]).decode('cp1252')))\n"
        "    except UnicodeDecodeError: print('%X' % b)\n");
    if (!lines)
        GTEST_SKIP() << "python3 is not installed";
    ASSERT_EQ(lines->size(), 256);
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(AnsiCharToWide(uint8_t(b)), lines->at(b).toUInt(nullptr, 16));
    }
}

TEST(Cp1252Text, Cp1252ToUnicodeLeavesEuroAndEllipsis)
{
    struct { char16_t code, want; } cases[] = {
        {0x80, 0x80}, {0x85, 0x85}, {0x81, 0x81}, {0x82, 0x201A}, {0x8E, 0x017D}, {0x93, 0x201C},
        {0x9F, 0x0178}, {0x41, 0x41}, {0xE9, 0xE9}, {0x201C, 0x201C},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.code));
        EXPECT_EQ(Cp1252ToUnicode(c.code), c.want);
    }
}

TEST(Cp1252Text, UpgradeLegacyTextByVersion)
{
    // U+0085 becomes an ellipsis here, unlike in Cp1252ToUnicode, while U+0080 stays. U+200B is
    // still replaced at 80600 but no longer at 90000.
    const QString text = u"a\u200Bb\u0093c\u0085d\u0080e\u0081"_qs;
    struct { const char* name; int32_t vers; QString want; } cases[] = {
        {"old: joiner and punctuation", 80500, u"a\u2060b\u201Cc\u2026d\u0080e\u0081"_qs},
        {"last joiner version", 80600, u"a\u2060b\u201Cc\u2026d\u0080e\u0081"_qs},
        {"joiner kept", 90000, u"a\u200Bb\u201Cc\u2026d\u0080e\u0081"_qs},
        {"last converted version", 90100, u"a\u200Bb\u201Cc\u2026d\u0080e\u0081"_qs},
        {"current", 90200, text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UpgradeLegacyText(c.vers, text), c.want);
    }
}

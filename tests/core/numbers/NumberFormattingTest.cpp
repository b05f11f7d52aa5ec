#include "core/numbers/NumberFormatting.h"

#include "core/tables/DefinitionTables.h"
#include "core/numbers/NumericSortKeys.h"
#include "support/TestSupport.h"
#include "tests/core/Python3.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

// Text from code points, so expectations show exactly which characters.
QString U(std::initializer_list<char32_t> codePoints)
{
    QString text;
    for (const char32_t c : codePoints)
        text += QString::fromUcs4(&c, 1);
    return text;
}

// The rows whose style writes plain digits of a script: a zero digit and no
// rule of its own (the three lettered series have a first letter instead).
bool WritesScriptDigits(const TNumberingStyle& row)
{
    return row.Zero != 0 && row.Code != NumberStyle::ParenthesizedLetter
        && row.Code != NumberStyle::CircledUpper && row.Code != NumberStyle::CircledLower;
}

}  // namespace

TEST(NumberFormatting, StylesWithRulesOfTheirOwn)
{
    struct { const char* name; int32_t n; uint8_t style; QString want; } cases[] = {
        {"decimal", 27, 1, "27"},
        {"decimal negative", -5, 1, "-5"},
        {"roman lower", 1994, 2, "mcmxciv"},
        {"roman upper", 5, 3, "V"},
        {"roman apostrophus lower", 4000, 2, "m|))"},
        {"letters upper", 27, 5, "AA"},
        {"letters lower", 28, 4, "ab"},
        {"one letter cycles", 27, 7, "A"},
        {"one letter lower", 52, 6, "z"},
        {"one letter of zero", 0, 7, ""},
        {"greek small", 25, 8, U({0x03B1, 0x03B1})},
        {"greek capital", 24, 9, U({0x03A9})},
        {"greek letter cycles", 25, 10, U({0x03B1})},
        {"greek capital letter cycles", 48, 11, U({0x03A9})},
        {"hebrew letters", 23, 12, U({0x05D0, 0x05D0})},
        {"hebrew letter cycles", 23, 13, U({0x05D0})},
        {"greek numeral", 1, 34, U({0x03B1, 0x0374})},
        {"greek numeral upper", 6, 35, U({0x03DA, 0x0374})},
        {"greek numeral upper stigma", 16, 35, U({0x0399, 0x03DA, 0x0374})},
        {"hebrew numeral", 15, 36, U({0x05D9, 0x05D4})},
        {"hebrew numeral tet vav", 15, 39, U({0x05D8, 0x05D5})},
        {"abjad letter cycles", 29, 38, U({0x0623})},
        {"superscript", 123, 41, U({0x00B9, 0x00B2, 0x00B3})},
        {"parenthesized letter", 27, 43, U({0x249C})},
        {"circled capital", 3, 44, U({0x24B8})},
        {"circled small", 26, 45, U({0x24E9})},
        {"unicode roman", 4, 68, U({0x2163})},
        {"unicode roman lower", 4, 69, U({0x2173})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatNumber(c.n, c.style), c.want);
    }
}

TEST(NumberFormatting, TableCodesWriteScriptDigitsOrDecimal)
{
    struct { const char* name; int32_t n; uint8_t style; QString want; } cases[] = {
        {"kannada", 27, 22, U({0x0CE8, 0x0CED})},
        {"mathematical sans-serif bold", 27, 65, U({0x1D7EE, 0x1D7F3})},
        {"arabic-indic", 1905, 14, U({0x0661, 0x0669, 0x0660, 0x0665})},
        {"subscript", 12, 42, U({0x2081, 0x2082})},
        {"style code 0 is in no row", 27, 0, "27"},
        {"unknown code", 27, 70, "27"},
        {"largest code", 27, 255, "27"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatNumber(c.n, c.style), c.want);
    }
}

// Every digit set of the table, supplementary planes included, must read
// back as the number written, and the Unicode database must agree that the
// characters are those digits. Python knows no digit value for the tag
// characters and the Tibetan half digits, which the table uses all the same;
// those rows are checked by the read-back only.
TEST(NumberFormatting, ScriptDigitsReadBackAndAgreeWithPython)
{
    const int32_t numbers[] = {0, 7, 42, 1905, 2147483647};
    QByteArray input;
    for (const TNumberingStyle& row : NumberingStyles) {
        if (!WritesScriptDigits(row))
            continue;
        for (const int32_t n : numbers) {
            const QString text = FormatNumber(n, uint8_t(row.Code));
            SCOPED_TRACE(row.Name.toString().toStdString() + " " + std::to_string(n));
            int32_t last = 1;
            int32_t value = -1;
            ASSERT_TRUE(ScanNumber(text, 1, last, value));
            EXPECT_EQ(value, n);
            EXPECT_EQ(last, text.size());
            input += QByteArray::number(row.Code) + ' ' + QByteArray::number(n) + ' ' + text.toUtf8() + '\n';
        }
    }
    const auto lines = RunPython3(
        "import sys, unicodedata\n"
        "for line in sys.stdin.buffer.read().decode('utf-8').splitlines():\n"
        "    code, n, text = line.split(' ')\n"
        "    values = [unicodedata.digit(ch, None) for ch in text]\n"
        "    if None in values:\n"
        "        print(code, n, 'none')\n"
        "    else:\n"
        "        print(code, n, ''.join(str(v) for v in values))\n",
        input);
    if (!lines)
        GTEST_SKIP() << "python3 not installed";
    for (const QByteArray& line : *lines) {
        const QList<QByteArray> fields = line.split(' ');
        ASSERT_EQ(fields.size(), 3) << line.constData();
        SCOPED_TRACE(line.constData());
        const int32_t code = fields[0].toInt();
        if (fields[2] == "none") {
            EXPECT_TRUE(code == 27 || code == 67) << "only the tag and Tibetan half digits lack values";
            continue;
        }
        EXPECT_EQ(fields[2], fields[1]);
    }
}

TEST(NumberFormatting, MarkedTextIsUtf8WithoutBarEscape)
{
    EXPECT_EQ(FormatNumberMarked(42, 14), QByteArray("\xD9\xA4\xD9\xA2"));
    EXPECT_EQ(FormatNumberMarked(4000, 3), QByteArray("M|))"));
    EXPECT_EQ(FormatNumberMarked(7, 65), FormatNumber(7, 65).toUtf8());
    EXPECT_EQ(FormatNumberMarked(0, 41), QByteArray());
}

TEST(NumberFormatting, BufferFormCutsAtWholeCharacters)
{
    struct { const char* name; int32_t n; uint8_t style; } cases[] = {
        {"short", 27, 5},
        {"long ascii roman", 2147483647, 3},
        {"long unicode roman", 38888, 68},
        {"supplementary digits", 2147483647, 65},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<char, FormatNumberBufferSize> buffer;
        buffer.fill('x');
        FormatNumberToPChar(c.n, c.style, buffer);
        const size_t length = strnlen(buffer.data(), buffer.size());
        ASSERT_LT(length, buffer.size());
        const QByteArray whole = FormatNumberMarked(c.n, c.style);
        const QByteArray written(buffer.data(), qsizetype(length));
        EXPECT_TRUE(whole.startsWith(written));
        // Cut only where the next character would not have fit, and never
        // inside one: what was written decodes back to whole characters.
        EXPECT_TRUE(FormatNumber(c.n, c.style).startsWith(QString::fromUtf8(written)));
        if (written.size() < whole.size()) {
            EXPECT_GT(written.size(), qsizetype(buffer.size()) - 1 - 4);
        }
    }
}

TEST(NumberFormatting, BufferFormOfUnicodeRomanKeepsFourBytesOfRoom)
{
    // Each numeral is three bytes but asks for four: 13 fit into 40 bytes
    // (after 12 there are 4 left, after 13 only 1).
    const QString whole = FormatNumber(38888, 68);
    ASSERT_GT(whole.size(), 13);
    std::array<char, FormatNumberBufferSize> buffer;
    FormatNumberToPChar(38888, 68, buffer);
    EXPECT_EQ(QByteArray(buffer.data()), whole.left(13).toUtf8());
}

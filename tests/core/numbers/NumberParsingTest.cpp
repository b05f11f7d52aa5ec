/*
 * Checks the readers and writers for integers, hexadecimal numbers, rectangles and floats. The
 * readers come in families with different answers to bad input: strict ones throw EConvertError,
 * Try forms return false and leave the target alone, and lenient ones take the leading part they
 * can read or give 0. Most tests run once per parameter of TNumberLocaleTest with fixed
 * expectations; FloatToFixed, which follows Qt's default locale, has a test of its own.
 */
#include "core/numbers/NumberParsing.h"
#include "support/TestSupport.h"
#include "tests/core/NumberLocale.h"

#include <QLocale>
#include <gtest/gtest.h>

// The texts handled here are data rather than display, so their decimal separator must be a point
// whatever parameter the fixture runs with.
class NumberParsing : public TNumberLocaleTest {};
INSTANTIATE_NUMBER_LOCALES(NumberParsing);

namespace {

// Gives the message of the EConvertError thrown by the strict reader, or "no error" if it returns,
// so one comparison covers both the throw and its text. An exception of another type passes
// through and fails the test.
std::string ConversionError(const QByteArray& s, bool isUnsigned = false)
{
    try {
        if (isUnsigned)
            StrToUIntStrictA(s);
        else
            StrToIntStrictA(s);
    } catch (const EConvertError& error) {
        return error.what();
    }
    return "no error";
}

}  // namespace

TEST_P(NumberParsing, StrictIntegers)
{
    EXPECT_EQ(StrToIntStrictA("-12"), -12);
    // A lone minus sign is accepted and reads as 0, even by the strict reader; only a text without
    // any characters is called empty.
    EXPECT_EQ(StrToIntStrictA("-"), 0);
    EXPECT_EQ(StrToIntStrictA("-2147483648"), INT32_MIN);
    EXPECT_EQ(StrToUIntStrictA("4294967295"), 4294967295u);
    EXPECT_EQ(ConversionError("12a"), "String is not numeric");
    EXPECT_EQ(ConversionError(" 12"), "String is not numeric");
    EXPECT_EQ(ConversionError(""), "String is empty");
    EXPECT_EQ(ConversionError("-1", true), "String is not numeric");
    EXPECT_EQ(ConversionError("", true), "String is empty");
    int32_t n = 99;
    EXPECT_FALSE(TryStrToIntA("1.5", n));
    // The variable was set to 99 beforehand to show that a failed Try call does not write to it.
    EXPECT_EQ(n, 99);
    EXPECT_TRUE(TryStrToIntA("42", n));
    EXPECT_EQ(n, 42);
    EXPECT_EQ(StrToIntDefA("x", 7), 7);
    EXPECT_EQ(StrToIntDefA("", 7), 7);
    EXPECT_EQ(StrToIntDefA("-8", 7), -8);
    EXPECT_EQ(IntToStrA(INT32_MIN), "-2147483648");
    EXPECT_EQ(Int64ToStrA(-9000000000LL), "-9000000000");
}

// The Int64 readers refuse what does not fit instead of wrapping: a
// wrapped id would name another object.
TEST_P(NumberParsing, Int64ReadersNeverWrap)
{
    EXPECT_EQ(StrToInt64StrictA("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(StrToInt64StrictA("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(StrToInt64StrictA("-"), 0);
    struct { const char* name; QByteArray text; const char* message; } failures[] = {
        {"empty", "", "String is empty"},
        {"letter", "12x", "String is not numeric"},
        {"one above the largest", "9223372036854775808", "String is not numeric"},
        {"one below the smallest", "-9223372036854775809", "String is not numeric"},
    };
    for (const auto& c : failures) {
        SCOPED_TRACE(c.name);
        try {
            StrToInt64StrictA(c.text);
            // Reached only if the reader returns; without it a missing exception would go
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
        int64_t n = 99;
        EXPECT_FALSE(TryStrToInt64A(c.text, n));
        EXPECT_EQ(n, 99);
    }
    // LeadingInt64A reads digits only, so a minus sign already ends the number and gives 0. Before
    // taking a digit it makes sure the result still fits: in 9223372036854775809 the final 9 would
    // go past INT64_MAX, so the 18 digits before it are the result.
    struct { const char* name; QByteArray text; int64_t want; } leading[] = {
        {"digits then text", "12x", 12},
        {"no digits", "x12", 0},
        {"no sign", "-12", 0},
        {"largest", "9223372036854775807", INT64_MAX},
        {"stops before the digit that overflows", "9223372036854775809", 922337203685477580},
    };
    for (const auto& c : leading) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LeadingInt64A(c.text), c.want);
    }
}

TEST_P(NumberParsing, LenientIntegers)
{
    struct { const char* name; const char* text; int32_t want; } cases[] = {
        {"smallest Integer", "-2147483648", INT32_MIN},
        {"leading digits", "123abc", 123},
        {"no digits", "abc", 0},
        {"lone sign", "-", 0},
        {"empty", "", 0},
        {"null", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PAnsiCharToInt(c.text), c.want);
    }
    // The unsigned reader takes no sign, so it finds no digits and gives 0.
    EXPECT_EQ(PAnsiCharToUInt("-5"), 0u);
    EXPECT_EQ(PAnsiCharToUInt("4294967295|"), 4294967295u);
    EXPECT_EQ(PCharToInt(u"-2147483648"), INT32_MIN);
    // U+0661 is a digit in Unicode but not an ASCII one, and therefore ends the number.
    EXPECT_EQ(PCharToInt(u"17\u0661"), 17);
    // An empty text passes as all digits, so a caller that needs a number must test for emptiness
    // itself.
    EXPECT_TRUE(IsAllDigits(u""));
    EXPECT_TRUE(IsAllDigits(u"0123"));
    EXPECT_FALSE(IsAllDigits(u"12 "));
}

TEST_P(NumberParsing, ScanningAdvancesOverWhatWasRead)
{
    // The scanners move the pointer past what they read, which lets a caller continue at the
    // separator. Here it passes three characters and stops at the comma.
    const char* text = "-12,7";
    const char* p = text;
    int32_t n = 0;
    EXPECT_TRUE(ScanIntA(p, n));
    EXPECT_EQ(n, -12);
    EXPECT_EQ(p, text + 3);
    p = "-x";
    EXPECT_TRUE(ScanIntA(p, n));  // the sign alone counts as read
    EXPECT_EQ(n, 0);
    p = "x";
    EXPECT_FALSE(ScanIntA(p, n));
    uint32_t u = 0;
    p = "-1";
    // Unlike ScanIntA, the unsigned scanner does not take a sign as something read.
    EXPECT_FALSE(ScanUIntA(p, u));
    p = "31;";
    EXPECT_TRUE(ScanUIntA(p, u));
    EXPECT_EQ(u, 31u);
    EXPECT_EQ(*p, ';');
}

TEST_P(NumberParsing, Rectangles)
{
    // A bar or a backslash ends the rectangle and the rest is ignored. Before that exactly four
    // numbers are required, with no blanks between them.
    EXPECT_EQ(StrToRectA("1,2,30,-40|rest"), (TRect{1, 2, 30, -40}));
    EXPECT_EQ(StrToRectA("1,2,3,4\\rest"), (TRect{1, 2, 3, 4}));
    EXPECT_THROW(StrToRectA("1,2,3"), EConvertError);
    EXPECT_THROW(StrToRectA("1,2,3,4,5"), EConvertError);
    EXPECT_THROW(StrToRectA("1, 2,3,4"), EConvertError);
}

TEST_P(NumberParsing, Hexadecimal)
{
    // -1 is the result for a bad digit and also for FFFFFFFF, so the return value alone cannot
    // tell the two apart.
    struct { const char* name; QString s; int32_t want; } cases[] = {
        {"lower", "ff", 255},
        {"upper", "FF", 255},
        {"bad digit", "fg", -1},
        {"empty", "", 0},
        {"eight digits", "7fffffff", INT32_MAX},
        {"all bits", "FFFFFFFF", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HexToInt(c.s), c.want);
        EXPECT_EQ(HexToIntA(c.s.toLatin1()), c.want);
    }
    // The length limits what is read: 1a is 26, and the Z characters after it are never looked at.
    // Length 0 gives 0.
    EXPECT_EQ(HexToIntBufA("1aZZ", 2), 26);
    // Only the ASCII digits and letters: not their neighbours, not a wider
    // unit whose low byte is one.
    const std::pair<uint32_t, int32_t> digits[] = {
        {'0', 0}, {'9', 9}, {'a', 10}, {'f', 15}, {'A', 10}, {'F', 15}, {'/', -1}, {':', -1},
        {'@', -1}, {'G', -1}, {'`', -1}, {'g', -1}, {0x130, -1}, {0xFF10, -1}, {0x10041, -1},
    };
    for (const auto& [c, want] : digits)
        EXPECT_EQ(HexDigitValue(c), want) << c;
    EXPECT_EQ(HexToIntBufA("1a", 0), 0);
    EXPECT_EQ(IntToHexL(255, 4), "00ff");
    // The second argument is a minimum width; longer values are not cut. Negative values are
    // written as 32 bits, so -1 takes eight digits.
    EXPECT_EQ(IntToHexL(0x12345, 2), "12345");
    EXPECT_EQ(IntToHexLA(0, 0), "0");
    EXPECT_EQ(HexA(-1, 2), "ffffffff");
}

TEST_P(NumberParsing, FloatWriters)
{
    // The arguments are minimum width, number of decimals, and value. Padding goes on the left.
    EXPECT_EQ(FloatToFixedA(0, 2, 3.14159), "3.14");
    EXPECT_EQ(FloatToFixedA(8, 1, -2.26), "    -2.3");
    EXPECT_EQ(FloatToTrimmedA(0, 1, 12.0), "12");
    EXPECT_EQ(FloatToTrimmedA(0, 1, 12.5), "12.5");
    EXPECT_EQ(FloatToTrimmedA(0, 0, 12.0), "12");
    // Trimming applies only to zeros after a decimal point; without that limit 120 would turn into
    // 12.
    EXPECT_EQ(FloatToTrimmedA(0, 0, 120.0), "120");  // no decimals: zeros of the integer stay
    // The zeros go first and the padding follows: 1.500 becomes 1.5 and is then filled up to six
    // characters.
    EXPECT_EQ(FloatToTrimmedA(6, 3, 1.5), "   1.5");
}

TEST_P(NumberParsing, FloatReaders)
{
    // Reading stops at the first character that cannot continue the number. An exponent counts
    // only if digits follow it, so 1.5e+ is 1.5. The sixteenth digit of the long number is not
    // read, which makes the result ten times smaller than the whole text would be.
    struct { const char* name; const char* text; double want; } cases[] = {
        {"cut at bar", "12.5|3", 12.5},
        {"cut at letters", "7abc", 7},
        {"nothing to read", "abc", 0},
        {"exponent", "1.5e2", 150},
        {"exponent without digits", "1.5e+", 1.5},
        {"negative", "-0.25", -0.25},
        {"fifteen characters at most", "1234567890123456", 123456789012345.0},
        {"high byte ends", "3.5\xC3\xA9", 3.5},
        {"comma is no separator", "3,5", 3},
        {"empty", "", 0},
        {"null", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(PAnsiCharToFloat(c.text), c.want);
        // Only the narrow reader is given the null pointer. The wide one gets the same characters
        // through a QString, which must stay alive during the call because utf16() points into it.
        if (c.text != nullptr) {
            const QString text = QString::fromLatin1(c.text);
            EXPECT_DOUBLE_EQ(PCharToFloat(reinterpret_cast<const char16_t*>(text.utf16())), c.want);
        }
    }
    EXPECT_DOUBLE_EQ(PCharToFloat(u"2.5\u00E9"), 2.5);
}

// The user's locale form is meant to differ between locales; Qt's default
// locale decides it, not the C library's.
TEST(NumberParsingLocale, FloatToFixedUsesTheUsersLocale)
{
    // Takes the current default before it is replaced. The checks below are EXPECT_EQ, which carry
    // on after a mismatch, so the restoring call at the end is still reached.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The German form has a decimal comma but no group separator, and the value is rounded to two
    // decimals.
    EXPECT_EQ(FloatToFixed(2, 12345.678), "12345,68");
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(FloatToFixed(2, 12345.678), "12345.68");
    QLocale::setDefault(previous);
}

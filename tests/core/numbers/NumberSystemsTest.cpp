/*
 * Checks the conversions between integers and written numerals in two ways: tables of named cases
 * pin the exact characters, and long loops compare with ICU or read the written text back. The
 * tests share one parameterised fixture, so a numeral must come out the same under each parameter
 * it is instantiated with. The ICU loops build a TIcuNumbering, skip if Ok() is false, and only
 * then call Format. For Hebrew and Greek, ICU's text is first rewritten to our conventions, and
 * values that differ on purpose are left out.
 */
#include "core/numbers/NumberSystems.h"
#include "support/TestSupport.h"
#include "tests/core/NumberLocale.h"

#include <gtest/gtest.h>
#include <memory>
#include <unicode/rbnf.h>

namespace {

// Text from code points, so expectations show exactly which characters.
QString NumberSystemsTestU(std::initializer_list<char32_t> codePoints)
{
    QString text;
    // One code point at a time: a character above U+FFFF, such as U+1D7CF, becomes a surrogate
    // pair and adds two QChars to the text.
    for (const char32_t c : codePoints)
        text += QString::fromUcs4(&c, 1);
    return text;
}

// ICU's rule-based numbering systems serve as an outside judge.
class TIcuNumbering {
public:
    // Loads ICU's whole family of numbering rules; the rule set, such as "%hebrew", is chosen
    // later in Format. A failed load leaves the pointer null, which is what Ok() reports.
    TIcuNumbering()
    {
        UErrorCode status = U_ZERO_ERROR;
        FFormat = std::make_unique<icu::RuleBasedNumberFormat>(icu::URBNF_NUMBERING_SYSTEM,
                                                               icu::Locale::getRoot(), status);
        if (U_FAILURE(status))
            FFormat.reset();
    }
    bool Ok() const { return FFormat != nullptr; }
    // Needs Ok() to be true, because FFormat is dereferenced without a check. A failed call
    // returns a text that is no numeral, so it shows up as a mismatch in the comparing test.
    QString Format(int32_t n, const char* ruleSet) const
    {
        icu::UnicodeString out;
        icu::FieldPosition position;
        UErrorCode status = U_ZERO_ERROR;
        FFormat->format(n, icu::UnicodeString(ruleSet), out, position, status);
        if (U_FAILURE(status))
            return QStringLiteral("<icu error>");
        // The constructor copies the characters, so the result outlives the local UnicodeString
        // whose buffer it reads.
        return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
    }

private:
    std::unique_ptr<icu::RuleBasedNumberFormat> FFormat;
};

}  // namespace

class NumberSystems : public TNumberLocaleTest {};
// TEST_P bodies run only through an instantiation like this one, once for each parameter.
INSTANTIATE_NUMBER_LOCALES(NumberSystems);

TEST_P(NumberSystems, RomanNumerals)
{
    // Above 3999 the thousands are built from ASCII bows. "|))" is 5000, and 4000 puts M before
    // it: 5000 - 1000. Each further pair of bows around the bar multiplies by ten, from "((|))"
    // for 10000 to "(((|)))" for 100000. Zero and negative numbers have no numeral and give an
    // empty text.
    struct { const char* name; int32_t n; QString want; } cases[] = {
        {"subtractive forms", 1994, "MCMXCIV"},
        {"four thousand", 4000, "M|))"},
        {"five thousand", 5000, "|))"},
        {"ten thousand", 10000, "((|))"},
        {"fifty thousand", 50000, "|)))"},
        {"hundred thousand", 100000, "(((|)))"},
        {"zero", 0, ""},
        {"negative", -7, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IntToRoman(c.n), c.want);
    }
}

TEST_P(NumberSystems, RomanMatchesIcuAndReadsBack)
{
    const TIcuNumbering icu;
    if (!icu.Ok())
        GTEST_SKIP() << "ICU numbering systems unavailable";
    // 3999 is the last number written with letters alone; 4000 already needs bows. ASSERT ends the
    // loop at the first mismatch instead of reporting thousands.
    for (int32_t n = 1; n <= 3999; ++n) {
        ASSERT_EQ(IntToRoman(n), icu.Format(n, "%roman-upper")) << n;
        ASSERT_EQ(RomanToInt(IntToRoman(n)), n);
        ASSERT_EQ(RomanToInt(IntToRoman(n).toLower()), n);
    }
}

TEST_P(NumberSystems, UnicodeRomanNumerals)
{
    // The characters for 1 to 12 are used whole at the end of a number: 12 is one character, while
    // 13 becomes 10 and 3. 1999 splits into M, CM, XC and the single character for 9, so it takes
    // six characters and not seven.
    struct { const char* name; int32_t n; QString want; } cases[] = {
        {"twelve is one character", 12, NumberSystemsTestU({0x216B})},
        {"thirteen is ten and three", 13, NumberSystemsTestU({0x2169, 0x2162})},
        {"1999 ends with the single nine", 1999, NumberSystemsTestU({0x216F, 0x216D, 0x216F, 0x2169, 0x216D, 0x2168})},
        {"nothing left after the thousands", 2000, NumberSystemsTestU({0x216F, 0x216F})},
        {"five thousand", 5000, NumberSystemsTestU({0x2181})},
        {"five hundred thousand in ASCII bows", 500000, "|))))"},
        {"zero", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IntToRomanUnicode(c.n), c.want);
    }
    EXPECT_EQ(IntToRomanUnicodeLower(4), NumberSystemsTestU({0x2173}));
    // The lower-case writer falls back to the same character as the capital one, so its output can
    // mix cases and the reader has to accept that.
    EXPECT_EQ(IntToRomanUnicodeLower(5000), NumberSystemsTestU({0x2181}));  // no small form
    // Tests each number up to 5000, then every 37th, which keeps the loop short while the digits
    // still vary. The limit matters because the Unicode reader refuses ASCII characters, as "X"
    // shows further down, so numerals with ASCII bows are kept out of this round trip.
    for (int32_t n = 1; n < 400000; n += n < 5000 ? 1 : 37) {  // 400000 needs ASCII bows
        ASSERT_EQ(RomanUnicodeToInt(IntToRomanUnicode(n)), n) << n;
        ASSERT_EQ(RomanUnicodeToInt(IntToRomanUnicodeLower(n)), n) << n;
    }
}

TEST_P(NumberSystems, ReadingRomanNumerals)
{
    // The reader is more lenient than the writer: "IIX" counts as 10 - 1 - 1 = 8, a form
    // IntToRoman does not produce for 8. Unreadable text gives -1, whereas an empty text gives 0,
    // so callers can tell the two apart.
    struct { const char* name; QString s; int32_t want; } cases[] = {
        {"upper case", "MCMXCIV", 1994},
        {"lower case", "mcmxciv", 1994},
        {"two subtracted", "IIX", 8},
        {"foreign letters", "ABC", -1},
        {"empty", "", 0},
        {"unicode letters in the ASCII reader", NumberSystemsTestU({0x2160}), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RomanToInt(c.s), c.want);
    }
    // U+2180 is an alternative sign for 1000 and U+2185 one for 6. The writer uses U+216F for
    // 1000, so the round trips above do not reach this form.
    EXPECT_EQ(RomanUnicodeToInt(NumberSystemsTestU({0x2180, 0x2185})), 1006);
    EXPECT_EQ(RomanUnicodeToInt("X"), -1);
}

TEST_P(NumberSystems, CountingLetters)
{
    // IntToAlpha counts like spreadsheet columns, with no zero digit: 702 = 26 * 26 + 26 is "ZZ"
    // and 703 is "AAA". Alphabets with holes need an adjusted offset: Greek 18 is U+0391 + 18, not
    // + 17, because U+03A2 is unassigned. IntToSymbolLetter wraps (n - 1) modulo 26 into 0..25
    // even for negative input: 0 gives offset 25, U+24E9. INT32_MIN gives offset 1, U+24D1,
    // although subtracting 1 from it would overflow 32 bits.
    struct { const char* name; QString got, want; } cases[] = {
        {"Z", IntToAlpha(26), "Z"},
        {"AA", IntToAlpha(27), "AA"},
        {"ZZ", IntToAlpha(702), "ZZ"},
        {"AAA", IntToAlpha(703), "AAA"},
        {"alpha of zero", IntToAlpha(0), ""},
        {"Greek before the gap", IntToGreekAlpha(17, false), NumberSystemsTestU({0x03A1})},
        {"Greek skips U+03A2", IntToGreekAlpha(18, false), NumberSystemsTestU({0x03A3})},
        {"Greek small skips final sigma", IntToGreekAlpha(18, true), NumberSystemsTestU({0x03C3})},
        {"Greek repeats after omega", IntToGreekAlpha(25, false), NumberSystemsTestU({0x0391, 0x0391})},
        {"Hebrew skips final kaf", IntToHebrewAlpha(11), NumberSystemsTestU({0x05DB})},
        {"Hebrew last", IntToHebrewAlpha(22), NumberSystemsTestU({0x05EA})},
        {"Hebrew repeats", IntToHebrewAlpha(23), NumberSystemsTestU({0x05D0, 0x05D0})},
        {"abjad last", IntToAbjadAlpha(28), NumberSystemsTestU({0x063A})},
        {"abjad repeats", IntToAbjadAlpha(29), NumberSystemsTestU({0x0623, 0x0623})},
        {"circled capitals wrap", IntToSymbolLetter(27, 0x24B6), NumberSystemsTestU({0x24B6})},
        {"parenthesised z", IntToSymbolLetter(26, 0x249C), NumberSystemsTestU({0x24B5})},
        {"symbol of zero stays in range", IntToSymbolLetter(0, 0x24D0), NumberSystemsTestU({0x24E9})},
        {"symbol of the smallest Integer", IntToSymbolLetter(INT32_MIN, 0x24D0), NumberSystemsTestU({0x24D1})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.want);
    }
}

TEST_P(NumberSystems, HebrewNumerals)
{
    // The tet-vav form replaces 10 + 5 by 9 + 6 and 10 + 6 by 9 + 7, but only where 15 or 16 is
    // the whole group. So 15000 changes in its thousands, while 115 stays as it is. Hundreds above
    // 400 are added up from the largest letter: 900 = 400 + 400 + 100. A geresh closes the
    // thousands, as in 5784 = 5, geresh, 400, 300, 80, 4.
    struct { const char* name; int32_t n; QString plain, tetVav; } cases[] = {
        {"fifteen", 15, NumberSystemsTestU({0x05D9, 0x05D4}), NumberSystemsTestU({0x05D8, 0x05D5})},
        {"sixteen", 16, NumberSystemsTestU({0x05D9, 0x05D5}), NumberSystemsTestU({0x05D8, 0x05D6})},
        {"115 the ordinary way", 115, NumberSystemsTestU({0x05E7, 0x05D9, 0x05D4}), NumberSystemsTestU({0x05E7, 0x05D9, 0x05D4})},
        {"400", 400, NumberSystemsTestU({0x05EA}), NumberSystemsTestU({0x05EA})},
        {"500 is tav qof", 500, NumberSystemsTestU({0x05EA, 0x05E7}), NumberSystemsTestU({0x05EA, 0x05E7})},
        {"800 is tav tav", 800, NumberSystemsTestU({0x05EA, 0x05EA}), NumberSystemsTestU({0x05EA, 0x05EA})},
        {"900 is tav tav qof", 900, NumberSystemsTestU({0x05EA, 0x05EA, 0x05E7}), NumberSystemsTestU({0x05EA, 0x05EA, 0x05E7})},
        {"thousand with geresh", 1000, NumberSystemsTestU({0x05D0, 0x05F3}), NumberSystemsTestU({0x05D0, 0x05F3})},
        {"year 5784", 5784, NumberSystemsTestU({0x05D4, 0x05F3, 0x05EA, 0x05E9, 0x05E4, 0x05D3}),
         NumberSystemsTestU({0x05D4, 0x05F3, 0x05EA, 0x05E9, 0x05E4, 0x05D3})},
        {"fifteen thousand", 15000, NumberSystemsTestU({0x05D9, 0x05D4, 0x05F3}), NumberSystemsTestU({0x05D8, 0x05D5, 0x05F3})},
        {"zero", 0, "", ""},
        {"negative", -3, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IntToHebrewNumeral(c.n), c.plain);
        EXPECT_EQ(IntToHebrewNumeralTetVav(c.n), c.tetVav);
        EXPECT_FALSE(IntToHebrewNumeral(c.n).contains(u'?'));
    }
}

// ICU marks every group: a geresh after a single letter, gershayim before
// the last of several. Our numerals carry no marks inside a group and one
// geresh after the thousands, so ICU's marks inside the last group are
// removed before comparing. ICU also writes x15 and x16 as tet vav / tet
// zayin in every number, and round thousands as words; those values differ
// by design and are left out. ICU ends some numerals with a final letter
// form (180 with final pe); ours use the plain letters throughout. ICU
// reorders the letters of 298, 304, 344 (and 698, 744) so they do not spell
// ominous words; ours keep the plain order there.
TEST_P(NumberSystems, HebrewNumeralsMatchIcuLetters)
{
    const TIcuNumbering icu;
    if (!icu.Ok())
        GTEST_SKIP() << "ICU numbering systems unavailable";
    for (int32_t n = 1; n <= 9999; ++n) {
        // 15 and 16 themselves stay in, since there our tet-vav form and ICU agree; 115 or 1015
        // are skipped.
        if (n % 1000 == 0 || (n > 16 && (n % 100 == 15 || n % 100 == 16)))
            continue;
        if (const int32_t group = n % 1000; group == 298 || group == 304 || group == 344 ||
                                            group == 698 || group == 744)
            continue;
        QString want = icu.Format(n, "%hebrew");
        want.remove(QChar(0x05F4));
        // Each pair maps a final letter form to its plain one, which here always lies one code
        // point higher.
        for (const auto& [final, plain] : {std::pair{0x05DA, 0x05DB}, {0x05DD, 0x05DE}, {0x05DF, 0x05E0},
                                          {0x05E3, 0x05E4}, {0x05E5, 0x05E6}})
            want.replace(QChar(final), QChar(plain));
        // Only a geresh at the very end is cut. The one after the thousands, as in 1001, stands
        // further inside and must stay. A round thousand would lose its own geresh here, which is
        // one more reason why those are skipped above.
        if (want.endsWith(QChar(0x05F3)))
            want.chop(1);
        ASSERT_EQ(IntToHebrewNumeralTetVav(n), want) << n;
        // For 15 and 16 the ordinary numeral is 10 + 5 and 10 + 6, so only the tet-vav form can
        // match ICU.
        if (n != 15 && n != 16) {
            ASSERT_EQ(IntToHebrewNumeral(n), want) << n;
        }
    }
}

TEST_P(NumberSystems, GreekNumerals)
{
    // U+0375 stands before the thousands and U+0374 closes the rest, so 1000 has no closing sign.
    // One U+0375 covers all thousands letters: 12345 is sign, 10, 2, then 300, 40, 5 and the
    // closing sign. A million gives the same text as a thousand, so the numeral cannot be turned
    // back into a number without doubt.
    struct { const char* name; int32_t n; QString want; } cases[] = {
        {"six is stigma", 6, NumberSystemsTestU({0x03DA, 0x0374})},
        {"one", 1, NumberSystemsTestU({0x03B1, 0x0374})},
        {"thousand: sign before the letter", 1000, NumberSystemsTestU({0x0375, 0x03B1})},
        {"1001", 1001, NumberSystemsTestU({0x0375, 0x03B1, 0x03B1, 0x0374})},
        {"999", 999, NumberSystemsTestU({0x03E0, 0x03DE, 0x03B8, 0x0374})},
        {"12345", 12345, NumberSystemsTestU({0x0375, 0x03B9, 0x03B2, 0x03C4, 0x03BC, 0x03B5, 0x0374})},
        {"a million", 1000000, NumberSystemsTestU({0x0375, 0x03B1})},
        {"zero", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IntToGreekNumeral(c.n), c.want);
    }
}

// Differences from ICU by design: ICU writes the numeral sign as U+00B4 and
// also after round thousands, and its lower-case rule set uses the small
// digamma, koppa and sampi where ours keeps stigma, koppa and sampi of the
// capital block. Above 9999 ICU counts myriads, so only 1..9999 compare.
TEST_P(NumberSystems, GreekNumeralsMatchIcuLetters)
{
    const TIcuNumbering icu;
    if (!icu.Ok())
        GTEST_SKIP() << "ICU numbering systems unavailable";
    // Works on its own copy of ICU's text. For round thousands the closing mark is removed before
    // the general replacement; afterwards it would already be U+0374 and would not be found.
    auto normalised = [](QString icuText, int32_t n) {
        icuText.replace(QChar(0x03DD), QChar(0x03DA)).replace(QChar(0x03DC), QChar(0x03DA));
        icuText.replace(QChar(0x03DF), QChar(0x03DE)).replace(QChar(0x03E1), QChar(0x03E0));
        if (n % 1000 == 0)
            icuText.remove(QChar(0x00B4));
        return icuText.replace(QChar(0x00B4), QChar(0x0374));
    };
    for (int32_t n = 1; n <= 9999; ++n) {
        const QString ours = IntToGreekNumeral(n);
        ASSERT_EQ(ours, normalised(icu.Format(n, "%greek-lower"), n)) << n;
        // Stigma, koppa and sampi are already capitals in our numeral, so toUpper changes just the
        // ordinary letters and the result can be held against ICU's capital rule set.
        ASSERT_EQ(ours.toUpper(), normalised(icu.Format(n, "%greek-upper"), n)) << n;
    }
}

TEST_P(NumberSystems, SyriacNumerals)
{
    // The mark U+00B4 follows the letter and is repeated for each power of a thousand, so a
    // million, unlike in Greek, differs from a thousand. Hundreds above 400 are added up: 999 =
    // 400 + 400 + 100 + 90 + 9.
    struct { const char* name; int32_t n; QString want; } cases[] = {
        {"thousand", 1000, NumberSystemsTestU({0x0710, 0x00B4})},
        {"1001", 1001, NumberSystemsTestU({0x0710, 0x00B4, 0x0710})},
        {"500 composed", 500, NumberSystemsTestU({0x072C, 0x0729})},
        {"999", 999, NumberSystemsTestU({0x072C, 0x072C, 0x0729, 0x0728, 0x071B})},
        {"a million", 1000000, NumberSystemsTestU({0x0710, 0x00B4, 0x00B4})},
        {"zero", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IntToSyriacNumeral(c.n), c.want);
    }
}

TEST_P(NumberSystems, Digits)
{
    // Superscript 1, 2 and 3 lie in Latin-1, apart from the block at U+2070, so they cannot be
    // computed as an offset from the zero. The number 0 gives an empty superscript, yet the zero
    // inside 10 is written; IntToScriptDigits does write a lone zero.
    EXPECT_EQ(IntToSuperscript(10), NumberSystemsTestU({0x00B9, 0x2070}));
    EXPECT_EQ(IntToSuperscript(1234), NumberSystemsTestU({0x00B9, 0x00B2, 0x00B3, 0x2074}));
    EXPECT_EQ(IntToSuperscript(0), "");
    EXPECT_EQ(IntToScriptDigits(905, 0x0660), NumberSystemsTestU({0x0669, 0x0660, 0x0665}));
    EXPECT_EQ(IntToScriptDigits(0, 0x0966), NumberSystemsTestU({0x0966}));
    EXPECT_EQ(IntToScriptDigits(12, 0x1D7CE), NumberSystemsTestU({0x1D7CF, 0x1D7D0}));
    // The largest int32_t must survive the way there and back without overflowing in the reader.
    EXPECT_EQ(ScriptDigitsToInt(IntToScriptDigits(2147483647, 0x0660), 0x0660), 2147483647);
    EXPECT_EQ(ScriptDigitsToInt("", 0x0660), 0);
}

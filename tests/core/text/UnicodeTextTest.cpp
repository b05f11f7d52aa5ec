/*
 * Compares Unicode property lookups and edits of code point arrays and strings with two kinds of
 * reference. A seeded random sample is written to a Python process as hex lines, and the reply is
 * matched to the sample by position, so the order of the sample must not change between writing
 * and comparing. The remaining tests carry their expected values in tables and need no outside
 * program. Routines that edit their argument get a fresh copy for each case, since a shared one
 * would carry the result of one case into the next.
 */
#include "core/text/UnicodeText.h"
#include "support/TestSupport.h"
#include "tests/core/Python3.h"

#include <unicode/uchar.h>

#include <gtest/gtest.h>

#include <random>

namespace {

// The view's length is passed along, so the conversion does not depend on a terminating NUL and
// keeps any NUL inside the text.
QString U(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// The category's numeric value indexes the array without a range check, so the names must stay in
// the order of the enumerators. A new or moved enumerator needs the same change here.
const char* CategoryName(TUnicodeCategory category)
{
    static const char* const Names[] = {"Lu", "Ll", "Lt", "Lm", "Lo", "Mn", "Mc", "Me", "Nd", "Nl",
        "No", "Pc", "Pd", "Ps", "Pe", "Pi", "Pf", "Po", "Sm", "Sc", "Sk", "So", "Zs", "Zl", "Zp", "Cc",
        "Cf", "Cs", "Co", "Cn"};
    return Names[size_t(category)];
}

// 2000 code points spread over the planes that hold characters.
std::vector<uint32_t> SampleCodePoints()
{
    // The seed is fixed and the C++ standard defines the output of mt19937, so a failing code
    // point turns up again on the next run.
    std::mt19937 rng(2024);
    // Upper ends are exclusive. The first plane stands three times among seven entries and so gets
    // about 3/7 of the draws, some 857 of 2000; the separator comparison depends on these, as it
    // is limited to code points below 0x10000.
    const std::pair<uint32_t, uint32_t> ranges[] = {
        {0, 0x10000}, {0, 0x10000}, {0, 0x10000}, {0x10000, 0x20000}, {0x20000, 0x32000},
        {0xE0000, 0xE0200}, {0xF0000, 0x110000}};
    std::vector<uint32_t> sample;
    for (int i = 0; i < 2000; ++i) {
        const auto& [first, last] = ranges[rng() % std::size(ranges)];
        // Duplicates are possible and harmless. Surrogates can be drawn as well, which works
        // because the script receives and prints plain ASCII and never writes the character
        // itself.
        sample.push_back(first + rng() % (last - first));
    }
    return sample;
}

}  // namespace

// Python's database (unicodedata.unidata_version, 14.0.0 on Debian 12) is
// older than ICU's (U_UNICODE_VERSION, 15.0 with ICU 72): code points
// unassigned in either version are skipped. The word-separator test is
// checked against the same database: below 33, Zs, Cc, Cf, or bidi S or WS.
TEST(UnicodeText, CategoriesAndSeparatorsAgreeWithPython)
{
    const std::vector<uint32_t> sample = SampleCodePoints();
    QByteArray input;
    for (const uint32_t cp : sample)
        input.append(QByteArray::number(cp, 16)).append('\n');
    // The reply is one version line followed by one line per code point. An empty bidi class is
    // printed as "-" so that each line still splits into two fields.
    const auto lines = RunPython3(
        "import sys, unicodedata\n"
        "print(unicodedata.unidata_version)\n"
        "for line in sys.stdin:\n"
        "    ch = chr(int(line, 16))\n"
        "    print(unicodedata.category(ch), unicodedata.bidirectional(ch) or '-')\n",
        input);
    if (!lines)
        GTEST_SKIP() << "python3 not installed";
    // This has to be an ASSERT: the loop below reads line i + 1 for sample i and would run past
    // the list if the reply were short.
    ASSERT_EQ(lines->size(), qsizetype(sample.size()) + 1);
    RecordProperty("PythonUnicodeVersion", lines->front().toStdString());
    RecordProperty("IcuUnicodeVersion", U_UNICODE_VERSION);
    int32_t compared = 0;
    for (size_t i = 0; i < sample.size(); ++i) {
        const uint32_t cp = sample[i];
        const QList<QByteArray> fields = (*lines)[qsizetype(i) + 1].split(' ');
        const TUnicodeCategory ours = GeneralCategory(cp);
        if (fields[0] == "Cn" || ours == TUnicodeCategory::Cn)
            continue;
        SCOPED_TRACE(UPlusStr(cp).toStdString());
        EXPECT_EQ(CategoryName(ours), fields[0]);
        // IsWordSeparator takes a single UTF-16 unit, so a larger code point would be truncated by
        // the cast and compared as some other character.
        if (cp < 0x10000) {
            const bool separator = cp < 33 || fields[0] == "Zs" || fields[0] == "Cc"
                || fields[0] == "Cf" || fields[1] == "S" || fields[1] == "WS";
            EXPECT_EQ(IsWordSeparator(char16_t(cp)), separator);
        }
        ++compared;
    }
    // Guards against a run that passes because nearly the whole sample was skipped as unassigned.
    EXPECT_GT(compared, 1000);
}

TEST(UnicodeText, CategoriesOfKnownCharacters)
{
    // Besides ordinary characters this pins the edges: a surrogate has its own category, and the
    // first value above U+10FFFF counts as unassigned. U+200B is a format character and therefore
    // no white space, although the word separator table below accepts it.
    EXPECT_EQ(GeneralCategory('A'), TUnicodeCategory::Lu);
    EXPECT_EQ(GeneralCategory(0x1F600), TUnicodeCategory::So);
    EXPECT_EQ(GeneralCategory(0xD800), TUnicodeCategory::Cs);
    EXPECT_EQ(GeneralCategory(0x110000), TUnicodeCategory::Cn);
    EXPECT_TRUE(IsUnicodeWhiteSpace(0x2003));
    EXPECT_TRUE(IsUnicodeWhiteSpace('\t'));
    EXPECT_FALSE(IsUnicodeWhiteSpace(0x200B));
    EXPECT_FALSE(IsUnicodeWhiteSpace(0xFFFFFFFF));
}

TEST(UnicodeText, NormalizeSpecialChar)
{
    // The last three pairs map to themselves: a space that is already in its target form, a plain
    // letter and a supplementary character must come back unchanged.
    const std::pair<uint32_t, uint32_t> cases[] = {{0x2000, 0x2002}, {0x2001, 0x2003}, {0x2011, '-'},
        {0x2028, '\r'}, {0x2029, '\n'}, {0x202F, 0x2005}, {0x2002, 0x2002}, {'a', 'a'}, {0x1F600, 0x1F600}};
    for (const auto& [from, to] : cases) {
        SCOPED_TRACE(UPlusStr(from).toStdString());
        EXPECT_EQ(NormalizeSpecialChar(from), to);
    }
}

TEST(UnicodeText, DecompositionAndBaseChar)
{
    // The base is the first code point of the full decomposition. U+01D6 yields u, U+0308, U+0304
    // and so gives "u"; the ligature and the superscript show that compatibility mappings are
    // followed too. A character without a decomposition is its own base.
    struct {
        const char* name;
        uint32_t cp;
        uint32_t base;
    } cases[] = {
        {"e acute", 0xE9, 'e'},
        {"u with diaeresis and macron", 0x1D6, 'u'},
        {"ligature fi", 0xFB01, 'f'},
        {"superscript two", 0xB2, '2'},
        {"plain letter", 'a', 'a'},
        {"emoji", 0x1F600, 0x1F600},
        {"beyond Unicode", 0x110000, 0x110000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BaseChar(c.cp), c.base);
    }

    // The array grows in place from five entries to nine. The last one is not a code point but a
    // high surrogate packed with the unit after it, the form SurrogatesToUcs4 gives for a failed
    // pair, and it has to pass through untouched.
    TUCS4Array codes{0xE9, 0xFB01, 'x', 0x1D6, 0xD83D0041};
    Ucs4ArrayDecompose(codes);
    EXPECT_EQ(codes, (TUCS4Array{'e', 0x301, 'f', 'i', 'x', 'u', 0x308, 0x304, 0xD83D0041}));
}

TEST(UnicodeText, Ucs4ArrayDelete)
{
    // The index counts from 0, and the range is clipped to the array as a whole. Index -1 with
    // count 2 covers positions -1 and 0, so just the first element goes and {2, 3, 4} stays; the
    // count is not applied anew from position 0.
    struct {
        const char* name;
        int32_t index, count;
        TUCS4Array want;
    } cases[] = {
        {"middle", 1, 2, {1, 4}},
        {"all", 0, 4, {}},
        {"none", 2, 0, {1, 2, 3, 4}},
        {"past the end", 3, 10, {1, 2, 3}},
        {"start past the end", 7, 1, {1, 2, 3, 4}},
        {"negative count", 1, -1, {1, 2, 3, 4}},
        {"negative index clipped", -1, 2, {2, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TUCS4Array codes{1, 2, 3, 4};
        Ucs4ArrayDelete(codes, c.index, c.count);
        EXPECT_EQ(codes, c.want);
    }
}

TEST(UnicodeText, PosUcs4)
{
    // Positions count UTF-16 units from 1. The emoji takes units 3 and 4, so "cd" is found at 5,
    // not 4. Zero means not found, and an empty search array gives zero as well.
    const QString text = U(u"ab\U0001F600cd");
    EXPECT_EQ(PosUcs4(TUCS4Array{'b', 0x1F600}, text), 2);
    EXPECT_EQ(PosUcs4(TUCS4Array{'c', 'd'}, text), 5);
    EXPECT_EQ(PosUcs4(TUCS4Array{'x'}, text), 0);
    EXPECT_EQ(PosUcs4(TUCS4Array{}, text), 0);
}

TEST(UnicodeText, WordSeparators)
{
    // A lone high surrogate must not count as a separator, or a supplementary letter would be
    // split in the middle.
    struct {
        const char* name;
        char16_t ch;
        bool separator;
    } cases[] = {
        {"space", ' ', true}, {"tab", '\t', true}, {"NUL", 0, true},
        {"no-break space", 0xA0, true}, {"em space", 0x2003, true},
        {"zero-width space", 0x200B, true}, {"next line", 0x85, true},
        {"line separator", 0x2028, true}, {"letter", 'a', false},
        {"hyphen", '-', false}, {"combining mark", 0x301, false},
        {"high surrogate", 0xD83D, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsWordSeparator(c.ch), c.separator);
    }
}

TEST(UnicodeText, SplitOffWord)
{
    // Leading separators stay with the word, and of the separators after it just one is removed:
    // "abc  def" leaves " def" with its second space. Text made of separators alone is returned
    // whole as the word.
    struct {
        const char* name;
        QString text;
        QString word, rest;
    } cases[] = {
        {"leading spaces", "  abc def", "  abc", "def"},
        {"one separator removed", "abc  def", "abc", " def"},
        {"one word", "abc", "abc", ""},
        {"only separators", "   ", "   ", ""},
        {"empty", "", "", ""},
        {"no-break space", U(u"ab\u00A0cd"), "ab", "cd"},
        {"supplementary letters", U(u"\U0001D400x y"), U(u"\U0001D400x"), "y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With false the text must stay as it was; with true the word and one separator are cut
        // from it. Each call gets its own copy.
        QString kept = c.text;
        EXPECT_EQ(SplitOffWord(kept, false), c.word);
        EXPECT_EQ(kept, c.text);
        QString s = c.text;
        EXPECT_EQ(SplitOffWord(s, true), c.word);
        EXPECT_EQ(s, c.rest);
    }
}

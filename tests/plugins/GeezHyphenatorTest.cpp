/*
 * Runs the Geez plug-in on short words and compares the flags it leaves with expected strings. A
 * '1' at index i allows a break before unit i, so index 0 is '0' in every row of the word table.
 * The entry string is what the flags hold before the call; most of it is overruled, but after a
 * punctuation mark it can decide the result. The later tests probe the edges of the character
 * ranges and show that the language id changes nothing.
 */
#include "TPluginLibrary.h"

#include <gtest/gtest.h>

namespace {

// Ethiopic syllables, the wordspace (a punctuation mark) and a Latin letter.
constexpr char16_t Se = 0x1230, La = 0x120B, Me = 0x121D, A = 0x12A0, Wordspace = 0x1361;

// gtest builds a new fixture for each test, so the library is opened before and closed after each
// one. The member's constructor does not throw on a failed load; the ASSERT in SetUp turns that
// into a failure with the loader's message and skips the test body.
class GeezHyphenator : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FPlugin.IsLoaded()) << FPlugin.Error(); }
    TPluginLibrary FPlugin{GeezHyphenatorPath()};
};

}  // namespace

TEST_F(GeezHyphenator, Words)
{
    // Example: Se La Wordspace Me A with entry 11101 gives 01001. Index 2 is 0 because the unit is
    // a mark, index 3 keeps its entry 0 because it follows the mark, and index 4 is 1 again. The
    // last unit differs: a mark there keeps its break (011), and a syllable there directly after a
    // mark gets none although its entry is 1 (0100).
    struct {
        const char* name;
        std::u16string word;
        std::string entry, want;
    } cases[] = {
        {"two syllables", {Se, La}, "11", "01"},
        {"four syllables", {Se, La, Me, A}, "1111", "0111"},
        {"no break before a wordspace, entry value after it", {Se, La, Wordspace, Me, A}, "11111", "01011"},
        {"entry 0 after a wordspace stays", {Se, La, Wordspace, Me, A}, "11101", "01001"},
        {"Latin letters break everywhere", u"abc", "111", "011"},
        {"mark second to last", {Se, La, Wordspace, Me}, "1111", "0100"},
        {"mark at the end keeps the break before it", {Se, La, Wordspace}, "111", "011"},
        {"mark first: entry value after it", {Wordspace, Se, La}, "101", "001"},
        {"after a mark a Latin letter gets no break", {Se, Wordspace, u'a', Se}, "1111", "0001"},
        {"entry flags 0 elsewhere are overruled", {Se, La, Me}, "000", "011"},
        {"one unit", {Se}, "1", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FPlugin.Hyphenate(c.word, c.entry), c.want);
    }
}

// After a mark the entry value survives only when the unit is Ethiopic, and
// a break before a unit is refused only when that unit is a mark.
TEST_F(GeezHyphenator, CharacterClassBounds)
{
    // The rows sit on both sides of each range edge: Ethiopic from 0x1200 to 0x1399 and from
    // 0x2D80 to 0x2DDF, marks from 0x1361 to 0x1368. A lone surrogate and 0xFFFF must count as
    // neither.
    struct {
        char16_t unit;
        bool ethiopic, punctuation;
    } cases[] = {
        {0x11FF, false, false}, {0x1200, true, false}, {0x1360, true, false},
        {0x1361, true, true},   {0x1368, true, true},  {0x1369, true, false},
        {0x1399, true, false},  {0x139A, false, false}, {0x2D7F, false, false},
        {0x2D80, true, false},  {0x2DDF, true, false}, {0x2DE0, false, false},
        {0xD800, false, false}, {0xFFFF, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.unit));
        // The unit under test stands in the middle of three, so the special treatment of the last
        // unit cannot blur the result. A mark after a mark gets 0 as well, hence the second
        // condition.
        EXPECT_EQ(FPlugin.Hyphenate({Wordspace, c.unit, Se}, "111")[1], c.ethiopic && !c.punctuation ? '1' : '0');
        EXPECT_EQ(FPlugin.Hyphenate({Se, c.unit, Se}, "111")[1], c.punctuation ? '0' : '1');
    }
}

TEST_F(GeezHyphenator, LanguageIdIsIgnored)
{
    // Syllables, a mark and a Latin letter together, with mixed entry flags, so that several rules
    // take part in the comparison. The result for id 0 is the yardstick.
    const std::u16string word = {Se, La, Wordspace, Me, A, u'x', Se};
    const std::string entry = "1101101";
    const std::string want = FPlugin.Hyphenate(word, entry, 0);
    for (int32_t langId : {1, -1, 1033, INT32_MIN, INT32_MAX})
        EXPECT_EQ(FPlugin.Hyphenate(word, entry, langId), want) << langId;
}

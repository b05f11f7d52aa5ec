/*
 * Runs the plug-in for transliterated words and compares its flags with expected strings, where a
 * '1' at index i allows a break before unit i. Latin text gets its breaks from the vowels,
 * whatever stands around them in the entry flags tested here; Indic text keeps the entry flags
 * inside the word. The word table covers both, one test goes through the vowels and some near
 * misses, and the last varies the language id.
 */
#include "TPluginLibrary.h"

#include <gtest/gtest.h>

namespace {

class TranslitHyphenator : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FPlugin.IsLoaded()) << FPlugin.Error(); }
    TPluginLibrary FPlugin{TranslitHyphenatorPath()};
};

}  // namespace

TEST_F(TranslitHyphenator, Words)
{
    // In rāmāyaṇa the breaks come right after a vowel: before m, y and ṇ, at indices 2, 4 and 6,
    // but not before the last unit, giving 00101010. In kaḥsa the break waits until after ḥ, so
    // index 3 is set and not index 2. Between Indic units the entry value stays: U+08FF U+0900
    // U+0D7F U+0D80 gives 0010, since only index 2 has a unit of the range U+0900 to U+0D7F on
    // both sides.
    struct {
        const char* name;
        std::u16string word;
        std::string entry, want;
    } cases[] = {
        {"rāmāyaṇa", u"r\u0101m\u0101ya\u1E47a", "11111111", "00101010"},
        {"kaila: none inside ai", u"kaila", "11111", "00010"},
        {"kaula: none inside au", u"kaula", "11111", "00010"},
        {"kaḥsa: none before visarga, one after", u"ka\u1E25sa", "11111", "00010"},
        {"saṃsa: none before anusvara, one after", u"sa\u1E43sa", "11111", "00010"},
        {"kandra: directly after the vowel", u"kandra", "111111", "001000"},
        {"word-initial vowel gives no break", u"akaka", "11111", "00010"},
        {"never before the last unit", u"rāma", "1111", "0010"},
        {"capital vowels allow none", u"kAk\u0100ka", "111111", "000000"},
        {"vowels lower case", u"kak\u0101ka", "111111", "001010"},
        {"lS 2", u"ka", "11", "00"},
        {"lS 3", u"aka", "111", "000"},
        {"lS 3 Devanagari", u"\u0928\u092E\u0924", "111", "010"},
        {"Devanagari: cluster boundaries kept", u"\u0928\u092E\u0938\u094D\u0924\u0947", "011000", "011000"},
        {"Devanagari: first and last cleared", u"\u0938\u0902\u0938\u094D\u0915\u0943\u0924", "1010001", "0010000"},
        {"Devanagari with a Latin letter inside", u"\u0928\u092Ex\u0938\u0924", "11111", "01000"},
        {"Indic range ends", u"\u08FF\u0900\u0D7F\u0D80", "1111", "0010"},
        {"Indic range inside", u"\u0900\u0900\u0D7F\u0D7F", "1111", "0110"},
        {"one unit", u"a", "1", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FPlugin.Hyphenate(c.word, c.entry), c.want);
    }
}

TEST_F(TranslitHyphenator, EveryVowelAndNoOtherLetter)
{
    // Unit by unit, the letters that count as vowels. Only the flag before t can be set: the k in
    // front keeps the vowel from being word-initial, and the a behind keeps t from being the last
    // unit.
    const std::u16string vowels = u"aeiou\u0101\u012B\u016B\uE807\uE835\uE8C7";
    for (char16_t vowel : vowels) {
        SCOPED_TRACE(testing::Message() << std::hex << int(vowel));
        EXPECT_EQ(FPlugin.Hyphenate({u'k', vowel, u't', u'a'}), "0010");
    }
    // Capitals, y, ṛ and the two neighbours of U+E807 must not count as vowels. The entry flags
    // are all 1 in this overload, so each 0 is the plug-in's doing.
    for (char16_t other : std::u16string(u"AEIOUy\u0100\u1E5B\uE806\uE808\u1E24\u1E42")) {
        SCOPED_TRACE(testing::Message() << std::hex << int(other));
        EXPECT_EQ(FPlugin.Hyphenate({u'k', other, u't', u'a'}), "0000");
    }
}

TEST_F(TranslitHyphenator, LanguageIdIsIgnored)
{
    // Latin transliteration followed by Devanagari, so the word has units for both sets of rules.
    // The entry string needs one flag for each of the 11 units.
    const std::u16string word = u"r\u0101m\u0101ya\u1E47a\u0928\u092E\u0924";
    const std::string entry = "11111111011";
    const std::string want = FPlugin.Hyphenate(word, entry, 0);
    for (int32_t langId : {1, -1, 1081, INT32_MIN, INT32_MAX})
        EXPECT_EQ(FPlugin.Hyphenate(word, entry, langId), want) << langId;
}

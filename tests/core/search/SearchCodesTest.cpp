#include "core/search/SearchCodes.h"
#include "core/search/RegEx.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

QString Wide(const QByteArray& utf8)
{
    return QString::fromUtf8(utf8);
}

}  // namespace

TEST(SearchCodes, TypedToMarkupInBothForms)
{
    struct {
        const char* name;
        QByteArray typed;
        bool codes;
        QByteArray want;
    } cases[] = {
        {"any character with codes", "a^?b", true, "a\x01" "b"},
        {"any character without codes", "a^?b", false, "a^\"?b"},
        {"paragraph end", "x^py", false, "x\r\ny"},
        {"line break, tab, separator", "^l^t^:", false, "\r\t\x1D"},
        {"special space", "^s", false, "^_"},
        {"special hyphen", "^_", false, "^+"},
        {"codes that stay", "^.^*^-^!^#", false, "^.^*^-^!^#"},
        {"special mark", "^=", false, "^@"},
        {"literal caret", "^^", false, "^\""},
        {"literal caret before a code letter", "^^p", false, "^\"p"},
        {"literal caret, then a code", "^^^p", false, "^\"\r\n"},
        {"caret before another letter", "^x", true, "^\"x"},
        {"trailing caret dropped", "ab^", false, "ab"},
        {"trailing literal caret kept", "ab^^", false, "ab^\""},
        {"reserved characters escaped", "a\\b{c}|", false, "a^/b^[c^]|"},
        {"character code", "^41;", false, "A"},
        {"character code in lower case", "^e9;", false, "\xC3\xA9"},
        {"code without terminator", "^41", false, "^\"41"},
        {"wildcards", "^d^1^A^B^b^R^L^G^F^S^w", true, "\x02\x03\x04\x05\x06\x07\x08\x0B\x0C\x0E\x0F"},
        {"wildcard letters are text without codes", "^d", false, "^\"d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SearchCodesToMarkupA(c.typed, c.codes), c.want);
        EXPECT_EQ(SearchCodesToMarkup(Wide(c.typed), c.codes), Wide(c.want));
    }
}

// The forms differ in how many digits a character code needs and what it
// may stand for.
TEST(SearchCodes, CharacterCodesBy8BitAnd16BitForm)
{
    EXPECT_EQ(SearchCodesToMarkupA("^4;", false), QByteArray("\x04"));
    EXPECT_EQ(SearchCodesToMarkup(u"^4;"_qs, false), u"^\"4;"_qs);
    EXPECT_EQ(SearchCodesToMarkupA("^1F600;", false), QByteArray("\xF0\x9F\x98\x80"));
    EXPECT_EQ(SearchCodesToMarkup(u"^1F600;"_qs, false), u"\uF600"_qs) << "one UTF-16 unit, cut to 16 bits";
    EXPECT_EQ(SearchCodesToMarkupA("^FFFFFFFFFF;", false), QByteArray("\xEF\xBF\xBD"));
    EXPECT_EQ(SearchCodesToMarkup(u"\u001E0041\u001F"_qs, false), u"A"_qs) << "the older escape";
    EXPECT_EQ(SearchCodesToMarkupA("^n", false), QByteArray("\xC2\x85"));
    EXPECT_EQ(SearchCodesToMarkup(u"^n"_qs, false), u"\u0085"_qs);
}

TEST(SearchCodes, BufferFormCutsAtWholeElements)
{
    struct {
        const char* name;
        const char* typed;
        int32_t size;
        QByteArray want;
    } cases[] = {
        {"fits", "ab^s", 16, "ab^_"},
        {"caret code cut", "ab^s", 4, "ab"},
        {"character cut", "a^e9;", 3, "a"},
        {"paragraph end cut", "a^pb", 3, "a\r"},
        {"size one", "abc", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char buf[32] = {};
        std::strcpy(buf, c.typed);
        SearchCodesToMarkupBufA(buf, c.size, false);
        EXPECT_EQ(QByteArray(buf), c.want);
    }
}

TEST(SearchCodes, MarkupToTyped)
{
    struct {
        const char* name;
        QByteArray markup;
        QByteArray typed8, typed16;
    } cases[] = {
        {"paragraph end and tab", "\r\n\t", "^p^t", "^p^t"},
        {"lone CR", "a\rb", "a^lb", "a^lb"},
        {"lone LF stays", "a\nb", "a\nb", "a\nb"},
        {"wildcard", "a\x01" "b\x0F", "a^?b^w", "a^?b^w"},
        {"escapes", "^[x^]^/", "{x}\\", "{x}\\"},
        {"bar escape", "^'", "|", "^'"},
        {"literal caret", "^\"", "^^", "^"},
        {"spaces and hyphen", "^_^+^@", "^s^_^=", "^s^_^="},
        {"codes typed as stored", "^.^*^-^!^#", "^.^*^-^!^#", "^.^*^-^!^#"},
        {"separator", "\x1D", "^:", "^:"},
        {"next line", "\xC2\x85", "^n", "^n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MarkupToSearchCodesA(c.markup), c.typed8);
        EXPECT_EQ(MarkupToSearchCodes(Wide(c.markup)), Wide(c.typed16));
    }
}

// Typed text made of codes and characters survives the trip to the stored
// form and back.
TEST(SearchCodes, TypedRoundTrip)
{
    static const char* const Tokens[] = {
        "a", "\xC3\xA9", " ", "^p", "^l", "^t", "^:", "^n", "^s", "^_", "^.", "^*", "^-", "^!",
        "^=", "^#", "^^", "^?", "^d", "^1", "^A", "^B", "^b", "^w", "^R", "{", "}", "\\",
    };
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        QByteArray typed;
        for (int32_t k = 0; k < 12; ++k)
            typed.append(Tokens[rng() % std::size(Tokens)]);
        EXPECT_EQ(MarkupToSearchCodesA(SearchCodesToMarkupA(typed, true)), typed);
    }
}

TEST(SearchCodes, TypedRegExToPattern)
{
    struct {
        const char* name;
        QString typed;
        bool codes, caseSensitive;
        QString want;
    } cases[] = {
        {"paragraph end", u"a\\^pb"_qs, false, true, u"a\\nb"_qs},
        {"tab and next line", u"\\^t\\^n"_qs, false, true, u"\\t\u0085"_qs},
        {"any character", u"\\^\\?"_qs, true, true, u"."_qs},
        {"any character without codes", u"\\^\\?"_qs, false, true, u"\\^\\?"_qs},
        {"letter", u"\\^A+"_qs, true, true, u"\\p{L}+"_qs},
        {"classes", u"\\^d\\^1\\^B\\^b\\^w"_qs, true, true, u"\\W\\p{N}\\p{Lu}\\p{Ll}\\p{Z}"_qs},
        {"wildcards kept as control bytes", u"\\^R\\^S"_qs, true, true, u"\u0007\u000E"_qs},
        {"literal caret", u"\\^\\^"_qs, false, true, u"\\^\""_qs},
        {"caret codes stay literal", u"\\^.\\^*"_qs, false, true, u"\\^\\.\\^\\*"_qs},
        {"area mark keeps its case", u"x\\^i"_qs, true, false, u"x(?-i)\\^i(?i)"_qs},
        {"area mark in a case-sensitive search", u"x\\^i"_qs, true, true, u"x\\^i"_qs},
        {"all ten marks", u"\\^I\\^o\\^O\\^c\\^C\\^q\\^Q\\^e\\^E"_qs, true, false,
            u"(?-i)\\^I(?i)(?-i)\\^o(?i)(?-i)\\^O(?i)(?-i)\\^c(?i)(?-i)\\^C(?i)(?-i)\\^q(?i)"
            "(?-i)\\^Q(?i)(?-i)\\^e(?i)(?-i)\\^E(?i)"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SearchCodesToRegEx(c.typed, c.codes, c.caseSensitive), c.want);
    }
}

// The translation used to replace code after code over the whole text, so
// the second backslash of a typed "\\" joined a following "^p" into a code.
TEST(SearchCodes, TypedRegExIsTranslatedInOnePass)
{
    struct {
        const char* name;
        QString typed;
        bool codes;
        QString want;
    } cases[] = {
        {"escaped backslash before ^p", u"\\\\^p"_qs, false, u"\\\\^p"_qs},
        {"escaped backslash before a code", u"\\\\\\^p"_qs, false, u"\\\\\\n"_qs},
        {"escaped backslash before ^?", u"a\\\\^\\?"_qs, true, u"a\\\\^\\?"_qs},
        {"literal caret then letter", u"\\^\\^p"_qs, false, u"\\^\"p"_qs},
        {"unknown code stays literal", u"\\^x\\^t"_qs, false, u"\\^x\\t"_qs},
        {"code at the end", u"ab\\^"_qs, true, u"ab\\^"_qs},
        {"escaped dot is one unit", u"\\.\\^p"_qs, false, u"\\.\\n"_qs},
        {"any character without escape is no code", u"\\^?"_qs, true, u"\\^?"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SearchCodesToRegEx(c.typed, c.codes, true), c.want);
    }
}

TEST(SearchCodes, EscapedBackslashMatchesWhatWasTyped)
{
    const QString pattern = SearchCodesToRegEx(u"a\\\\^p"_qs, false, true);
    // The old reading gave "a\\\\n": a backslash and the letter n.
    EXPECT_FALSE(RegExMatches(pattern, u"a\\n"_qs));
}

TEST(SearchCodes, AreaMarksMatchWithTheirCase)
{
    const QString pattern = u"(?i)"_qs + SearchCodesToRegEx(u"ab\\^i"_qs, true, false);
    EXPECT_TRUE(RegExMatches(pattern, u"AB^i"_qs));
    EXPECT_FALSE(RegExMatches(pattern, u"AB^I"_qs));
}

TEST(SearchCodes, StoredSearchTextToPattern)
{
    const QString stored = SearchCodesToMarkup(u"\\^p\\^\\?x"_qs, false);
    EXPECT_EQ(stored, u"^/\r\n^/^\"^/?x"_qs);
    EXPECT_EQ(MarkupToRegEx(stored, true), u"\\n.x"_qs);
}

TEST(SearchCodes, CaseCodesAndEscapes)
{
    EXPECT_TRUE(HasCaseCodes(u"a\\^Ib"_qs, true));
    EXPECT_FALSE(HasCaseCodes(u"a\\^xb"_qs, true));
    EXPECT_FALSE(HasCaseCodes(u"a^Ib"_qs, true));
    EXPECT_TRUE(HasCaseCodes(SearchCodesToMarkup(u"\\^q"_qs, false), false));
    EXPECT_FALSE(HasCaseCodes(u"\\^q"_qs, false));
    for (const QChar ch : u"[]\\^$.|?*+()"_qs) {
        SCOPED_TRACE(ch.toLatin1());
        EXPECT_EQ(RegExEscapeChar(ch), QString(u'\\') + ch);
    }
    EXPECT_EQ(RegExEscapeChar(u'a'), u"a"_qs);
    EXPECT_EQ(RegExEscapeChar(u'{'), u"{"_qs);
}

TEST(SearchCodes, FindModeFromCommand)
{
    constexpr char Default = 'X';
    struct {
        char current;
        char want;
    } swaps[] = {
        {'B', 'L'}, {'L', 'B'}, {'S', 'R'}, {'R', 'S'}, {'D', 'C'}, {'C', 'D'},
        {'J', 'I'}, {'I', 'J'}, {'P', 'O'}, {'O', 'P'}, {'A', Default}, {'Z', Default}, {0, Default},
    };
    for (const auto& c : swaps) {
        SCOPED_TRACE(c.current);
        EXPECT_EQ(FindModeFromCommand(115, 0, c.current, Default), c.want);
        EXPECT_EQ(FindModeFromCommand(115, 2, c.current, Default), 'A');
    }
    struct {
        int32_t command;
        char firstOfPair, secondOfPair;
    } buttons[] = {{112, 'B', 'L'}, {113, 'S', 'R'}, {114, 'D', 'C'}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.command);
        for (const char current : {'A', 'B', 'D', 'J', 'P', 'S'})
            EXPECT_EQ(FindModeFromCommand(b.command, 0, current, Default), b.firstOfPair);
        for (const char current : {'L', 'R', 'C', 'I', 'O', 'Z'})
            EXPECT_EQ(FindModeFromCommand(b.command, 0, current, Default), b.secondOfPair);
    }
    EXPECT_EQ(FindModeFromCommand(111, 2, 'B', Default), Default);
}

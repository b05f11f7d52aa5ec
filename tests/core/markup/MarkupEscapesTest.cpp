/*
 * Builds markup brackets and turns reserved characters into caret escapes and back. Escaping puts
 * a caret and a code letter in place of a caret, backslash or brace, and of a bar on request; the
 * plain form replaces codes by the characters they show or drops them. Byte, UTF-16 and in-place
 * buffer forms are held against the same tables where they share a behaviour. A random test then
 * joins both directions.
 */
#include "core/markup/MarkupBrackets.h"
#include "core/markup/MarkupEscapes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

// An area opens with "{", its letter and a backslash, and closes with a backslash, the same letter
// and "}". Commands do the same with a whole name.
TEST(MarkupBrackets, BuildAreaAndGroupBrackets)
{
    EXPECT_EQ(AreaBeginStr('F'), QByteArray("{F"));
    EXPECT_EQ(AreaBeginBsStr('Q'), QByteArray("{Q\\"));
    EXPECT_EQ(AreaEndStr(' '), QByteArray("\\ }"));
    EXPECT_EQ(CommandOpenA("Text"), QByteArray("{Text\\"));
    EXPECT_EQ(CommandCloseA("Text"), QByteArray("\\Text}"));
    EXPECT_EQ(FormatAreaVA("*"), QByteArray("{Fv+\\*\\F}"));
    EXPECT_EQ(FormatAreaV(u"\u00E9"_qs), u"{Fv+\\\u00E9\\F}"_qs);
}

// Holds two results at once: if both pointed into one shared buffer, the sum would read "{O{O".
TEST(MarkupBrackets, ResultsStayValidAcrossCalls)
{
    const QByteArray first = AreaBeginStr('I');
    const QByteArray second = AreaBeginStr('O');
    EXPECT_EQ(first + second, QByteArray("{I{O"));
}

TEST(MarkupEscapes, CaretCodeLettersAndTheirCharacters)
{
    // A shown character of 0 marks a code that has no visible character.
    struct {
        char letter;
        char16_t shown;
    } codes[] = {
        {'"', u'^'}, {'/', u'\\'}, {'[', u'{'}, {']', u'}'}, {'_', u' '}, {'.', u' '}, {'*', u'.'},
        {'+', u'-'}, {'#', u' '}, {'@', u' '}, {'-', 0}, {'!', 0},
    };
    int32_t letters = 0;
    // Counting over all byte values also catches a letter that the code accepts but the table
    // lacks.
    for (int32_t b = 0; b < 256; ++b)
        letters += IsCaretCodeLetter(char16_t(b)) ? 1 : 0;
    EXPECT_EQ(letters, int32_t(std::size(codes)));
    for (const auto& c : codes) {
        SCOPED_TRACE(c.letter);
        EXPECT_TRUE(IsCaretCodeLetter(char16_t(c.letter)));
        EXPECT_EQ(CaretCodeChar(uint8_t(c.letter)), c.shown);
    }
    EXPECT_FALSE(IsCaretCodeLetter(u'\'')) << "the bar escape is no caret code";
    // What is no code letter comes back as itself.
    EXPECT_EQ(CaretCodeChar('\''), u'\'');
    EXPECT_EQ(CaretCodeChar('q'), u'q');
    EXPECT_EQ(CaretCodeChar(0xE9), u'\u00E9');
}

TEST(MarkupEscapes, MarkupCharLen)
{
    // The length follows from the first byte alone. A caret counts with its letter as 2, lead
    // bytes give up to 6, and stray continuation bytes and 0xFF count as 1, so stepping by the
    // length still moves forward.
    struct {
        uint8_t b;
        int32_t length;
    } cases[] = {
        {'A', 1}, {'^', 2}, {0x80, 1}, {0xBF, 1}, {0xC0, 2}, {0xDF, 2}, {0xE0, 3}, {0xEF, 3},
        {0xF0, 4}, {0xF7, 4}, {0xF8, 5}, {0xFB, 5}, {0xFC, 6}, {0xFE, 6}, {0xFF, 1}, {29, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.b));
        EXPECT_EQ(MarkupCharLen(c.b), c.length);
    }
}

TEST(MarkupEscapes, PrecededByGSStaysInsideTheText)
{
    // The position names the place behind the byte that is tested: at 2 that byte is number 1, the
    // separator. A position equal to the size is still valid; beyond it, or below zero, the answer
    // is false.
    const QByteArray text("a\x1D" "b");
    EXPECT_FALSE(PrecededByGS(text, 0));
    EXPECT_FALSE(PrecededByGS(text, 1));
    EXPECT_TRUE(PrecededByGS(text, 2));
    EXPECT_TRUE(PrecededByGS(QByteArray("\x1D"), 1)) << "at the end";
    EXPECT_FALSE(PrecededByGS(text, 99));
    EXPECT_FALSE(PrecededByGS(text, -1));
}

TEST(MarkupEscapes, EscapeMarkup)
{
    // The text is read once and what was written is not looked at again, so in "^/" the caret
    // alone is escaped and the result is "^"/", with the slash as plain text.
    struct {
        const char* name;
        QByteArray text;
        bool bar;
        QByteArray want;
    } cases[] = {
        {"single caret", "^", false, "^\""},
        {"reserved bytes", "a\\b{c}d^e", false, "a^/b^[c^]d^\"e"},
        {"escapes are not escaped again", "^/", false, "^\"/"},
        {"bar kept without the option", "a|b", false, "a|b"},
        {"bar escaped with the option", "a|b", true, "a^'b"},
        {"UTF-8 untouched", "\xC3\xA9", false, "\xC3\xA9"},
        {"empty", "", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EscapeMarkupA(c.text, c.bar), c.want);
        // The UTF-16 form takes no bar option and leaves bars alone, so it is comparable just with
        // these rows.
        if (!c.bar) {
            EXPECT_EQ(EscapeMarkup(QString::fromUtf8(c.text)), QString::fromUtf8(c.want));
        }
    }
    EXPECT_EQ(EscapeMarkup(u"|{\u0100}"_qs), u"|^[\u0100^]"_qs);
}

// A cut must not leave half an element: a lone "^" would escape whatever
// follows the text, a lone lead byte would decode to U+FFFD.
TEST(MarkupEscapes, EscapeMarkupBufCutsAtWholeElements)
{
    // The size includes the NUL. "a^" grows to three bytes and fits in 4; with 3 the whole escape
    // is left out. "^" with the three-byte euro sign needs 2 + 3 + 1 = 6, so a size of 5 keeps
    // just the escaped caret.
    struct {
        const char* name;
        QByteArray text;
        int32_t size;
        bool bar;
        QByteArray want;
    } cases[] = {
        {"fits exactly", "a^", 4, false, "a^\""},
        {"escape would be cut", "a^", 3, false, "a"},
        {"backslash escape would be cut", "ab\\", 4, false, "ab"},
        {"bar escape would be cut", "ab|", 4, true, "ab"},
        {"cut inside UTF-8", "^\xE2\x82\xAC", 5, false, "^\""},
        {"cut after UTF-8", "^\xE2\x82\xAC" "b", 6, false, "^\"\xE2\x82\xAC"},
        {"buffer without its NUL, cut inside UTF-8", "a\xE2\x82\xAC", 4, false, "a"},
        {"size one", "abc", 1, false, ""},
        {"text longer than the buffer says", "abcdef", 4, false, "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        constexpr char Guard = '#';
        QByteArray buf(64, Guard);
        std::memcpy(buf.data(), c.text.constData(), size_t(std::min<qsizetype>(c.text.size(), c.size)));
        // A text that fills the size gets no NUL, so the function has to stop at the size by
        // itself.
        if (c.text.size() < c.size)
            buf[c.text.size()] = 0;
        EscapeMarkupBufA(buf.data(), c.size, c.bar);
        EXPECT_EQ(QByteArray(buf.constData()), c.want);
        // Everything from the size on must still hold the guard character.
        EXPECT_EQ(buf.mid(c.size).count(Guard), buf.size() - c.size) << "written past the size";
    }
}

TEST(MarkupEscapes, MarkupCodesToPlain)
{
    // A special stop directly before a normal stop merges with it. Codes without a character are
    // removed before that: "^*^-." first becomes "^*." and then ".", not "..".
    struct {
        const char* name;
        QByteArray text;
        bool bar;
        QByteArray want;
    } cases[] = {
        {"special stop before a stop", "a^*.b", false, "a.b"},
        {"special stop", "a^*b", false, "a.b"},
        {"soft hyphen removed", "ab^-cd", false, "abcd"},
        {"marks and separator removed", "a^#b^@c^!d\x1D" "e", false, "abcde"},
        {"escaped caret", "^\"", false, "^"},
        {"braces and backslash", "^[x^/^]", false, "{x\\}"},
        {"spaces and hyphen", "a^_b^.c^+d", false, "a b c-d"},
        {"bar without the option", "a^'b", false, "a^'b"},
        {"bar with the option", "a^'b", true, "a|b"},
        {"removal comes first", "^*^-.", false, "."},
        {"other letters stay", "^q", false, "^q"},
        // Replacing again from the start would make the caret and the quote
        // after it a new escaped caret and lose the quote.
        {"caret before a quote", "^\"\"", false, "^\""},
        {"caret before a code letter", "^\"_", false, "^_"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MarkupCodesToPlainA(c.text, c.bar), c.want);
        // Calling data() detaches this copy, so working in place leaves the table row intact for
        // the UTF-16 check below.
        QByteArray buf = c.text;
        MarkupCodesToPlainBufA(buf.data(), c.bar);
        EXPECT_EQ(QByteArray(buf.constData()), c.want) << "buffer form";
        // Latin-1 maps each byte to one unit of equal value, so the byte table serves for UTF-16
        // too.
        EXPECT_EQ(MarkupCodesToPlain(QString::fromLatin1(c.text), c.bar), QString::fromLatin1(c.want))
            << "UTF-16 form";
    }
}

// Plain codes undo escaping for any bytes but the word separator, which the
// plain form drops.
TEST(MarkupEscapes, PlainCodesUndoEscaping)
{
    // Code letters are included so that a literal caret often stands before one. The last two
    // bytes form one UTF-8 character but are drawn singly, so broken sequences must pass unchanged
    // as well.
    const QByteArray alphabet("^\\{}|\"'/[]_.*+-#@!abc\xC3\xA9");
    std::mt19937 rng(7);
    for (int round = 0; round < 500; ++round) {
        QByteArray text;
        const auto length = int32_t(rng() % 12);
        for (int32_t i = 0; i < length; ++i)
            text.append(alphabet[qsizetype(rng() % alphabet.size())]);
        for (const bool bar : {false, true}) {
            SCOPED_TRACE(text.toStdString() + (bar ? " with bar" : ""));
            ASSERT_EQ(MarkupCodesToPlainA(EscapeMarkupA(text, bar), bar), text);
        }
    }
}

TEST(MarkupEscapes, RtfEncodeText)
{
    // Braces and backslashes get their caret escapes, but a caret itself is left as it is.
    EXPECT_EQ(RtfEncodeText(u"a\\b{c}^"_qs), QByteArray("a^/b^[c^]^"));
    EXPECT_EQ(RtfEncodeText(u"\u00E9\u00FE"_qs), QByteArray("\xE9\xFE"));
    // Characters up to U+00FE in this test go out as one byte, while U+00FF already takes the RTF
    // form: the decimal code, then "?" for readers without Unicode. U+20AC is 8364.
    EXPECT_EQ(RtfEncodeText(u"\u00FF"_qs), QByteArray("\\u255 ?"));
    EXPECT_EQ(RtfEncodeText(u"x\u20ACy"_qs), QByteArray("x\\u8364 ?y"));
}

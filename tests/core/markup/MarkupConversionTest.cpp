/*
 * Converts between UTF-16 text and marked-up UTF-8 and decodes two older escape notations. Tables
 * fix the exact bytes for escapes, line ends, special spaces, surrogates and short buffers. Random
 * texts then check what tables cannot: decoding broken UTF-8 just as Python does, a round trip
 * that gives back the normalised text, and output that is well-formed markup whatever went in. The
 * seeds are fixed, so a failure repeats on the next run.
 */
#include "core/markup/MarkupConversion.h"
#include "core/markup/MarkupEscapes.h"
#include "core/text/UnicodeText.h"
#include "core/text/Utf8.h"
#include "support/TestSupport.h"
#include "tests/core/Python3.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

// Builds a string from raw UTF-16 units, which lets the tables hold unpaired surrogates and
// control codes that a text literal cannot spell plainly.
QString Units(std::initializer_list<char16_t> units)
{
    QString s;
    for (const char16_t u : units)
        s.append(QChar(u));
    return s;
}

// A random string of scalar values from blocks that matter here: ASCII, the
// special spaces and separators that are normalised, Latin, CJK and the
// supplementary planes; CR, LF and "|" among them.
QString RandomText(std::mt19937& rng, bool avoidMarkupBytes)
{
    static const uint32_t specials[] = {0x0D, 0x0A, '|', 0x2000, 0x2001, 0x2011, 0x2028, 0x2029, 0x202F,
        0x00A0, 0x00AD, 0xFFFD, 0xFEFF, '^', '\\', '{', '}', 0x1D, 0x1E, 0x1F, 0x01, 0};
    QString s;
    const auto length = int32_t(rng() % 16);
    // The length counts UTF-16 units, so a supplementary character drawn last can make the string
    // one unit longer. A rejected value adds nothing and the loop draws again.
    while (s.size() < length) {
        uint32_t cp = 0;
        switch (rng() % 5) {
        case 0: cp = 0x20 + rng() % 0x5F; break;
        case 1: cp = specials[rng() % std::size(specials)]; break;
        case 2: cp = 0xA0 + rng() % 0x2000; break;
        case 3: cp = 0x3000 + rng() % 0xCFFF; break;
        default: cp = 0x10000 + rng() % 0x100000; break;
        }
        // The range from 0x3000 to 0xFFFE includes the surrogates, which are no scalar values and
        // would not survive the way through UTF-8.
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        const bool markupByte = cp == '^' || cp == '\\' || cp == '{' || cp == '}';
        const bool control = cp < 0x20 && cp != 0x0D && cp != 0x0A;
        // These would spoil a round trip: "{" is written as "^[", and MarkupToStr leaves that
        // caret code standing; a caret or byte 30 could also begin a hex escape.
        if (avoidMarkupBytes && (markupByte || control))
            continue;
        s.append(Ucs4ToStr(cp));
    }
    return s;
}

// What a round trip through marked-up text gives back: the text normalised,
// with a CR before every LF whose source character before it is no CR.
QString NormalisedWithParagraphEnds(const QString& s)
{
    QString want;
    const TUCS4Array codes = StrToUcs4Array(s);
    uint32_t before = 0;
    for (const uint32_t cp : codes) {
        const uint32_t mapped = NormalizeSpecialChar(cp);
        // The character before is compared as it stood in the source, not as mapped. U+2028
        // followed by U+2029 becomes CR, then CR LF, because U+2028 is not itself a CR; a real CR
        // before U+2029 gives a single CR LF.
        if (mapped == 0x0A && before != 0x0D)
            want.append(QChar(0x0D));
        want.append(Ucs4ToStr(mapped));
        before = cp;
    }
    return want;
}

// Comparing hex makes a failure show the bytes, where invisible or broken characters would look
// alike.
QByteArray Hex(const QByteArray& bytes)
{
    return bytes.toHex(' ');
}

}  // namespace

TEST(MarkupConversion, StrToMarkup)
{
    // A hex escape is decoded first and its character is then treated like typed text: "^005C;"
    // gives a backslash and so "^/", and "^005E;_" gives a literal caret before "_", not the caret
    // code "^_". An existing caret code is kept, but "^'" is not one, so its caret is escaped even
    // when bars are. Either terminator closes either lead here, unlike in MarkupToStr.
    struct {
        const char* name;
        QString text;
        bool bar;
        QByteArray want;
    } cases[] = {
        {"reserved characters", u"a\\b{c}"_qs, false, "a^/b^[c^]"},
        {"caret code kept", u"x^_y"_qs, false, "x^_y"},
        {"escaped caret kept", u"x^\"y"_qs, false, "x^\"y"},
        {"other caret escaped", u"x^qy"_qs, false, "x^\"qy"},
        {"caret at the end", u"x^"_qs, false, "x^\""},
        {"bar escape is no caret code", u"^'"_qs, true, "^\"'"},
        {"hex escape", u"^00E9;"_qs, false, "\xC3\xA9"},
        {"hex escape without semicolon", u"^00E9"_qs, false, "^\"00E9"},
        {"old lead, either terminator", Units({30, '0', '0', '4', '1', ';', 30, '0', '0', '4', '2', 31}),
            false, "AB"},
        {"caret lead, old terminator", Units({'^', '0', '0', '4', '1', 31}), false, "A"},
        {"escaped backslash is escaped", u"^005C;"_qs, false, "^/"},
        {"escaped caret is a literal caret", u"^005E;_"_qs, false, "^\"_"},
        {"escaped character normalised", u"^2028;"_qs, false, "\r"},
        {"escaped LF after CR", u"\r^000A;"_qs, false, "\r\n"},
        {"lone LF", u"a\nb"_qs, false, "a\r\nb"},
        {"CR LF", u"a\r\nb"_qs, false, "a\r\nb"},
        {"LF first", u"\n"_qs, false, "\r\n"},
        {"line separator", u"a\u2028b"_qs, false, "a\rb"},
        {"paragraph separator", u"a\u2029b"_qs, false, "a\r\nb"},
        {"CR before paragraph separator", u"\r\u2029"_qs, false, "\r\n"},
        {"line then paragraph separator", u"\u2028\u2029"_qs, false, "\r\r\n"},
        {"special spaces", u"\u2000\u2001\u202F"_qs, false, "\xE2\x80\x82\xE2\x80\x83\xE2\x80\x85"},
        {"non-breaking hyphen", u"\u2011"_qs, false, "-"},
        {"caret before non-breaking hyphen", u"^\u2011"_qs, false, "^\"-"},
        {"bar without the option", u"|"_qs, false, "|"},
        {"bar with the option", u"|"_qs, true, "^'"},
        {"no-break space stays", u"\u00A0"_qs, false, "\xC2\xA0"},
        {"surrogate pair", u"\U0001F600"_qs, false, "\xF0\x9F\x98\x80"},
        {"unpaired high surrogate", Units({0xD83D, 'a'}), false, "\xEF\xBF\xBD" "a"},
        {"unpaired low surrogate", Units({0xDE00}), false, "\xEF\xBF\xBD"},
        {"escaped surrogate", u"^D83D;"_qs, false, "\xEF\xBF\xBD"},
        {"empty", u""_qs, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hex(StrToMarkup(c.text, c.bar)), Hex(c.want));
    }
}

// The output stops at the last whole element that fits; a wide character
// asks for four bytes of room whatever it takes.
TEST(MarkupConversion, StrToMarkupBufKeepsWithinItsSize)
{
    // The size includes the NUL, so 3 leaves room for "ab". After "a" a size of 4 has three bytes
    // left, too few for a wide character although U+00E9 would take two; a size of 6 has five
    // left.
    struct {
        const char* name;
        QString text;
        int32_t size;
        QByteArray want;
    } cases[] = {
        {"ASCII cut", u"abc"_qs, 3, "ab"},
        {"wide character without four bytes of room", u"a\u00E9"_qs, 4, "a"},
        {"wide character with four bytes of room", u"a\u00E9"_qs, 6, "a\xC3\xA9"},
        {"paragraph end is one element", u"a\n"_qs, 3, "a"},
        {"escape is one element", u"a{"_qs, 3, "a"},
        {"caret code is one element", u"a^_"_qs, 3, "a"},
        {"surrogate pair is one element", u"a\U0001F600"_qs, 5, "a"},
        {"size one", u"abc"_qs, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        constexpr char Guard = '#';
        // Filling the buffer with guards shows two faults: a missing NUL lets the text run on into
        // them, and a write past the size lowers their count. The returned length leaves out the
        // NUL.
        QByteArray buf(32, Guard);
        const int32_t written = StrToMarkupBuf(c.text, buf.data(), c.size, false);
        EXPECT_EQ(Hex(QByteArray(buf.constData())), Hex(c.want));
        EXPECT_EQ(written, c.want.size());
        EXPECT_EQ(buf.mid(c.size).count(Guard), buf.size() - c.size) << "written past the size";
    }
}

TEST(MarkupConversion, MarkupToStr)
{
    // Hex escapes are decoded here, and bar escapes if asked, while other caret codes stay. Each
    // lead needs its own terminator, "^" with ";" and byte 30 with byte 31. Reading goes on behind
    // a decoded escape, so "^5E;41;" ends as "^41;" and not as "A".
    struct {
        const char* name;
        QByteArray text;
        bool bar;
        QString want;
    } cases[] = {
        {"caret codes stay", "a^/b^[^]^_^\"", false, u"a^/b^[^]^_^\""_qs},
        {"hex escape", "^41;", false, u"A"_qs},
        {"old hex escape", "\x1E" "41\x1F", false, u"A"_qs},
        {"one digit is too few", "^4;", false, u"^4;"_qs},
        {"no terminator", "^41x", false, u"^41x"_qs},
        {"wrong terminator for the lead", "\x1E" "41;", false, Units({30, '4', '1', ';'})},
        {"long value cut to 16 bits", "^1F600;", false, u"\uF600"_qs},
        {"lower-case digits", "^e9;", false, u"\u00E9"_qs},
        {"what an escape yields is not read again", "^5E;41;", false, u"^41;"_qs},
        {"bar escape with the option", "a^'b", true, u"a|b"_qs},
        {"bar escape without the option", "a^'b", false, u"a^'b"_qs},
        {"UTF-8", "\xC3\xA9\xF0\x9F\x98\x80", false, u"\u00E9\U0001F600"_qs},
        {"paragraph end", "a\r\n", false, u"a\r\n"_qs},
        {"empty", "", false, u""_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MarkupToStr(c.text, c.bar), c.want);
        EXPECT_EQ(MarkupBufToStr(c.text.constData(), c.bar), c.want) << "buffer form";
    }
}

// Python decodes with one U+FFFD per maximal invalid subpart, as Unicode
// recommends; the text avoids "^" and byte 30, the leads of hex escapes.
TEST(MarkupConversion, MarkupToStrDecodesLikePython)
{
    // Bytes at the borders of valid UTF-8: C0 and C1 could start overlong forms alone, ED before
    // A0 would make a surrogate, F4 before 90 would pass U+10FFFF, and F5 to FF start nothing.
    static const uint8_t pieces[] = {'a', 0x80, 0xBF, 0xC0, 0xC1, 0xC2, 0xC3, 0xA9, 0xDF, 0xE0, 0xE2, 0x82,
        0xAC, 0xED, 0xA0, 0x9F, 0xEF, 0xF0, 0x90, 0xF4, 0x8F, 0xF5, 0xF8, 0xFC, 0xFE, 0xFF};
    std::mt19937 rng(42);
    QList<QByteArray> texts;
    QByteArray input;
    for (int i = 0; i < 1000; ++i) {
        QByteArray text;
        const auto length = 1 + rng() % 10;
        for (size_t k = 0; k < length; ++k)
            text.append(char(pieces[rng() % std::size(pieces)]));
        texts.append(text);
        // One hex line for each text lets a single Python process decode them all.
        input.append(text.toHex()).append('\n');
    }
    const auto lines = RunPython3(
        "import sys\n"
        "for line in sys.stdin:\n"
        "    text = bytes.fromhex(line.strip()).decode('utf-8', 'replace')\n"
        "    print(text.encode('utf-16-le').hex())\n",
        input);
    if (!lines)
        GTEST_SKIP() << "python3 is not installed";
    // The loop indexes both lists together, so a script that stopped early has to end the test
    // here.
    ASSERT_EQ(lines->size(), texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(Hex(texts[i]).toStdString());
        const QByteArray utf16 = QByteArray::fromHex(lines->at(i));
        // The script writes the low byte first, which matches QChar in memory on a little-endian
        // machine; two bytes make one unit.
        const QString want(reinterpret_cast<const QChar*>(utf16.constData()), utf16.size() / 2);
        EXPECT_EQ(MarkupToStr(texts[i], false), want);
    }
}

TEST(MarkupConversion, RoundTripGivesTheNormalisedText)
{
    std::mt19937 rng(1121);
    for (int round = 0; round < 2000; ++round) {
        const QString text = RandomText(rng, true);
        const QString want = NormalisedWithParagraphEnds(text);
        // Both directions get the same option, since a bar written as "^'" comes back as "|" just
        // when the reader is told to expect it.
        for (const bool bar : {false, true}) {
            SCOPED_TRACE(Hex(text.toUtf8()).toStdString() + (bar ? " with bar" : ""));
            ASSERT_EQ(MarkupToStr(StrToMarkup(text, bar), bar), want);
        }
    }
}

// Whatever the text, the result is marked-up text: well-formed UTF-8, no bare
// backslash or brace, and every caret begins an escape.
TEST(MarkupConversion, StrToMarkupAlwaysGivesWellFormedMarkup)
{
    std::mt19937 rng(2102);
    for (int round = 0; round < 3000; ++round) {
        QString text = RandomText(rng, false);
        // About a quarter of the texts get one surrogate at a random place, where it may stand
        // alone or split an existing pair. The "+ 1" allows the end as a place and keeps the
        // divisor above zero for an empty text.
        if (rng() % 4 == 0)
            text.insert(qsizetype(rng() % (text.size() + 1)), QChar(char16_t(0xD800 + rng() % 0x800)));
        const bool bar = rng() % 2 == 0;
        const QByteArray markup = StrToMarkup(text, bar);
        SCOPED_TRACE(Hex(text.toUtf8()).toStdString());
        const char* p = markup.constData();
        const char* end = p + markup.size();
        while (p < end) {
            // Checked before decoding, so the step at the end of the loop is the length of a real
            // character.
            ASSERT_TRUE(IsValidUtf8Char(p, end)) << "at " << p - markup.constData();
            ASSERT_TRUE(*p != '\\' && *p != '{' && *p != '}') << "at " << p - markup.constData();
            if (*p == '^') {
                ASSERT_LT(p + 1, end);
                ASSERT_TRUE(IsCaretCodeLetter(uint8_t(p[1])) || (bar && p[1] == '\'')) << p[1];
                // Steps over the letter too, as it belongs to the caret and is no element of its
                // own.
                p += 2;
                continue;
            }
            p += DecodeUtf8Char(p, end).Length;
        }
    }
}

TEST(MarkupConversion, DecodeHexEscapesA)
{
    // A malformed escape is replaced by U+FFFF, a surrogate value by U+FFFD, so the two cases stay
    // distinguishable. The literals are split after "\x1E" because the digits behind it would
    // otherwise join the C++ escape.
    struct {
        const char* name;
        QByteArray text;
        QByteArray want;
    } cases[] = {
        {"escape", "a\x1E" "00E9\x1F" "b", "a\xC3\xA9" "b"},
        {"non-digit", "\x1E" "00G9\x1F", "\xEF\xBF\xBF"},
        {"cut off at the end", "x\x1E" "00", "x\xEF\xBF\xBF"},
        {"surrogate value", "\x1E" "D800\x1F", "\xEF\xBF\xBD"},
        // The value is byte 30 again: searching from the start would find it
        // for ever.
        {"value is the lead", "\x1E" "001E\x1F" "z", "\x1E" "z"},
        {"no escape", "plain", "plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hex(DecodeHexEscapesA(c.text)), Hex(c.want));
    }
}

TEST(MarkupConversion, LegacyToUtf8)
{
    // Unlike DecodeHexEscapesA, a malformed escape stays as it is, and an unpaired surrogate
    // becomes "?". Two escapes can form one character: D83D and DE00 give 0x10000 + 0x3D * 0x400 +
    // 0x200 = 0x1F600. Values zero and space become "!".
    struct {
        const char* name;
        QByteArray text;
        QByteArray want;
    } cases[] = {
        {"space value becomes !", "\x1E" "0020\x1F", "!"},
        {"zero value becomes !", "\x1E" "0000\x1F", "!"},
        {"Latin-1 bytes", "a\xE9\xFF", "a\xC3\xA9\xC3\xBF"},
        {"escape", "\x1E" "20AC\x1F", "\xE2\x82\xAC"},
        {"surrogate pair", "\x1E" "D83D\x1F\x1E" "DE00\x1F", "\xF0\x9F\x98\x80"},
        {"lone high surrogate", "\x1E" "D83D\x1F" "a", "?a"},
        {"high surrogate before a letter escape", "\x1E" "D83D\x1F\x1E" "0041\x1F", "?A"},
        {"lone low surrogate", "\x1E" "DE00\x1F", "?"},
        {"not an escape", "\x1E" "00G1\x1F", "\x1E" "00G1\x1F"},
        {"cut off", "\x1E" "004", "\x1E" "004"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hex(LegacyToUtf8(c.text)), Hex(c.want));
    }
}

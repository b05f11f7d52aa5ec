/*
 * Exercises conversions between UTF-8 bytes, code points and UTF-16 units, with most of the weight
 * on ill-formed input. Decoding reports a code point and the number of bytes used, and callers
 * advance by that number, so both are checked together. Expected values come from literal tables,
 * from a round trip over the whole code space and from Python's decoder on seeded random bytes.
 * Bad UTF-8 is replaced and cannot be recovered, whereas unpaired surrogates in UTF-16 are kept in
 * a packed form that converts back to the same units.
 */
#include "core/text/Utf8.h"
#include "support/TestSupport.h"
#include "tests/core/Python3.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Takes the units as numbers and appends them unchecked, so unpaired surrogates reach the tested
// code as they are.
QString Units(std::initializer_list<char16_t> units)
{
    QString s;
    for (const char16_t u : units)
        s.append(QChar(u));
    return s;
}

// Decodes a whole byte string character by character, as callers walk text.
TUCS4Array DecodeAll(const QByteArray& bytes)
{
    TUCS4Array codes;
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    // The end has to be tested before each call, because decoding an empty range reports length 0.
    // With at least one byte left the length must be 1 or more, or this loop would never finish.
    while (p < end) {
        const TUtf8Char c = DecodeUtf8Char(p, end);
        codes.push_back(c.Cp);
        p += c.Length;
    }
    return codes;
}

}  // namespace

TEST(Utf8, ByteToUtf8)
{
    // The byte is taken as the code point of the same value. For 233, or 0xE9, the upper bits give
    // 0xC0 | 3 = 0xC3 and the lower six give 0x80 | 0x29 = 0xA9.
    EXPECT_EQ(ByteToUtf8(233), QByteArray("\xC3\xA9"));
    EXPECT_EQ(ByteToUtf8(65), QByteArray("A"));
    EXPECT_EQ(ByteToUtf8(128), QByteArray("\xC2\x80"));
    EXPECT_EQ(ByteToUtf8(255), QByteArray("\xC3\xBF"));
}

TEST(Utf8, DecodesOneCharacter)
{
    // For ill-formed input the length covers just the bytes that could still begin a valid
    // sequence. E2 82 41 uses two bytes and leaves the "A" to be decoded next, while E0 80 80 uses
    // one because 80 may not follow E0. Stray continuation bytes, FE and FF give "?"; other bad
    // input gives U+FFFD.
    struct {
        const char* name;
        QByteArray bytes;
        uint32_t cp;
        int32_t length;
    } cases[] = {
        {"ascii", "A", 'A', 1},
        {"two bytes", "\xC3\xA9", 0xE9, 2},
        {"three bytes", "\xE2\x82\xAC", 0x20AC, 3},
        {"four bytes", "\xF0\x9F\x98\x80", 0x1F600, 4},
        {"highest code point", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
        {"stray continuation byte", "\x80", '?', 1},
        {"byte FE", "\xFE\x80", '?', 1},
        {"byte FF", "\xFF", '?', 1},
        {"bad third byte", "\xE2\x82\x41", 0xFFFD, 2},
        {"bad second byte", "\xE2\x41", 0xFFFD, 1},
        {"over-long two bytes", "\xC0\x80", 0xFFFD, 1},
        {"over-long three bytes", "\xE0\x80\x80", 0xFFFD, 1},
        {"over-long four bytes", "\xF0\x80\x80\x80", 0xFFFD, 1},
        {"surrogate", "\xED\xA0\x80", 0xFFFD, 1},
        {"above U+10FFFF", "\xF4\x90\x80\x80", 0xFFFD, 1},
        {"lead F5", "\xF5\x80\x80\x80", 0xFFFD, 1},
        {"old five-byte form", "\xF8\x88\x80\x80\x80", 0xFFFD, 1},
        {"old six-byte form", "\xFC\x84\x80\x80\x80\x80", 0xFFFD, 1},
        {"cut off after two of four", "\xF0\x9F", 0xFFFD, 2},
        {"cut off after three of four", "\xF0\x9F\x98", 0xFFFD, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const char* p = c.bytes.constData();
        const TUtf8Char decoded = DecodeUtf8Char(p, p + c.bytes.size());
        EXPECT_EQ(decoded.Cp, c.cp);
        EXPECT_EQ(decoded.Length, c.length);
        // QByteArray keeps a NUL after its data. A sequence that is cut off therefore meets a byte
        // that is no continuation, and the form without an end pointer must reach the same result
        // as the bounded one.
        EXPECT_EQ(Utf8CharToUcs4(p), c.cp) << "NUL-terminated form";
        EXPECT_EQ(Utf8CharToUcs4(p, p + c.bytes.size()), c.cp);
        // Deriving validity from the result works because no row holds a genuine "?" or U+FFFD;
        // such a row would need a column of its own.
        const bool wellFormed = c.cp != '?' && c.cp != 0xFFFD;
        EXPECT_EQ(IsValidUtf8Char(p), wellFormed);
        EXPECT_EQ(IsValidUtf8Char(p, p + c.bytes.size()), wellFormed);
    }
}

// A lead byte at the very end of a buffer must not make the decoder look at
// the bytes after it, whatever they are.
TEST(Utf8, NeverReadsPastTheEnd)
{
    const QByteArray bytes("\xE2\x82\xAC", 3);
    for (int32_t size = 1; size <= 3; ++size) {
        SCOPED_TRACE(size);
        // The block is exactly as large as the input, so a memory checker can catch a read of even
        // one byte too many. The QByteArray itself would hide it behind its terminating NUL.
        const auto heap = std::make_unique<char[]>(size_t(size));
        std::copy_n(bytes.constData(), size, heap.get());
        const TUtf8Char c = DecodeUtf8Char(heap.get(), heap.get() + size);
        // A cut-off sequence uses up what is there: E2 82 gives U+FFFD with length 2, and the full
        // three bytes give U+20AC.
        EXPECT_EQ(c.Length, size);
        EXPECT_EQ(c.Cp, size == 3 ? 0x20ACu : 0xFFFDu);
        EXPECT_EQ(IsValidUtf8Char(heap.get(), heap.get() + size), size == 3);
    }
    const char nulAfterLead[] = "\xE2";
    EXPECT_EQ(Utf8CharToUcs4(nulAfterLead), 0xFFFDu);
    EXPECT_FALSE(IsValidUtf8Char(nulAfterLead));
    // An empty range is the one case in these tests with length 0.
    EXPECT_EQ(DecodeUtf8Char(nulAfterLead, nulAfterLead).Length, 0);
}

// Unicode's example of maximal subparts, with the stray continuation bytes
// giving "?".
TEST(Utf8, ReplacesEachMaximalInvalidSubpart)
{
    // The literal is split because a hex escape takes in as many hex digits as follow, so "\xC2"
    // directly before "b" would be read as one escape. F1 80 80, E1 80 and C2 are three unfinished
    // sequences and give one U+FFFD each.
    const QByteArray bytes("a\xF1\x80\x80\xE1\x80\xC2" "b\x80" "c\x80\xBF" "d");
    const TUCS4Array want{'a', 0xFFFD, 0xFFFD, 0xFFFD, 'b', '?', 'c', '?', '?', 'd'};
    EXPECT_EQ(DecodeAll(bytes), want);
}

// Python's UTF-8 decoder with errors="replace" follows the same practice; it
// only writes U+FFFD where we write "?" for a stray byte. Inputs hold no "?".
TEST(Utf8, AgreesWithPythonOnRandomBytes)
{
    std::mt19937 rng(7);
    // Bytes near the boundaries of the well-formed ranges, and plain letters.
    const uint8_t pool[] = {'a', 'z', 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2,
        0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xF8, 0xFC, 0xFE, 0xFF};
    QByteArray input;
    std::vector<QByteArray> samples;
    for (int i = 0; i < 300; ++i) {
        QByteArray sample;
        const int length = 1 + int(rng() % 12);
        for (int j = 0; j < length; ++j)
            sample.append(char(pool[rng() % std::size(pool)]));
        samples.push_back(sample);
        // Hex digits carry arbitrary bytes through the script's text input unchanged, one sample
        // per line.
        input.append(sample.toHex()).append('\n');
    }
    const auto lines = RunPython3(
        "import sys\n"
        "for line in sys.stdin:\n"
        "    text = bytes.fromhex(line.strip()).decode('utf-8', 'replace')\n"
        "    print(' '.join('%X' % ord(c) for c in text))\n",
        input);
    if (!lines)
        GTEST_SKIP() << "python3 not installed";
    ASSERT_EQ(lines->size(), qsizetype(samples.size()));
    for (size_t i = 0; i < samples.size(); ++i) {
        SCOPED_TRACE(samples[i].toHex().toStdString());
        QStringList ours;
        for (const uint32_t cp : DecodeAll(samples[i]))
            ours.append(QString::number(cp == '?' ? 0xFFFD : cp, 16).toUpper());
        EXPECT_EQ(ours.join(' '), QString::fromLatin1((*lines)[qsizetype(i)]));
    }
}

TEST(Utf8, Ucs4ArrayToUtf8)
{
    // The boundary row holds the first and last code points of each encoded length: 7F ends one
    // byte, 80 to 7FF take two, 800 to FFFF three and 10000 to 10FFFF four. Values that cannot be
    // encoded become EF BF BD, the bytes of U+FFFD, one replacement per entry.
    struct {
        const char* name;
        TUCS4Array codes;
        QByteArray want;
    } cases[] = {
        {"empty", {}, ""},
        {"ascii and two bytes", {'a', 0xE9}, "a\xC3\xA9"},
        {"euro", {0x20AC}, "\xE2\x82\xAC"},
        {"emoji", {0x1F600}, "\xF0\x9F\x98\x80"},
        {"boundaries", {0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF},
            "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
        {"lone surrogate", {0xD800}, "\xEF\xBF\xBD"},
        {"above U+10FFFF", {0x110000, 0x7FFFFFFF}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Ucs4ArrayToUtf8(c.codes), c.want);
    }
    const TUCS4Array codes{'a', 'b', 'c'};
    // A span over part of an array encodes just that part.
    EXPECT_EQ(Ucs4ArrayToUtf8(std::span(codes).first(2)), QByteArray("ab"));
}

// Every scalar value encodes to a sequence the decoder reads back whole;
// anything else encodes as U+FFFD, as the array form writes it.
TEST(Utf8, EncodeUtf8CharRoundTripsEveryCodePoint)
{
    char bytes[MaxUtf8CharBytes];
    for (uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        // The buffer is not terminated, so the returned length is the sole mark of where the
        // sequence ends.
        const int32_t length = EncodeUtf8Char(cp, bytes);
        const TUtf8Char back = DecodeUtf8Char(bytes, bytes + length);
        const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
        // A surrogate reads back as the replacement character, with the three bytes that were
        // written for it. ASSERT ends the loop at the first mismatch instead of reporting up to a
        // million.
        ASSERT_EQ(back.Cp, surrogate ? ReplacementChar : cp) << cp;
        ASSERT_EQ(back.Length, length) << cp;
    }
    // Both ends of the surrogate range, the first value above Unicode and the largest 32-bit
    // value. The "x" shows that appending leaves earlier content in place.
    for (const uint32_t bad : {0xD800u, 0xDFFFu, 0x110000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(bad);
        QByteArray appended("x");
        AppendUtf8Char(appended, bad);
        EXPECT_EQ(appended, "x\xEF\xBF\xBD");
    }
}

TEST(Utf8, CutTrailingUtf8Lead)
{
    // Lead bytes are cut from the end until another kind of byte is met. E2 82 stays although it
    // is incomplete, because its last byte is a continuation.
    struct {
        const char* name;
        const char* text;
        QByteArray want;
    } cases[] = {
        {"cut lead", "ab\xE2", "ab"},
        {"continuation stays", "ab\xE2\x82", "ab\xE2\x82"},
        {"several leads", "a\xC3\xF0", "a"},
        {"all leads", "\xC3\xC3", ""},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray buffer(c.text);
        CutTrailingUtf8Lead(buffer.data());
        // The cut works on the NUL-terminated text through a raw pointer, so the QByteArray still
        // has its old size. Building a new one from the pointer measures up to the new end.
        EXPECT_EQ(QByteArray(buffer.constData()), c.want);
    }
}

TEST(Utf8, Surrogates)
{
    // A valid pair gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A failed pair still sets the
    // output, with the first unit in the upper 16 bits and the second in the lower, so neither
    // unit is lost.
    uint32_t cp = 0;
    EXPECT_TRUE(SurrogatesToUcs4(0xD83D, 0xDE00, cp));
    EXPECT_EQ(cp, 0x1F600u);
    EXPECT_FALSE(SurrogatesToUcs4(0xD83D, 'A', cp));
    EXPECT_EQ(cp, 0xD83D0041u);
    EXPECT_FALSE(SurrogatesToUcs4('A', 0xDE00, cp));
    EXPECT_EQ(cp, 0x0041DE00u);

    // True means that two units were produced. A code point that fits one unit goes to hi with lo
    // set to 0, and a value above U+10FFFF gives U+FFFD in hi.
    char16_t hi = 0;
    char16_t lo = 0;
    EXPECT_TRUE(Ucs4ToSurrogates(0x1F600, hi, lo));
    EXPECT_EQ(hi, 0xD83D);
    EXPECT_EQ(lo, 0xDE00);
    EXPECT_FALSE(Ucs4ToSurrogates(0xE9, hi, lo));
    EXPECT_EQ(hi, 0xE9);
    EXPECT_EQ(lo, 0);
    EXPECT_TRUE(Ucs4ToSurrogates(0x10FFFF, hi, lo));
    EXPECT_EQ(hi, 0xDBFF);
    EXPECT_EQ(lo, 0xDFFF);
    EXPECT_FALSE(Ucs4ToSurrogates(0x110000, hi, lo));
    EXPECT_EQ(hi, 0xFFFD);
}

TEST(Utf8, StringsAndCodePoints)
{
    EXPECT_EQ(Ucs4ToStr(0x1F600), Units({0xD83D, 0xDE00}));
    EXPECT_EQ(Ucs4ToStr(0xE9), QString::fromUtf16(u"é"));
    EXPECT_EQ(StrToUcs4Array(Units({'a', 0xD83D, 0xDE00, 'b'})), (TUCS4Array{'a', 0x1F600, 'b'}));

    // Each row must hold in both directions. A high surrogate takes the next unit with it even
    // when that does not complete a pair: D83D D83D DE00 becomes D83DD83D and a lone DE00, not a
    // lone surrogate and an emoji. At the end of the text there is nothing to take, so the
    // surrogate stands alone.
    struct {
        const char* name;
        QString text;
        TUCS4Array codes;
    } roundTrips[] = {
        {"empty", "", {}},
        {"bmp", QString::fromUtf16(u"aé€"), {'a', 0xE9, 0x20AC}},
        {"pair", Units({0xD83D, 0xDE00}), {0x1F600}},
        {"unpaired high before a letter", Units({0xD83D, 'A', 'b'}), {0xD83D0041, 'b'}},
        {"unpaired high at the end", Units({'a', 0xD83D}), {'a', 0xD83D}},
        {"unpaired low", Units({0xDE00, 'a'}), {0xDE00, 'a'}},
        {"two high surrogates", Units({0xD83D, 0xD83D, 0xDE00}), {0xD83DD83D, 0xDE00}},
    };
    for (const auto& c : roundTrips) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StrToUcs4Array(c.text), c.codes);
        EXPECT_EQ(Ucs4ArrayToStr(c.codes), c.text);
    }
    // The upper half of 0x110000 is 0x0011, which is no high surrogate, so the value is not
    // unpacked as a failed pair but replaced.
    EXPECT_EQ(Ucs4ArrayToStr(TUCS4Array{0x110000}), QString(QChar(0xFFFD)));
}

TEST(Utf8, WidenBytesAndUPlusStr)
{
    // Bytes must widen as unsigned: E9 becomes 0x00E9, where sign extension would give 0xFFE9.
    char16_t dest[3] = {};
    EXPECT_EQ(WidenBytes(dest, "a\xE9\xFF", 3), dest);
    EXPECT_EQ(dest[0], u'a');
    EXPECT_EQ(dest[1], 0xE9);
    EXPECT_EQ(dest[2], 0xFF);

    // The number is padded to four hex digits and grows beyond that as needed.
    EXPECT_EQ(UPlusStr(0xE9), "U+00E9");
    EXPECT_EQ(UPlusStr(0x1F600), "U+1F600");
    EXPECT_EQ(UPlusStr(0x20AC), "U+20AC");
    EXPECT_EQ(UPlusStr(0x10FFFF), "U+10FFFF");
}

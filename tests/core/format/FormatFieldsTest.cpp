/*
 * Checks the text encodings used for format fields: caret escapes, packed strings, two-bit flags,
 * points, polygons and integer lists. Fields stand side by side, separated by a bar, so an encoded
 * text must contain neither bar nor backslash, and a reader must stop at the first one. Most tests
 * therefore pair a writer with its reader, or put a further field behind the one being read.
 */
#include "core/format/FormatFields.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <random>

TEST(FormatFields, EscapeFullAndBasic)
{
    // Backslash, caret and braces are escaped in both modes. Only the full mode also replaces
    // space, bar and byte 29, which it needs to make a text fit into one field.
    struct { const char* name; QByteArray in; bool full; QByteArray want; } cases[] = {
        {"space and bar full", "a b|c", true, "a^sb^'c"},
        {"space and bar basic", "a b|c", false, "a b|c"},
        {"always escaped", "\\^{}", false, "^/^\"^[^]"},
        {"byte 29 full", "x\x1Dy", true, "x^wy"},
        {"byte 29 basic", "x\x1Dy", false, "x\x1Dy"},
        {"empty", "", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EscapeFormatStr(c.in, c.full), c.want);
        // The variant that works in place must agree with the one that returns a copy.
        QByteArray buffer = c.in;
        EscapeFormatStrBuf(buffer, c.full);
        EXPECT_EQ(buffer, c.want);
    }
}

TEST(FormatFields, UnescapeCaretCodes)
{
    // An unknown code turns only the caret into a question mark, and reading goes on with the next
    // character. So in "^^s" the first caret gives "?", and the second starts a valid "^s", a
    // space.
    struct { const char* name; QByteArray in; QByteArray want; } cases[] = {
        {"w gives byte 29", "^w", "\x1D"},
        {"unknown gives ?x", "^x", "?x"},
        {"plus gives minus", "^+", "-"},
        {"spaces", "^s^_^.", "   "},
        {"star gives dot", "^*", "."},
        {"dropped codes", "a^!b^#c^-d^@e", "abcde"},
        {"escaped specials", "^/^\"^[^]^'", "\\^{}|"},
        {"caret at end", "ab^", "ab?"},
        {"caret before caret", "^^s", "? "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UnescapeFormatStr(c.in), c.want);
    }
}

TEST(FormatFields, EscapeRoundTripsEveryByte)
{
    // Zero is left out because a NUL ends a field.
    QByteArray all;
    for (int b = 1; b < 256; ++b)
        all += char(b);
    for (const bool full : {false, true}) {
        const QByteArray escaped = EscapeFormatStr(all, full);
        EXPECT_EQ(UnescapeFormatStr(escaped), all);
        EXPECT_FALSE(escaped.contains('\\'));
        // A bar remains after basic escaping, so only fully escaped text can stand among other
        // fields.
        EXPECT_EQ(escaped.contains('|'), !full);
    }
}

TEST(FormatFields, FieldsEndAtBarBackslashOrNul)
{
    EXPECT_EQ(ReadField("12|34"), "12");
    EXPECT_EQ(ReadField("12\\34|5"), "12");
    EXPECT_EQ(ReadField("1234"), "1234");
    // The explicit size keeps the NUL and the rest in the view, so it is the reader that has to
    // stop there.
    EXPECT_EQ(ReadField(QByteArrayView("ab\0|c", 5)), "ab");
    EXPECT_EQ(ReadFormatField("a^sb|c"), "a b");
    // This one runs on past bars, and without a backslash gives nothing rather than the whole
    // text.
    EXPECT_EQ(CopyToBackslashA("ab|c\\d"), "ab|c");
    EXPECT_EQ(CopyToBackslashA("abc"), "");
}

TEST(FormatFields, StrFieldRoundTripsUtf8)
{
    const QString text = QString::fromUtf8("Ἀρχὴ | \\ {x} ^ 😀");
    const QByteArray field = StrField(text);
    EXPECT_FALSE(field.contains('|'));
    EXPECT_FALSE(field.contains(' '));
    EXPECT_EQ(ReadStrField(field + "|next"), text);
}

namespace {

QString RandomText(std::mt19937& rng)
{
    // Twelve characters, mostly ones with a meaning in the format. The index below runs to 12 and
    // so also picks the terminator, which puts U+0000 into some texts.
    static const char16_t Pool[] = u"ab |\\^{}\x1D\u00E9\u03B1\u05D0";
    QString text;
    const int length = int(rng() % 200);
    for (int i = 0; i < length; ++i) {
        // Of twenty values, fourteen pick from the pool, three a character outside the BMP and
        // three any low code unit. The last kind ends at 0xD000, below the surrogates, so no half
        // pair arises.
        const uint32_t pick = rng() % 20;
        if (pick < 14)
            text += QChar(Pool[pick % 13]);
        else if (pick < 17)
            text += QString::fromUcs4(&U"\U0001F600\U00010400\U0002A6D6"[pick % 3], 1);
        else
            text += QChar(char16_t(rng() % 0xD000 + 1));
    }
    return text;
}

// Runs a shell pipeline on the input; empty optional when a tool is missing.
std::optional<QByteArray> Pipe(const QString& script, const QByteArray& input)
{
    QProcess process;
    process.start("sh", {"-c", script});
    if (!process.waitForStarted())
        return std::nullopt;
    process.write(input);
    // The first tool reads until its input ends, so without this the pipeline would wait for more.
    process.closeWriteChannel();
    process.waitForFinished();
    if (process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

}  // namespace

TEST(FormatFields, PackedFieldRoundTrips)
{
    // Empty text packs to an empty field, not to a compressed empty stream.
    EXPECT_EQ(PackStrField(QString()), "");
    EXPECT_EQ(UnpackStrField(""), QString());
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        // A new generator per seed lets a single failing text be repeated from the traced number.
        std::mt19937 rng(seed);
        const QString text = RandomText(rng);
        const QByteArray field = PackStrField(text);
        EXPECT_FALSE(field.contains('|'));
        EXPECT_FALSE(field.contains('\\'));
        ASSERT_EQ(UnpackStrField(field + "|rest"), text);
    }
}

TEST(FormatFields, PackedFieldIsBase64LinesOfZlibUtf16)
{
    QString text;
    // The changing numbers keep the text from compressing so well that the field would fit on one
    // or two lines.
    for (int i = 0; i < 400; ++i)
        text += QString::fromUtf8("Lorem ipsum | \\ ἀρχή 😀 ") + QString::number(i * 7919);
    const QByteArray field = PackStrField(text);
    const QList<QByteArray> lines = field.split('\n');
    ASSERT_GT(lines.size(), 2);
    // Leaves out the last line, which may be shorter and has no line end.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_EQ(lines[i].size(), 77) << "line " << i;  // 76 + CR
        EXPECT_TRUE(lines[i].endsWith('\r'));
    }
    EXPECT_LE(lines.back().size(), 76);

    if (QStandardPaths::findExecutable("zlib-flate").isEmpty())
        GTEST_SKIP() << "zlib-flate (qpdf) not installed";
    // GNU base64 treats CR as garbage; -i skips it, as our reader does.
    const auto decoded = Pipe("base64 -d -i | zlib-flate -uncompress | iconv -f UTF-16LE -t UTF-8", field);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(QString::fromUtf8(*decoded), text);
}

TEST(FormatFields, DamagedPackedFieldGivesEmptyText)
{
    const QByteArray field = PackStrField(QStringLiteral("some text to pack"));
    EXPECT_EQ(UnpackStrField(field.left(field.size() / 2)), QString());
    EXPECT_EQ(UnpackStrField("!!!!"), QString());
    QByteArray flipped = QByteArray::fromBase64(field);
    // Byte 4 lies behind the two-byte zlib header, and the XOR is sure to change it. Encoded
    // again, the Base64 is valid, so the damage can only be noticed while unpacking.
    flipped[4] = char(flipped[4] ^ 0x55);
    EXPECT_EQ(UnpackStrField(flipped.toBase64()), QString());
}

TEST(FormatFields, TwoBitFields)
{
    uint32_t value = 0xFFFFFFFF;
    // Field n takes bits 2n and 2n+1. Field 3 is bits 6 and 7, so storing 1 there clears bit 7 and
    // turns the last byte FF into 7F.
    SetBits2(value, 3, 1);
    EXPECT_EQ(value, 0xFFFFFF7Fu);
    EXPECT_EQ(GetBits2(value, 3), 1u);
    SetBits2Bool(value, 15, false);
    EXPECT_EQ(GetBits2(value, 15), 0u);
    SetBits2(value, 16, 0);  // outside the word: ignored
    EXPECT_EQ(GetBits2(value, 16), 0u);
    // The neighbour of field 15 must still have both bits set after the writes above.
    EXPECT_EQ(GetBits2(value, 14), 3u);

    // In the mask 0xC the lower bit means on and wins when both are set, the upper bit alone means
    // off, and neither gives the third state, 2.
    struct { const char* name; uint32_t flags; int32_t want; } cases[] = {
        {"not set", 0x0, 2}, {"on", 0x4, 1}, {"both bits", 0xC, 1}, {"off", 0x8, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The two extra low bits lie outside the mask and must not change the answer.
        EXPECT_EQ(FlagToCheckState(c.flags | 0x3, 0xC), c.want);
    }
}

TEST(FormatFields, FlagCharacters)
{
    // The written flag includes its closing bar, while the readers below look only at the first
    // character, as "+x" shows.
    EXPECT_EQ(BoolToFlagStr(true), "+|");
    EXPECT_EQ(BoolToFlagStr(false), "-|");
    EXPECT_EQ(LtGtStr(true), '<');
    EXPECT_TRUE(IsOnFlagA("1"));
    EXPECT_TRUE(IsOnFlagA("+x"));
    EXPECT_FALSE(IsOnFlagA("-"));
    EXPECT_FALSE(IsOnFlagA(""));
    EXPECT_TRUE(IsOnFlag(u"1"));
    EXPECT_TRUE(IsPlusMinus("-"));
    EXPECT_FALSE(IsPlusMinus("1"));
}

TEST(FormatFields, Points)
{
    // A bad coordinate becomes NoCoordinate and leaves the other one alone, but with nothing at
    // all before the comma y is lost too. The value 4294967296 is 2 to the power of 32 and must
    // not wrap round to 0.
    struct { const char* name; QByteArray in; int32_t x, y; } cases[] = {
        {"both", "5,7", 5, 7},
        {"only x", "5", 5, NoCoordinate},
        {"no x", ",7", NoCoordinate, NoCoordinate},
        {"negative", "-5,-7", -5, -7},
        {"bad y", "5,7a", 5, NoCoordinate},
        {"spaces are not numbers", " 5,7", NoCoordinate, 7},
        {"too large", "5,4294967296", 5, NoCoordinate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StrToPoint(c.in), QPoint(c.x, c.y));
    }
    EXPECT_EQ(PointToStr(QPoint(-3, 12)), "-3,12");
}

TEST(FormatFields, Polygons)
{
    using P = QList<QPoint>;
    EXPECT_EQ(PolygonToStr({{1, 2}, {3, 4}}), "1,2-3,4");
    // A minus is a sign where a number starts and a separator after a finished one: in "1,2--3,-4"
    // the first ends the point 1,2 and the second belongs to -3. A point with a bad half is
    // dropped whole, and the points after it are still read.
    struct { const char* name; QByteArray in; P want; } cases[] = {
        {"plain", "1,2-3,4", {{1, 2}, {3, 4}}},
        {"field ends", "1,2-3,4|5,6", {{1, 2}, {3, 4}}},
        {"bad point skipped", "1,2-x,4-5,6", {{1, 2}, {5, 6}}},
        {"empty piece skipped", "1,2--", {{1, 2}}},
        {"leading negative x", "-1,2-3,4", {{-1, 2}, {3, 4}}},
        {"negative y", "1,-2-3,4", {{1, -2}, {3, 4}}},
        {"negative after separator", "1,2--3,-4", {{1, 2}, {-3, -4}}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StrToPolygon(c.in), c.want);
    }
}

// The minus of a negative coordinate was read as a separator, so negative
// points were lost or broken apart; written polygons must read back whole.
TEST(FormatFields, NegativePolygonRoundTrips)
{
    // The first two points are written as "-10,-20-0,-1", where the third minus separates and the
    // others are signs. The last point tests values at the edge of 32 bits.
    const QList<QPoint> polygon = {{-10, -20}, {0, -1}, {-7, 0}, {5, 5}, {-2147483647, 2147483647}};
    EXPECT_EQ(StrToPolygon(PolygonToStr(polygon)), polygon);
}

TEST(FormatFields, IntegerLists)
{
    EXPECT_EQ(IntArrToStr({}), "");
    EXPECT_EQ(IntArrToStr({1, -2, 3}), "1,-2,3");
    // A bad entry is skipped without leaving a gap, so positions in the list can shift.
    EXPECT_EQ(StrToIntArr("1,x,3"), QList<int32_t>({1, 3}));
    EXPECT_EQ(StrToIntArr("  1,2 |9"), QList<int32_t>({1, 2}));
    // Leading spaces are allowed, but a space after the first number ends the list, so the 2 is
    // not read.
    EXPECT_EQ(StrToIntArr("1, 2"), QList<int32_t>({1}));
    EXPECT_EQ(StrToIntArr(""), QList<int32_t>());
    // A lone minus counts as the number 0, unlike the x above.
    EXPECT_EQ(StrToIntArr("-,5"), QList<int32_t>({0, 5}));
}

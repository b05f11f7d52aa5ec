/*
 * Checks a reader that serves bytes from two sources: a stack of pushed bytes first, then the text
 * part from the position AP on. Moving, searching, addressing by offset, UTF-8 decoding and
 * reading of format tags are each tried with and without pushed bytes. The tests show which
 * operations consume pushed bytes, which look past them into the part, and that AP stays put while
 * pushed bytes are being used up.
 */
#include "core/format/TSchrift.h"
#include "document/text/part/TDCFile.h"
#include "layout/shaping/TCommonLineSettings.h"
#include "layout/shaping/TDCFileX.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A reader over a part of content, at AP = first (the content's start).
struct TReaderFixture {
    explicit TReaderFixture(const QByteArray& content, int32_t first = 1)
        : Part(TDCFile::CreateVirtual(nullptr, content.constData())),
          Reader(LS, *Part)
    {
        Reader.SetAP(first);
    }
    // The order of these members matters, because they are built from top to bottom and destroyed
    // in reverse. The reader is constructed from LS and Part, so both must stand before it, and
    // the context encloses them all.
    TTestContext Context;
    TCommonLineSettings LS;
    std::unique_ptr<TDCFile> Part;
    TDCFileX Reader;
};

}  // namespace

TEST(TDCFileX, PushedBytesComeFirst)
{
    struct TCase {
        const char* name;
        QByteArray pushed;
        std::function<void(TDCFileX&)> act;
        QByteArray wantPushed;
        int32_t wantAP;
    };
    // Positions in the part count from 1, so in abcdef\gh the backslash is at 7. IncAP(3) over
    // "xy" spends two steps on the pushed bytes and one on AP, which goes from 1 to 2. Finding
    // "ef" leaves AP behind it, at 7, while GoBeforeNext stops on the backslash itself, also 7. A
    // search that finds nothing still moves AP on by one, to 2, and leaves the pushed bytes alone.
    const TCase cases[] = {
        {"IncAP past two pushed bytes", "xy", [](TDCFileX& r) { r.IncAP(3); }, "", 2},
        {"IncAP inside the pushed bytes", "xyz", [](TDCFileX& r) { r.IncAP(2); }, "z", 1},
        {"IncAP without pushed bytes", "", [](TDCFileX& r) { r.IncAP(4); }, "", 5},
        {"GoAfterNext in the pushed bytes", "ab\\cd", [](TDCFileX& r) { r.GoAfterNext("\\"); }, "cd", 1},
        {"GoAfterNext in the part", "xy", [](TDCFileX& r) { r.GoAfterNext("ef"); }, "xy", 7},
        {"GoAfterNext not found", "xy", [](TDCFileX& r) { r.GoAfterNext("zz"); }, "xy", 2},
        {"GoBeforeNext searches the part only", "a\\b", [](TDCFileX& r) { r.GoBeforeNext("\\"); }, "a\\b", 7},
        {"GoBeforeNext not found", "", [](TDCFileX& r) { r.GoBeforeNext("zz"); }, "", 2},
        {"PushString goes in front", "cd", [](TDCFileX& r) { r.PushString("ab"); }, "abcd", 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TReaderFixture f("abcdef\\gh");
        f.Reader.PushString(c.pushed);
        c.act(f.Reader);
        EXPECT_EQ(f.Reader.PushChars(), c.wantPushed);
        EXPECT_EQ(f.Reader.AP(), c.wantAP);
    }
}

TEST(TDCFileX, OffsetsAddressPushedThenPartBytes)
{
    TReaderFixture f("abcdefgh");
    // Offsets count from 0 at the reading point and both ends are included, so 3 to 5 gives three
    // bytes. After "XY" is pushed the sequence reads XYabcdefgh and the same offsets give "bcd".
    EXPECT_EQ(f.Reader.GetString(3, 5), "def");
    EXPECT_EQ(f.Reader.GetChar(0), 'a');
    f.Reader.PushString("XY");
    EXPECT_EQ(f.Reader.GetString(3, 5), "bcd");
    EXPECT_EQ(f.Reader.GetString(0, 2), "XYa");
    // An end before the start gives an empty string, not a swapped range.
    EXPECT_EQ(f.Reader.GetString(2, 1), "");
    EXPECT_EQ(f.Reader.GetChar(1000), 0) << "beyond the part";
}

// Strict decoding: never a value outside Unicode, never past the pushed
// bytes or the part's end.
TEST(TDCFileX, DecodesStrictly)
{
    // Some literals are split, as in "\x80" "a", because a hex escape would otherwise swallow the
    // letter a as another digit. A malformed start counts as one byte, so that decoding resumes at
    // the next one. The cut four-byte form counts 3, since its first three bytes are a valid
    // beginning.
    struct { const char* name; QByteArray bytes; uint32_t cp; int32_t length; } cases[] = {
        {"ASCII", "a", 'a', 1},
        {"two bytes", "\xC3\xA4", 0xE4, 2},
        {"three bytes", "\xE2\x80\x8B", 0x200B, 3},
        {"four bytes", "\xF0\x90\x8C\x80", 0x10300, 4},
        {"lone continuation byte", "\x80" "a", 0xFFFD, 1},
        {"lead without continuation", "\xC3" "a", 0xFFFD, 1},
        {"over-long form", "\xC0\xAF", 0xFFFD, 1},
        {"encoded surrogate", "\xED\xA0\x80", 0xFFFD, 1},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", 0xFFFD, 1},
        {"five-byte form", "\xF8\x88\x80\x80\x80", 0xFFFD, 1},
        {"cut four-byte form", "\xF0\x90\x8C" "a", 0xFFFD, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TReaderFixture inPart(c.bytes);
        const TUtf8Char d = inPart.Reader.GetWideCharAt(0);
        EXPECT_EQ(d.Cp, c.cp);
        EXPECT_EQ(d.Length, c.length);
        // The part is empty here, so the character can come from the pushed bytes only.
        TReaderFixture pushed("");
        pushed.Reader.PushString(c.bytes);
        EXPECT_EQ(pushed.Reader.GetWideCharAt(0).Cp, c.cp) << "pushed";
    }
    // The part goes on with "ab", yet the decoder must not join it to the two pushed bytes. It
    // reports a replacement character of length 2, exactly what was pushed.
    TReaderFixture cut("ab");
    cut.Reader.PushString("\xE2\x80");
    EXPECT_EQ(cut.Reader.GetWideCharAt(0).Cp, 0xFFFDu) << "a sequence in pushed bytes stops at their end";
    EXPECT_EQ(cut.Reader.GetWideCharAt(0).Length, 2);
}

TEST(TDCFileX, GetSchriftReadsPushedOrPartTags)
{
    TReaderFixture f("{Fb+\\x\\F}");
    TSchrift fromPart = TSchrift::UndefinedInstance();
    // AP + 1 points at the F behind the opening brace. Both formats start undefined, so their
    // texts agree only if the tag set the same attributes as "b+" does.
    f.Reader.GetSchrift(f.Reader.AP() + 1, fromPart);
    TSchrift want = TSchrift::UndefinedInstance();
    want.FromString("b+", nullptr, nullptr, false);
    EXPECT_EQ(fromPart.ToAnsiString(nullptr, nullptr, 0), want.ToAnsiString(nullptr, nullptr, 0));

    f.Reader.PushString("{Fi+\\y\\F}");
    TSchrift fromPushed = TSchrift::UndefinedInstance();
    f.Reader.GetSchrift(f.Reader.AP() + 1, fromPushed);
    TSchrift wantPushed = TSchrift::UndefinedInstance();
    wantPushed.FromString("i+", nullptr, nullptr, false);
    EXPECT_EQ(fromPushed.ToAnsiString(nullptr, nullptr, 0), wantPushed.ToAnsiString(nullptr, nullptr, 0));
    // Guards the comparisons above: if bold and italic gave the same text, they would prove
    // nothing.
    EXPECT_NE(fromPushed.ToAnsiString(nullptr, nullptr, 0), want.ToAnsiString(nullptr, nullptr, 0));

    // A span opened before the reading point is the part's, whatever is pushed.
    TReaderFixture later("{Fb+\\x\\F}");
    // Position 6 is the x behind the tag, so position 2 lies before the reading point. With AP at
    // 1 the same number meant the second pushed byte; here it must reach the bold tag in the part.
    later.Reader.SetAP(6);
    later.Reader.PushString("{Fi+\\");
    TSchrift before = TSchrift::UndefinedInstance();
    later.Reader.GetSchrift(2, before);
    EXPECT_EQ(before.ToAnsiString(nullptr, nullptr, 0), want.ToAnsiString(nullptr, nullptr, 0));
}

#include "core/formatpart/TFormatPageNr.h"
#include "core/format/FormatFields.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t FormatPageNrTestCurrent = 100400;

TSchrift Font(int32_t size, int32_t underline, uint32_t flags)
{
    TSchrift s;
    s.Size = size;
    s.Underline = underline;
    s.Flags = flags;
    return s;
}

TFormatPageNr PageNr(int32_t x, int32_t y, int32_t offset, char align, const TSchrift& s)
{
    TFormatPageNr p;
    p.X = x;
    p.Y = y;
    p.Offset = offset;
    p.Align = align;
    p.Schrift = s;
    return p;
}

void ExpectSame(const TFormatPageNr& a, const TFormatPageNr& b)
{
    EXPECT_EQ(a.X, b.X);
    EXPECT_EQ(a.Y, b.Y);
    EXPECT_EQ(a.Offset, b.Offset);
    EXPECT_EQ(a.Align, b.Align);
    EXPECT_TRUE(a.Schrift.IsEqual(b.Schrift)) << a.Schrift.ToAnsiString(nullptr, nullptr, 0).constData();
}

}  // namespace

TEST(TFormatPageNr, TextRoundTrip)
{
    struct { const char* name; TFormatPageNr p; QByteArray want; } cases[] = {
        {"full", PageNr(100, -250, 3, 'R', Font(120, 1, 0x1)), "X100|Y-250|O3|AR|F"},
        {"no font", PageNr(0, 0, 0, 'C', TSchrift()), "X0|Y0|O0|AC|F"},
        {"alignment that would cut the text", PageNr(1, 2, 3, '\0', Font(90, INT32_MIN + 1, 0)), "X1|Y2|O3|A|F"},
        {"alignment that would split the text", PageNr(1, 2, 3, '|', TSchrift()), "X1|Y2|O3|A|F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray text = c.p.ToString(nullptr);
        EXPECT_EQ(text, c.want + EscapeFormatStr(c.p.Schrift.ToAnsiString(nullptr, nullptr, 0), true));
        TFormatPageNr back;
        back.FromString(FormatPageNrTestCurrent, text, nullptr);
        TFormatPageNr want = c.p;
        if (want.Align == '|')
            want.Align = '\0';
        ExpectSame(back, want);
    }
}

TEST(TFormatPageNr, FontFieldEndsTheReading)
{
    TFormatPageNr p;
    p.FromString(FormatPageNrTestCurrent, "x7|F" + EscapeFormatStr("s100|u1", true) + "|X5|Y9", nullptr);
    EXPECT_EQ(p.X, 7);
    EXPECT_EQ(p.Y, 0);
    EXPECT_EQ(p.Schrift.Size, 100);

    TFormatPageNr old;
    old.FromString(80504, "Fs100|u1|X5|Y9", nullptr);
    EXPECT_EQ(old.X, 0);
    EXPECT_EQ(old.Y, 0);
    EXPECT_EQ(old.Schrift.Size, 100);
    EXPECT_EQ(old.Schrift.Underline, 1);
}

TEST(TFormatPageNr, VeryOldTextsLoseUnderlineZeroAndTheirUnknownAttributes)
{
    const TSchrift s = Font(120, 0, 0x5100 | 0x1);
    const QByteArray fontText = s.ToAnsiString(nullptr, nullptr, 0);
    struct { uint32_t version; int32_t underline; uint32_t flags; } cases[] = {
        {80099, -1, 0x1},
        {80100, 0, 0x5101},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        TFormatPageNr p;
        p.FromString(c.version, "AL|F" + fontText, nullptr);
        EXPECT_EQ(p.Align, 'L');
        EXPECT_EQ(p.Schrift.Size, 120);
        EXPECT_EQ(p.Schrift.Underline, c.underline);
        EXPECT_EQ(p.Schrift.Flags, c.flags);
    }
}

TEST(TFormatPageNr, DamagedTextIsReadAsFarAsItGoes)
{
    struct { const char* name; QByteArray text; int32_t x, y; char align; } cases[] = {
        {"empty", "", 0, 0, '\0'},
        {"bars only", "|||", 0, 0, '\0'},
        {"junk numbers", "Xab|Y-|O9z", 0, 0, '\0'},
        {"huge", "X99999999999|Y-99999999999", INT32_MAX, INT32_MIN, '\0'},
        {"empty font field", "X4|F", 4, 0, '\0'},
        {"font field without end", "X4|F^", 4, 0, '\0'},
        {"ends at NUL", QByteArray("X4\0|Y5", 6), 4, 0, '\0'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFormatPageNr p;
        EXPECT_NO_THROW(p.FromString(FormatPageNrTestCurrent, c.text, nullptr));
        EXPECT_EQ(p.X, c.x);
        EXPECT_EQ(p.Y, c.y);
        EXPECT_EQ(p.Align, c.align);
    }
}

TEST(TFormatPageNr, TransferChangesKeepsLocalChanges)
{
    const TFormatPageNr old = PageNr(10, 20, 0, 'L', Font(100, -1, 0));
    const TFormatPageNr neu = PageNr(15, 25, 2, 'R', Font(140, 1, 0));
    TFormatPageNr mine = PageNr(10, 99, 0, 'L', Font(100, 0, 0));
    mine.TransferChanges(old, neu);
    ExpectSame(mine, PageNr(15, 99, 2, 'R', Font(140, 0, 0)));
}

/*
 * Exercises a page format that reads a bar-separated text, works out the laid-out size, writes the
 * text again and merges two edits. Sizes are in tenths of a millimetre, so A4 is 2100 by 2970. The
 * stored width and height describe the upright sheet; orientation 2 swaps them when GetWidth and
 * GetHeight are asked. A table id or the default takes its size from the TPaperSizes passed in,
 * which is fixed to US Letter here so that results do not depend on the machine's locale.
 */
#include "core/formatpart/TPageFormat.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A system whose locale paper is US Letter.
const TPaperSizes& LetterSizes()
{
    // Static, so the reference handed out stays valid and the default is worked out once for all
    // tests.
    static const TPaperSizes sizes(TLocalePaper{216, 279});
    return sizes;
}

TPageFormat Read(const char* text)
{
    TPageFormat f;
    f.FromStr(text);
    return f;
}

}  // namespace

TEST(TPageFormat, PageSizeFromTextAsLaidOut)
{
    // Id 5 answers 2159 by 3556 although the text says 1 by 1, while id -1 uses the text's own
    // size: H2500 and W1800 with O2 give a width of 2500 and a height of 1800. Id 20 has no table
    // row and falls back to the default paper.
    struct { const char* name; const char* text; int32_t width, height; } cases[] = {
        {"A4 landscape", "I9|O2", 2970, 2100},
        {"A4 portrait", "I9|O1", 2100, 2970},
        {"orientation 3 is portrait", "I9|O3", 2100, 2970},
        {"lower-case keys", "i9|o2", 2970, 2100},
        {"table id ignores H and W", "I5|H1|W1", 2159, 3556},
        {"user-defined", "I-1|H2500|W1800", 1800, 2500},
        {"user-defined landscape", "I-1|O2|H2500|W1800", 2500, 1800},
        {"default paper", "I0|O1", 2159, 2794},
        {"id not in the table", "I20", 2159, 2794},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TPageFormat f = Read(c.text);
        EXPECT_EQ(f.GetWidth(LetterSizes()), c.width);
        EXPECT_EQ(f.GetHeight(LetterSizes()), c.height);
    }
    // The getters pass over H1 and W1 for a table id, yet the fields keep them.
    const TPageFormat legal = Read("I5|H1|W1");
    EXPECT_EQ(legal.FHeight, 1);
    EXPECT_EQ(legal.FWidth, 1);
}

TEST(TPageFormat, FromStrReadsFlagsAndKeepsWhatTheTextDoesNotName)
{
    // The id and orientation start unlike those of the default text, so a change can be seen. The
    // width and height survive because DefaultText sets neither.
    TPageFormat f;
    f.FID = -1;
    f.FWidth = 1000;
    f.FHeight = 2000;
    f.FOrientation = 2;
    f.FromStr(TPageFormat::DefaultText);
    EXPECT_EQ(f.FID, 0);
    EXPECT_EQ(f.FOrientation, 1);
    EXPECT_EQ(f.FWidth, 1000);
    EXPECT_EQ(f.FHeight, 2000);
    EXPECT_FALSE(f.ImposePrinter);
    EXPECT_TRUE(f.ImposePDF);

    // One character after the key decides: + or 1 is on, while -, 0, a letter or nothing is off.
    // In "!F+x" the x after the plus has no effect.
    struct { const char* text; bool printer, pdf; } flags[] = {
        {"!P+|!F-", true, false}, {"!p1|!f0", true, false}, {"!P|!F", false, false}, {"!Px|!F+x", false, true},
    };
    for (const auto& c : flags) {
        SCOPED_TRACE(c.text);
        const TPageFormat g = Read(c.text);
        EXPECT_EQ(g.ImposePrinter, c.printer);
        EXPECT_EQ(g.ImposePDF, c.pdf);
    }
}

TEST(TPageFormat, DamagedTextNeverThrowsAndNumbersSaturate)
{
    // The byte count 6 is given for the NUL case because a QByteArray made from a plain char
    // pointer would itself stop at the NUL, and FromStr would not meet it. Reading ends there, so
    // I7 is not seen and the id stays 5.
    struct { const char* name; QByteArray text; TPageFormat want; } cases[] = {
        {"empty", "", TPageFormat{}},
        {"only bars", "||||", TPageFormat{}},
        {"no digits", "I|Hx|W-", TPageFormat{0, 0, 0, 1, false, false}},
        {"digits then junk", "I-1|H12ab|W7.5", TPageFormat{-1, 7, 12, 1, false, false}},
        {"huge numbers", "I-1|H99999999999999999999|W-99999999999", TPageFormat{-1, INT32_MIN, INT32_MAX, 1, false, false}},
        {"unknown keys", "X5|!Q+|ZZ|I5", TPageFormat{5, 0, 0, 1, false, false}},
        {"text ends at NUL", QByteArray("I5\0|I7", 6), TPageFormat{5, 0, 0, 1, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPageFormat f;
        f.FromStr(c.text);
        EXPECT_EQ(f, c.want);
    }
}

TEST(TPageFormat, ToStrRoundTrip)
{
    // A table paper writes the table's upright size, not its stored zeros: id 9 gives H2970 and
    // W2100 even with orientation 2.
    struct { const char* name; TPageFormat f; QByteArray want; } cases[] = {
        {"default paper", TPageFormat{0, 0, 0, 1, false, true}, "I0|O1|H2794|W2159|!P-|!F+"},
        {"A4 landscape imposed", TPageFormat{9, 0, 0, 2, true, true}, "I9|O2|H2970|W2100|!P+|!F+"},
        {"user-defined landscape", TPageFormat{-1, 1800, 2500, 2, false, false}, "I-1|O2|H2500|W1800|!P-|!F-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray text = c.f.ToStr(LetterSizes());
        EXPECT_EQ(text, c.want);
        TPageFormat back;
        back.FromStr(text);
        EXPECT_EQ(back.FID, c.f.FID);
        EXPECT_EQ(back.FOrientation, c.f.FOrientation);
        EXPECT_EQ(back.ImposePrinter, c.f.ImposePrinter);
        EXPECT_EQ(back.ImposePDF, c.f.ImposePDF);
        // FWidth and FHeight are not compared directly, because the zeros of a table paper come
        // back as the written size. The laid-out size and a second text must agree instead.
        EXPECT_EQ(back.GetWidth(LetterSizes()), c.f.GetWidth(LetterSizes()));
        EXPECT_EQ(back.GetHeight(LetterSizes()), c.f.GetHeight(LetterSizes()));
        EXPECT_EQ(back.ToStr(LetterSizes()), text);
    }
}

TEST(TPageFormat, SetPaperIDTakesTheTableSizeOnlyForTableIds)
{
    // Id -1 has no table row, so the own size stays; 8 and 0 overwrite both fields, 0 with the
    // default paper.
    TPageFormat f{-1, 1800, 2500, 1, false, false};
    f.SetPaperID(-1, LetterSizes());
    EXPECT_EQ(f.FWidth, 1800);
    f.SetPaperID(8, LetterSizes());
    EXPECT_EQ(f.FID, 8);
    EXPECT_EQ(f.FWidth, 2970);
    EXPECT_EQ(f.FHeight, 4200);
    f.SetPaperID(0, LetterSizes());
    EXPECT_EQ(f.FWidth, 2159);
    EXPECT_EQ(f.FHeight, 2794);
}

TEST(TPageFormat, TransferChangesMergesPaperAndOrientationButNotTheFlags)
{
    const TPageFormat old{9, 2100, 2970, 1, false, false};
    const TPageFormat neu{5, 2159, 3556, 2, true, true};
    // The id, width, height and orientation are merged one by one: a field still equal to the old
    // value takes the new one, a field changed here stays. In the second case width 1000 stays,
    // but height 2970 equals the old height and becomes 3556.
    struct { const char* name; TPageFormat mine; TPageFormat want; } cases[] = {
        {"unchanged here takes the new values", old, TPageFormat{5, 2159, 3556, 2, false, false}},
        {"own paper kept", TPageFormat{-1, 1000, 2970, 1, true, false}, TPageFormat{-1, 1000, 3556, 2, true, false}},
        {"own orientation kept", TPageFormat{9, 2100, 2970, 2, false, true}, TPageFormat{5, 2159, 3556, 2, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPageFormat f = c.mine;
        f.TransferChanges(old, neu);
        EXPECT_EQ(f, c.want);
    }
    // When the other side changed nothing, a format that differs from the old one in all four
    // merged fields must come through as it was.
    TPageFormat same = neu;
    same.TransferChanges(old, old);
    EXPECT_EQ(same, neu);
}

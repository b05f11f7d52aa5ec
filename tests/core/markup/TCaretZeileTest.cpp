/*
 * Maps between pixels, caret stops and text positions of one line, and gathers its stops into
 * blocks around the caret. Hand-made lines hold the edges of each character, with right-to-left
 * characters having their edges swapped. Entry 0 is the line start and N is the index of the last
 * entry, one less than the number of entries.
 */
#include "core/markup/TCaretPosData.h"
#include "core/markup/TCaretZeile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// A line of three characters at text positions 10, 11, 12, each 10 units
// wide; entry 0 is the line start.
TCaretZeile Line(uint8_t lastFlg = 0, bool lastReversed = false)
{
    TCaretZeile line;
    line.Pos = {{10, 0, 0, 0}, {10, 0, 10, 0}, {11, 10, 20, 0}, {12, 20, 30, lastFlg}};
    // A right-to-left character begins at its right edge, so FX1 becomes 30 and FX2 20.
    if (lastReversed)
        std::swap(line.Pos[3].FX1, line.Pos[3].FX2);
    line.N = 3;
    return line;
}

std::string Blocks(const TCaretPosData& cpd)
{
    std::string text;
    for (const TCaretPosData::TBlock& block : cpd.Blocks)
        text += "[" + std::to_string(block.Left) + "," + std::to_string(block.Right) + "]";
    return text + " nX=" + std::to_string(cpd.nX);
}

}  // namespace

TEST(TCaretZeile, PixelsAndPositions)
{
    TCaretZeile line = Line();
    line.OffsX = 5;
    line.UHR2Px = 0.5;
    EXPECT_EQ(line.X1(2), 2);  // 2.5 rounds to even
    EXPECT_EQ(line.X2(2), 8);  // 7.5 rounds to even
    EXPECT_EQ(line.X2(1), 2);
    // An index outside the entries gives 0.
    EXPECT_EQ(line.X1(-1), 0);
    EXPECT_EQ(line.A(4), 0);

    line = Line();
    EXPECT_EQ(line.Pos2X1(0), 0);
    EXPECT_EQ(line.Pos2X1(11), 10);
    EXPECT_EQ(line.Pos2X2(11), 20);
    EXPECT_EQ(line.Pos2X1(50), 20);  // beyond every stop: the last one

    // Positions behind 10 move by 5, so 11 becomes 16 and 12 becomes 17, while 10 itself stays.
    line.InsertBefore(10, 5);
    EXPECT_EQ(line.A(1), 10);
    EXPECT_EQ(line.A(2), 16);
    EXPECT_EQ(line.A(3), 17);
}

TEST(TCaretZeile, X2Pos)
{
    constexpr int32_t MaxInt = std::numeric_limits<int32_t>::max();
    constexpr int32_t MinInt = std::numeric_limits<int32_t>::min();
    // Pixel 14 lies in the left half of the character from 10 to 20, so the stop before it, entry
    // 1, is chosen; 16 chooses entry 2. The position given out is one more than that entry's, 10 +
    // 1 = 11. The extreme pixels test the distances: the smallest integer minus 30 does not fit
    // into 32 bits.
    struct { const char* name; TCaretZeile line; int32_t x; bool hover; int32_t want, wantA, wantX; } cases[] = {
        {"left half: before the character", Line(), 14, false, 1, 11, 10},
        {"right half: after it", Line(), 16, false, 2, 12, 20},
        {"hover inside", Line(), 14, true, 1, 11, 10},
        {"hover outside every stop", Line(), 100, true, -1, 11, 0},
        {"outside, no hover: the nearest", Line(), 100, false, 3, 13, 30},
        {"right-to-left, right half: before", Line(1, true), 28, false, 2, 12, 20},
        {"right-to-left, left half: after", Line(1, true), 22, false, 3, 13, 20},
        {"largest x", Line(), MaxInt, false, 3, 13, 30},
        {"largest x, hover", Line(), MaxInt, true, -1, 11, 0},
        {"smallest x", Line(), MinInt, false, 0, 11, 0},
        {"no stops", TCaretZeile(), 5, false, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Preset to values no row expects, so an output left unwritten fails.
        int32_t outA = -99;
        int32_t cpx = -99;
        TCaretPosData cpd;
        EXPECT_EQ(c.line.X2Pos(c.x, outA, cpx, &cpd, c.hover), c.want);
        EXPECT_EQ(outA, c.wantA);
        EXPECT_EQ(cpx, c.wantX);
    }
}

TEST(TCaretZeile, CaretBlocks)
{
    TCaretZeile mixed;
    mixed.Pos = {{0, 0, 0, 0}, {0, 0, 10, 0}, {1, 30, 20, 1}, {2, 20, 10, 1}, {3, 30, 40, 0}};
    mixed.N = 4;
    TCaretZeile jump;
    jump.Pos = {{0, 0, 0, 0}, {0, 0, 10, 0}, {1, 50, 60, 0}, {2, 20, 30, 0}};
    jump.N = 3;
    // The entries one and two behind the caret index open new blocks, as does a change of
    // direction or a jump. Blocks keep reading order, so a right-to-left run reads [30,10], while
    // Left and Right are the smallest and largest edges of the blocks. In these rows nX equals the
    // number of blocks before the caret.
    struct { const char* name; TCaretZeile line; int32_t i; std::string want; int32_t left, right; } cases[] = {
        {"the caret's neighbours open blocks", Line(), 0, "[0,10][10,30] nX=0", 0, 30},
        {"caret in the middle", Line(), 1, "[0,10][10,20][20,30] nX=1", 0, 30},
        {"caret after the last stop", Line(), 3, "[0,30] nX=1", 0, 30},
        {"direction changes", mixed, -1, "[0,10][30,10][30,40] nX=0", 0, 40},
        {"a jump over another stop", jump, 10, "[0,10][50,30] nX=2", 0, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCaretPosData cpd;
        // An old block that must be gone once the new ones are built.
        cpd.Blocks = {{1, 2}};
        c.line.GetCaretBlockExtensions(c.i, cpd);
        EXPECT_EQ(Blocks(cpd), c.want);
        EXPECT_EQ(cpd.Left, c.left);
        EXPECT_EQ(cpd.Right, c.right);
    }

    TCaretPosData none;
    TCaretZeile().GetCaretBlockExtensions(0, none);
    // Without stops the extent stays inverted, so a first edge would replace both limits, and
    // Assign has to carry that state over.
    EXPECT_EQ(none.Left, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(none.Right, std::numeric_limits<int32_t>::min());
    TCaretPosData copy;
    copy.Assign(none);
    EXPECT_EQ(copy.Left, none.Left);
}

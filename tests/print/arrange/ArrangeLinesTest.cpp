/*
 * Checks three rules of page layout: after which line a block may be split, how many of its lines
 * are numbered, and how spare height is shared out. Flag tables cover the first two; the third
 * runs on random blocks with the expected total computed separately.
 */
#include "print/arrange/ArrangeLines.h"

#include "print/pagestate/TSpBlockInfo.h"

#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <vector>

namespace {

TSpBlockInfo BlockWithFlags(const std::vector<uint16_t>& Flags)
{
    TSpBlockInfo block;
    block.ResizeSpB(int32_t(Flags.size()));
    // Lines of a block count from 1, the vector from 0.
    for (int32_t i = 1; i <= int32_t(Flags.size()); ++i)
        block.Zeile(i).Flags = Flags[size_t(i - 1)];
    return block;
}

TEST(LineMayEndPage, SplitRulesOverTheLineFlags)
{
    struct TSplitCase {
        const char* Name;
        std::vector<uint16_t> Flags;
        int32_t K;
        bool May;
    };
    // K = 0 and K = the number of lines are outer edges, where the flags do not matter. On a line
    // with 0x20, 0x8 forbids the split but 0x4 and 0x2 do not.
    const TSplitCase cases[] = {
        {"before the block", {0x4, 0x4, 0x4}, 0, true},
        {"after the block", {0x4, 0x4, 0x4}, 3, true},
        {"plain line", {0, 0, 0}, 1, true},
        {"column end keeping with the next", {0, 0x20 | 0x8, 0}, 2, false},
        {"column end alone", {0, 0x20 | 0x4 | 0x2, 0}, 2, true},
        {"keeps with the next, the next is the last", {0, 0x2, 0}, 2, false},
        {"keeps with the next, the next ends a column", {0x2, 0x20, 0, 0}, 1, false},
        {"keeps with the next, lines follow", {0, 0x2, 0, 0}, 2, true},
        {"keeps with the previous after a column end", {0x20, 0x1, 0}, 2, false},
        {"keeps with the previous inside a column", {0, 0x1, 0}, 2, true},
        {"kept together, last but one", {0, 0x4, 0}, 2, false},
    };
    for (const TSplitCase& c : cases) {
        const TSpBlockInfo block = BlockWithFlags(c.Flags);
        EXPECT_EQ(LineMayEndPage(block, block.nZ(), c.K), c.May) << c.Name;
    }
}

TEST(CountNumberedLines, LeavesOutUncountedLines)
{
    EXPECT_EQ(CountNumberedLines(BlockWithFlags({0, 0x800, 0x20, 0x800})), 2);
    EXPECT_EQ(CountNumberedLines(BlockWithFlags({})), 0);
}

// Random maxAdd values and extras: exactly the extra (or, capped, the sum
// the lines may take) is handed out, lines that may take nothing get
// nothing, and every top moves by what was handed out up to it.
TEST(DistributeSpace, HandsOutExactlyTheExtraInProportion)
{
    // A fixed seed makes a failing round repeatable.
    std::mt19937 random(82);
    for (int round = 0; round < 300; ++round) {
        const int32_t n = 1 + int32_t(random() % 8);
        TSpBlockInfo block;
        block.ResizeSpB(n);
        std::vector<int32_t> maxAdd(static_cast<size_t>(n));
        for (int32_t i = 1; i <= n; ++i) {
            maxAdd[size_t(i - 1)] = random() % 3 == 0 ? 0 : int32_t(random() % 5000);
            block.Zeile(i).maxAdd = maxAdd[size_t(i - 1)];
            // Known tops, so that the shift of a line can be read off by subtraction.
            block.Zeile(i).Y = i * 1000;
        }
        const int64_t sum = std::accumulate(maxAdd.begin(), maxAdd.end(), int64_t(0));
        // Ranges from -2000 to 27999, so negative extras occur, which must change nothing.
        const int32_t extra = int32_t(random() % 30000) - 2000;
        const bool cap = random() % 2 == 0;
        DistributeSpace(block, 1, n, extra, cap, false);

        // Uncapped, it is all or nothing: with a sum of 4000 and an extra of 6000 nothing is
        // handed out, while capped the lines get 4000.
        const int64_t handedOut = extra <= 0 || sum <= 0 ? 0 : cap ? std::min<int64_t>(extra, sum)
                                                          : sum >= extra ? extra : 0;
        int32_t before = 0;
        for (int32_t i = 1; i <= n; ++i) {
            // The shift of a line includes the shares of the lines above it, so its own share is
            // the difference to the line before.
            const int32_t total = block.Z(i).Y - i * 1000;
            const int32_t given = total - before;
            EXPECT_GE(given, 0);
            if (maxAdd[size_t(i - 1)] == 0) {
                EXPECT_EQ(given, 0) << "line " << i;
            }
            before = total;
        }
        // Compared exactly, so rounding the shares may neither lose nor add a unit.
        EXPECT_EQ(before, handedOut) << "round " << round;
    }
}

TEST(DistributeSpace, ProportionalLeavesTheLastLinesShareOut)
{
    // The tops are not set here: the expected values rely on ResizeSpB leaving them at 0.
    TSpBlockInfo block;
    block.ResizeSpB(3);
    for (int32_t i = 1; i <= 3; ++i)
        block.Zeile(i).maxAdd = 100;
    DistributeSpace(block, 1, 3, 90, false, true);
    // 30 of 90 stays out; 60 goes to the three lines, 20 each.
    EXPECT_EQ(block.Z(1).Y, 20);
    EXPECT_EQ(block.Z(2).Y, 40);
    EXPECT_EQ(block.Z(3).Y, 60);
}

}  // namespace

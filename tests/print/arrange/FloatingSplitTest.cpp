#include "GroupHarness.h"

#include "document/format/TDateiFormat.h"
#include "print/pages/TDateiPrint.h"
#include "print/pagestate/TTeil.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr int32_t FloatingSplitTestGap1 = 100000;  // Int1 of the cases with gaps
constexpr int32_t FloatingSplitTestGap2 = 50000;   // Int2

// Where a part stands: its top on side 1 and on side 2 (-1 none) and the
// first line it shows on side 2 when it is split (-1 none).
struct TPlace {
    int32_t Top1 = -1;
    int32_t Top2 = -1;
    int32_t Page2Zeile = -1;
};
constexpr TPlace Off{};

struct TLineFlags {
    int32_t Doc, Part, Line;
    uint16_t Flags;
};

// A spread with floating notes whose one side overflows while the spread
// holds everything; the tops worked out by hand. Document 1 stands on side
// 1, document 2 on side 2; every page holds 36 lines from 200000 to
// 2000000.
struct TSplitCase {
    std::string Name;
    std::vector<TDocSpec> Docs;
    int32_t Result;
    std::vector<std::array<TPlace, 2>> Parts;  // per document, its two parts
    uint8_t FileCombination = 6;
    uint8_t Spacing = 0;
    bool Gaps = false;  // Int1 100, Int2 50 tmm
    bool Balanced = false;
    uint8_t Direction = 0;
    std::vector<TLineFlags> Flags = {};
};

std::vector<TSplitCase> FloatingSplitTestCases()
{
    return {
        // Side 1: text to 1700000, parts at 1700000 and 1900000; the second
        // misses by 100000. Its lines 1 and 2 start above the bottom.
        {"SplitAtTheLastLineStartingAboveTheBottom", {{30, {4}, {4}}, {10, {2}}}, 50000,
         {{TPlace{1700000}, TPlace{1900000, 700000, 2}}, {TPlace{-1, 850000}, Off}}},
        {"EvenToOddStillFloatsFromSideOne", {{30, {4}, {4}}, {10, {2}}}, 50000,
         {{TPlace{1700000}, TPlace{1900000, 700000, 2}}, {TPlace{-1, 850000}, Off}}, 6, 0, false, false, 1},
        // Its first line keeps with the rest: the whole block floats.
        {"SplitMovedBackWhereTheBlockMayNotBreak", {{30, {4}, {4}}, {10, {2}}}, 100000,
         {{TPlace{1700000}, TPlace{-1, 700000, 1}}, {TPlace{-1, 900000}, Off}}, 6, 0, false, false, 0,
         {{1, 2, 1, 0x4}}},
        // The first part is split after its second line; the second part
        // follows it whole, before the notes of side 2.
        {"PartsAfterTheSplitFloatWhole", {{33, {4}, {2}}, {10, {2}}}, 50000,
         {{TPlace{1850000, 700000, 3}, TPlace{-1, 800000}}, {TPlace{-1, 900000}, Off}}},
        {"DontFloatFirstInPrintOrderFloatsNothing", {{30, {4, false, true}, {4}}, {10, {2}}}, -100000,
         {{TPlace{1700000}, TPlace{1900000}}, {TPlace{-1, 700000}, Off}}},
        // With gaps the second part starts at 2050000, below the bottom: it
        // floats whole with its Int2; the notes of side 2 keep their Int1.
        {"ABlockBelowTheBottomFloatsWhole", {{30, {4}, {4}}, {10, {2}}}, 0,
         {{TPlace{1800000}, TPlace{-1, 750000, 1}}, {TPlace{-1, 1050000}, Off}}, 6, 0, true},
        // Side 1 keeps 1 line of the second part (free 50000, two gaps),
        // side 2 the other 3 under an Int1 gap (free 850000, two gaps).
        {"SplitPartSpacedOnBothSides", {{27, {4}, {4}}, {10, {2}}}, 50000,
         {{TPlace{1650000 + 25000}, TPlace{1900000 + 50000, 800000 + 425000, 2}}, {TPlace{-1, 1050000 + 850000}, Off}},
         6, 2, true},
        // Side 1 has 1800000 free for 18 note lines: unbalanced it keeps 15
        // of them, balanced 4, leaving both sides 600000.
        {"UnbalancedSplitKeepsTheMostOnSideOne", {{20, {18}}, {10}}, 50000,
         {{TPlace{1200000, 700000, 16}, Off}, {Off, Off}}},
        {"BalancedSplitHalvesTheFreeSpace", {{20, {18}}, {10}}, 600000,
         {{TPlace{1200000, 700000, 5}, Off}, {Off, Off}}, 6, 0, false, true},
        // Side 2 misses 100000: its first part keeps lines 1 and 2 on side 1.
        {"BackwardSplitAtTheFirstLineThatFits", {{10, {2}}, {30, {4}, {4}}}, 0,
         {{TPlace{700000}, Off}, {TPlace{800000, 1700000, 3}, TPlace{-1, 1800000}}}},
        // The split would come after line 1, which keeps with the last:
        // the part stays whole on side 1 and the next one starts side 2.
        {"BackwardSplitPastTheLastLineKeepsThePartOnSideOne", {{10, {2}}, {31, {2}, {4}}}, 50000,
         {{TPlace{700000}, Off}, {TPlace{800000}, TPlace{-1, 1750000, 1}}}, 6, 0, false, false, 0, {{2, 1, 1, 0x2}}},
        {"BackwardStopsAtAPartThatMustNotFloat", {{10, {2}}, {30, {4}, {4, false, true}}}, 100000,
         {{TPlace{700000}, Off}, {TPlace{800000}, TPlace{-1, 1700000, 1}}}},
        // An empty facing side takes the overflowing part whole.
        {"EmptyFacingSideTakesThePartWhole", {{30, {4}, {4}}, {0}}, 100000,
         {{TPlace{1700000}, TPlace{-1, 200000}}, {Off, Off}}},
        // As PartsAfterTheSplitFloatWhole, but side 2 shows its own notes
        // first: they move up by 200000, the floated ones down by 100000.
        {"ReversedLayoutShowsTheSideOwnNotesFirst", {{33, {4}, {2}}, {10, {2}}}, 50000,
         {{TPlace{1850000, 800000, 3}, TPlace{-1, 900000}}, {TPlace{-1, 700000}, Off}}, 11},
        // Both texts end at 1800000; the second part of side 1 floats whole
        // and goes below the notes of side 2.
        {"AlignedReversedLayout", {{32, {4}, {1}}, {28, {1}}}, 0,
         {{TPlace{1800000}, TPlace{-1, 1850000, 1}}, {TPlace{-1, 1800000}, Off}}, 12},
    };
}

class FloatingSplit : public testing::TestWithParam<TSplitCase> {};

// Floating layouts place finally even when they are asked to measure.
TEST_P(FloatingSplit, MovesTheLinesThatDoNotFitToTheFacingSide)
{
    const TSplitCase& c = GetParam();
    TGroupHarness group(c.Docs);
    group.ForAllFormats([&c](TDateiFormat& F) {
        F.FileCombination = c.FileCombination;
        F.Spacing = c.Spacing;
        F.FloatDirection = c.Direction;
        F.SetAssocOption(aoBalancedFloating, c.Balanced);
        if (c.Gaps) {
            F.Int1 = FloatingSplitTestGap1 / 1000;
            F.Int2 = FloatingSplitTestGap2 / 1000;
        }
    });
    for (const TLineFlags& f : c.Flags)
        group.Part(f.Doc, f.Part).SpB().Zeile(f.Line).Flags = f.Flags;
    EXPECT_EQ(group.Arrange(0), c.Result);
    for (int32_t i = 1; i <= 2; ++i)
        for (int32_t k = 1; k <= 2; ++k) {
            const TTeil& T = group.Part(i, k);
            const TPlace& want = c.Parts[size_t(i - 1)][size_t(k - 1)];
            EXPECT_EQ(T.PrintHoehe[0], want.Top1) << "part " << k << " of document " << i;
            EXPECT_EQ(T.PrintHoehe[1], want.Top2) << "part " << k << " of document " << i;
            EXPECT_EQ(T.Page2Zeile, want.Page2Zeile) << "part " << k << " of document " << i;
        }
}

INSTANTIATE_TEST_SUITE_P(FloatingSplitTestCases, FloatingSplit, testing::ValuesIn(FloatingSplitTestCases()),
                         [](const testing::TestParamInfo<TSplitCase>& info) { return info.param.Name; });

// The split part's continuation is numbered so that its first line on
// side 2 goes on from the text of side 2; what follows it counts on.
TEST(FloatingSplitPageLines, TheContinuationGoesOnFromTheTextOfSideTwo)
{
    TGroupHarness group({{33, {4}, {2}}, {10, {2}}});
    group.ForAllFormats([](TDateiFormat& F) { F.FileCombination = 6; });
    group.Arrange(1);
    EXPECT_EQ(group.P(1).TxtPZeile1, 1);
    EXPECT_EQ(group.P(2).TxtPZeile1, 1);
    EXPECT_EQ(group.Part(1, 1).PZeile1[0], 34);
    // Line 3 is the first on side 2: 9 + 2 = 11.
    EXPECT_EQ(group.Part(1, 1).PZeile1[1], 9);
    EXPECT_EQ(group.Part(1, 2).PZeile1[1], 13);
    EXPECT_EQ(group.Part(2, 1).PZeile1[1], 15);
}

// A second arrangement of the same page starts from the laid-out state
// again: nothing of the first split stays behind.
TEST(FloatingSplitPageLines, ArrangingAgainGivesTheSamePlaces)
{
    TGroupHarness group({{30, {4}, {4}}, {10, {2}}});
    group.ForAllFormats([](TDateiFormat& F) {
        F.FileCombination = 6;
        F.SetAssocOption(aoBalancedFloating, true);
    });
    const int32_t first = group.Arrange(1);
    const std::array<int32_t, 2> top = group.Part(1, 2).PrintHoehe;
    const int32_t line = group.Part(1, 2).Page2Zeile;
    EXPECT_EQ(group.Arrange(1), first);
    EXPECT_EQ(group.Part(1, 2).PrintHoehe, top);
    EXPECT_EQ(group.Part(1, 2).Page2Zeile, line);
    EXPECT_EQ(group.Part(2, 2).Page2Zeile, -1);
}

}  // namespace

#include "GroupHarness.h"

#include "core/numbers/Units.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "print/arrange/TArrangeVar.h"
#include "print/pages/TDateiPrint.h"
#include "print/pagestate/TTeil.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr int32_t Final = 1;
constexpr int32_t MeasureAndMark = 2;
constexpr int32_t LH = TGroupHarness::LineH;
constexpr int32_t Top = TGroupHarness::PageTop;
constexpr int32_t Bottom = TGroupHarness::PageBottom;
constexpr int32_t Gap1 = 100000;  // Int1 of the cases that set gaps
constexpr int32_t Gap2 = 50000;   // Int2

// One arrangement: the group, its settings, and the tops worked out by
// hand (text tops per document, part tops per document and place; -1 is a
// block not placed).
struct TArrangeCase {
    std::string Name;
    std::vector<TDocSpec> Docs;
    uint8_t FileCombination = 0;
    uint8_t Spacing = 0;
    bool Gaps = false;  // Int1 100, Int2 50 tmm
    int32_t MaxAddSpacing = 100000;
    int32_t Result = 0;
    std::vector<int32_t> TextTops;
    std::vector<std::array<int32_t, 2>> PartTops;
    int32_t PageBottom = Bottom;
};

// Text of 10 lines, both parts of 2 lines, with gaps: the text ends at
// 700000, the parts stand at 800000 and 950000, free 950000.
const std::vector<TDocSpec> TextAndTwoParts = {{10, {2}, {2}}};

std::vector<TArrangeCase> Cases()
{
    return {
        {"TextOnly", {{10}}, 0, 2, false, 100000, Bottom - (Top + 10 * LH), {Top}, {{-1, -1}}},
        {"PartsUnderTheTextWithoutSpacing", TextAndTwoParts, 0, 0, true, 100000, 950000, {Top}, {{800000, 950000}}},
        {"SpacingOneMovesEveryBlockByTheFreeSpace", TextAndTwoParts, 0, 1, true, 100000, 950000, {Top},
         {{800000 + 950000, 950000 + 950000}}},
        {"SpacingTwoSharesTheFreeSpaceOutEvenly", TextAndTwoParts, 0, 2, true, 100000, 950000, {Top},
         {{800000 + 475000, 950000 + 950000}}},
        {"FixedDistanceAfterAPartWithTextAddsNoGap", {{10, {2}, {2, true}}}, 0, 2, true, 100000, 950000, {Top},
         {{800000 + 950000, 950000 + 950000}}},
        // The first part is off the page and its distance is not fixed: the
        // second one's fixed distance is stretched. It takes the first
        // part's gap, the larger of Int1 and the pending Int2.
        {"FixedDistanceAfterAPartWithoutTextAddsAGap", {{10, {0}, {2, true}}}, 0, 2, true, 100000, 1100000, {Top},
         {{-1, 800000 + 1100000}}},
        {"LastPageSpacingOnceTheFreeSpacePassesTheLimit", TextAndTwoParts, 0, 1, true, 100, 950000, {Top},
         {{800000, 950000}}},
        // Two texts, then both notes blocks: three gaps after the text of
        // document 1; 1201000 free does not divide by three.
        {"TextTextNotesNotesDistributedEvenly", {{4, {2}}, {4, {2}}}, 3, 2, false, 100000, 1201000,
         {Top, 400000 + 400333}, {{600000 + 800666, -1}, {700000 + 1200999, -1}}, Bottom + 1000},
        {"ColumnsOnBaseStackBelowTheLowestText", {{4, {2}}, {8, {2}}}, 4, 0, false, 100000, 1200000, {Top, Top},
         {{600000, -1}, {700000, -1}}},
        // Interleaved: each document's text and notes follow the one before
        // it; spacing 1 moves each group by one equal share per block.
        {"InterleavedSpacingOneSharesPerBlock", {{4, {2}}, {4, {2}}}, 2, 1, false, 100000, 1200000,
         {Top, 500000 + 1200000}, {{400000, -1}, {700000 + 1200000, -1}}},
        {"InterleavedSpacingTwoSharesPerGap", {{4, {2}}, {4, {2}}}, 2, 2, false, 100000, 1200000,
         {Top, 500000 + 800000}, {{400000 + 400000, -1}, {700000 + 1200000, -1}}},
        // Facing pages: documents 1 and 2 share side 1, document 3 has
        // side 2 to itself, where its notes move down by the whole free
        // space.
        {"TwoPagesInterleavedSharesPerBlockOnEachSide", {{4, {2}}, {4, {2}}, {4, {2}}}, 10, 1, false, 100000, 1200000,
         {Top, 500000 + 1200000, Top}, {{400000, -1}, {700000 + 1200000, -1}, {400000 + 1500000, -1}}},
        // The text blocks end level: the notes of the shorter text start
        // below the longer one.
        {"AlignedLayoutStacksBelowTheCommonTextBottom", {{4, {2}}, {8, {2}}}, 7, 0, false, 100000, 1300000,
         {Top, Top}, {{600000, -1}, {600000, -1}}},
    };
}

class Arrangement : public testing::TestWithParam<TArrangeCase> {};

TEST_P(Arrangement, PlacesTheBlocksAsWorkedOutByHand)
{
    const TArrangeCase& c = GetParam();
    TGroupHarness group(c.Docs);
    group.ForAllFormats([&c](TDateiFormat& F) {
        F.FileCombination = c.FileCombination;
        F.Spacing = c.Spacing;
        F.LastPageSpacing = 0;
        F.MaxAddSpacing = c.MaxAddSpacing;
        F.PageBottom = c.PageBottom / 1000;
        if (c.Gaps) {
            F.Int1 = Gap1 / 1000;
            F.Int2 = Gap2 / 1000;
        }
    });
    EXPECT_EQ(group.Arrange(Final), c.Result);
    for (int32_t i = 1; i <= int32_t(c.Docs.size()); ++i) {
        EXPECT_EQ(group.TextTop(i), c.TextTops[size_t(i - 1)]) << "text of document " << i;
        for (int32_t k = 1; k <= 2; ++k)
            EXPECT_EQ(group.PartTop(i, k), c.PartTops[size_t(i - 1)][size_t(k - 1)])
                << "part " << k << " of document " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Arrangement, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<TArrangeCase>& info) { return info.param.Name; });

TEST(ArrangementPageLines, NumberTheBlocksOfASideOneAfterTheOther)
{
    TGroupHarness group({{4, {2}, {3}}, {5, {1}}});
    group.ForAllFormats([](TDateiFormat& F) { F.FileCombination = 3; });
    group.Arrange(Final);
    EXPECT_EQ(group.P(1).TxtPZeile1, 1);
    EXPECT_EQ(group.P(2).TxtPZeile1, 5);
    EXPECT_EQ(group.Part(1, 1).PZeile1[0], 10);
    EXPECT_EQ(group.Part(1, 2).PZeile1[0], 12);
    EXPECT_EQ(group.Part(2, 1).PZeile1[0], 15);
}

TEST(ArrangementPageLines, RestartingPageLinesKeepsTheStoredNumbers)
{
    TGroupHarness group({{4, {2}}});
    group.Format(1).SetAssocOption(aoRestartPageLine, true);
    group.P(1).TxtSpB().Zeile(2).nPZ = 40;
    group.Arrange(Final);
    EXPECT_EQ(group.P(1).TxtPZeile1, UndefinedPageLine);
    EXPECT_EQ(group.Part(1, 1).PZeile1[0], UndefinedPageLine);
    // The lines go back to the numbers they were laid out with.
    EXPECT_EQ(group.P(1).TxtSpB().Z(2).nPZ, 2);
}

TEST(ArrangementPageLines, MeasuringLeavesBlocksUnderTheTextAndUnnumbered)
{
    TGroupHarness group({{10, {2}, {2}}});
    group.ForAllFormats([](TDateiFormat& F) { F.Spacing = 1; });
    EXPECT_EQ(group.Arrange(0), Bottom - (Top + 14 * LH));
    EXPECT_EQ(group.PartTop(1, 1), Top + 10 * LH);
    EXPECT_EQ(group.PartTop(1, 2), Top + 12 * LH);
    EXPECT_EQ(group.P(1).TxtPZeile1, UndefinedPageLine);
}

TEST(ArrangementPageLines, TheLastLineDescentNeedsRoomOnThePage)
{
    TGroupHarness group({{10}});
    group.P(1).TxtSpB().Zeile(10).LineResult.Descent = 12000;
    EXPECT_EQ(group.Arrange(Final), Bottom - (Top + 10 * LH + 12000));
}

// The page would rather stay incomplete exactly when the free space is
// more than the largest gap allowed above the notes; only mode bit 1 marks.
TEST(ArrangementMarks, IncompletePageWantedByFreeSpaceAgainstTheLargestGap)
{
    struct TMarkCase {
        int32_t Mode;
        int32_t MaxAbstandTmm;
        bool Marked;
    };
    // Free space: 2000000 - 700000 = 1300000 fine, 1300 tmm.
    for (const TMarkCase& c : {TMarkCase{MeasureAndMark, 1299, true}, TMarkCase{MeasureAndMark, 1300, false},
                               TMarkCase{0, 10, false}, TMarkCase{Final, 10, false}}) {
        for (const uint8_t fc : {uint8_t(0), uint8_t(3), uint8_t(4), uint8_t(6)}) {
            TGroupHarness group({{10}});
            group.Format(1).FileCombination = fc;
            group.Format(1).maxApparatAbstand = c.MaxAbstandTmm;
            group.P(1).UnvollstErwuenscht = false;
            EXPECT_EQ(group.Arrange(c.Mode), 1300000);
            EXPECT_EQ(group.P(1).UnvollstErwuenscht, c.Marked)
                << "mode " << c.Mode << " limit " << c.MaxAbstandTmm << " layout " << int(fc);
        }
    }
}

TEST(ArrangementGroup, FacingPagesPutTheLaterHalfOfTheDocumentsOnSideTwo)
{
    TGroupHarness three({{1}, {1}, {1}});
    three.ForAllFormats([](TDateiFormat& F) { F.FileCombination = 5; });
    EXPECT_TRUE(three.Outs.TwoPages());
    EXPECT_EQ(three.Outs.POZweiteSeite(), 3);
    EXPECT_EQ(three.Outs.nPOtoSeite(2), 1);
    EXPECT_EQ(three.Outs.nPOtoSeite(3), 2);

    TGroupHarness one({{1}});
    one.Format(1).FileCombination = 5;
    EXPECT_FALSE(one.Outs.TwoPages());
    EXPECT_EQ(one.Outs.POZweiteSeite(), 2);
    EXPECT_TRUE(one.Outs.Page2IsEmpty());
}

TEST(ArrangementGroup, SidesOfASpreadAreArrangedApart)
{
    // Layout 5: document 1 on side 1, document 2 on side 2, each from its
    // page top; the result is the smaller free space.
    TGroupHarness group({{10, {2}}, {4, {2}}});
    group.ForAllFormats([](TDateiFormat& F) { F.FileCombination = 5; });
    EXPECT_EQ(group.Arrange(Final), Bottom - (Top + 12 * LH));
    EXPECT_EQ(group.TextTop(2), Top);
    EXPECT_EQ(group.Part(2, 1).PrintHoehe[1], Top + 4 * LH);
    EXPECT_EQ(group.Part(2, 1).PrintHoehe[0], -1);
    EXPECT_EQ(group.Part(2, 1).PZeile1[1], 5);
}

// Floating notes: each side's notes stand below its own text while both
// sides hold them; layout 9 gives both sides the lower text bottom.
TEST(ArrangementFloating, NotesStandOnTheSideOfTheirDocument)
{
    struct TFloatCase {
        uint8_t FileCombination;
        uint8_t Spacing;
        int32_t Side2NotesTop;
    };
    for (const TFloatCase& c : {TFloatCase{6, 0, 400000}, TFloatCase{9, 0, 700000}, TFloatCase{6, 1, 1900000}}) {
        TGroupHarness group({{10, {2}}, {4, {2}}});
        group.ForAllFormats([&c](TDateiFormat& F) {
            F.FileCombination = c.FileCombination;
            F.Spacing = c.Spacing;
        });
        // The measuring call places as the final one: floating notes
        // always do.
        EXPECT_EQ(group.Arrange(0), 1200000) << int(c.FileCombination);
        EXPECT_EQ(group.Part(2, 1).PrintHoehe[1], c.Side2NotesTop) << int(c.FileCombination);
        EXPECT_EQ(group.Part(1, 1).PrintHoehe[0], c.Spacing == 1 ? 1900000 : 700000);
        EXPECT_EQ(group.Part(2, 1).PZeile1[1], 5);
        EXPECT_EQ(group.P(2).TxtPZeile1, 1);
    }
}

TEST(ArrangementFloating, ASpreadThatDoesNotFitReportsBothSidesTogether)
{
    struct TOverflowCase {
        int32_t Side2Lines;
        uint8_t Direction;
        int32_t Result;
    };
    // Side 1 misses 100000; side 2 has 200000 to spare or misses 50000.
    for (const TOverflowCase& c : {TOverflowCase{35, 0, -150000}, TOverflowCase{30, 2, -100000}}) {
        TGroupHarness group({{36, {2}}, {c.Side2Lines, {2}}});
        group.ForAllFormats([&c](TDateiFormat& F) {
            F.FileCombination = 6;
            F.FloatDirection = c.Direction;
        });
        EXPECT_EQ(group.Arrange(1), c.Result) << c.Side2Lines;
    }
}

// The page dump shows where the layout's own arrangement put the text: at
// the page top, numbered from 1 on each page.
TEST(ArrangementPageDump, ShowsTheTextBlockOfEachPage)
{
    TDocumentTest test;
    TPageDriver driver(OpenText(Paragraphs(40)));
    driver.SetPageLines(10);
    EXPECT_GE(driver.LayOutAll(), 2);
    const TDateiFormat& F = *driver.P->Datei()->Format;
    const QString text = QString(" | text z1 y%1,-1 hd%2 u0").arg(TmmToFine(F.PageTop)).arg(TmmToFine(F.Headline));
    for (const QString& page : driver.PageDumps)
        EXPECT_TRUE(page.endsWith(text)) << page.toStdString();
}

}  // namespace

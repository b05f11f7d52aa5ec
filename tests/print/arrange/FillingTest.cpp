#include "GroupHarness.h"

#include "document/format/TDateiFormat.h"
#include "print/pages/TDateiPrint.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr int32_t FillingTestLH = TGroupHarness::LineH;

// After the final placement a page without gaps has its text justified
// down to the page bottom; layouts that line texts up stretch the shorter
// text of a side with gaps to the tallest. Every text line may take 200000
// more; the tops of the last text lines are worked out by hand.
struct TFillCase {
    std::string Name;
    std::vector<TDocSpec> Docs;
    uint8_t FileCombination;
    int32_t Mode;
    uint16_t LastLineFlags;
    std::vector<int32_t> LastTops;  // per document
    bool Finished = true;           // the page is finished
};

std::vector<TFillCase> FillingTestCases()
{
    return {
        // 10 lines from 200000 leave 1300000 for the 9 gaps.
        {"TextAloneReachesThePageBottom", {{10}}, 0, 1, 0, {9 * FillingTestLH + 1300000}},
        {"ANotesBlockKeepsTheTextAsItIs", {{10, {2}}}, 0, 1, 0, {9 * FillingTestLH}},
        {"LastLineEndsASection", {{10}}, 0, 1, 0x100, {9 * FillingTestLH}},
        {"PageBreakAfterTheLastLine", {{10}}, 0, 1, 0x2000, {9 * FillingTestLH}},
        {"MeasuringLeavesTheText", {{10}}, 0, 0, 0, {9 * FillingTestLH}},
        {"APageStillBeingLaidOutKeepsItsText", {{10}}, 0, 1, 0, {9 * FillingTestLH}, false},
        {"TextsOneUnderTheOtherHaveGaps", {{4}, {4}}, 3, 1, 0, {3 * FillingTestLH, 3 * FillingTestLH}},
        // Columns on base: the text of 4 lines is stretched to the 8 of
        // the other.
        {"ColumnsOnBaseEndTheTextsLevel", {{4, {2}}, {8}}, 4, 1, 0, {3 * FillingTestLH + 4 * FillingTestLH, 7 * FillingTestLH}},
        {"AlignedFacingPagesEndTheTextsLevel", {{4, {2}}, {8, {2}}}, 8, 1, 0, {3 * FillingTestLH + 4 * FillingTestLH, 7 * FillingTestLH}},
        {"FacingPagesWithNotesKeepTheirTexts", {{4, {2}}, {8, {2}}}, 10, 1, 0, {3 * FillingTestLH, 7 * FillingTestLH}},
    };
}

class Filling : public testing::TestWithParam<TFillCase> {};

TEST_P(Filling, StretchesTheTextAsWorkedOutByHand)
{
    const TFillCase& c = GetParam();
    TGroupHarness group(c.Docs);
    group.ForAllFormats([&c](TDateiFormat& F) { F.FileCombination = c.FileCombination; });
    for (int32_t i = 1; i <= int32_t(c.Docs.size()); ++i) {
        TSpBlockInfo& text = group.P(i).TxtSpB();
        for (int32_t l = 1; l <= text.nZ(); ++l)
            text.Zeile(l).maxAdd = 200000;
    }
    group.P(1).SeiteFertig = c.Finished;
    TSpBlockInfo& first = group.P(1).TxtSpB();
    first.Zeile(first.nZ()).Flags = c.LastLineFlags;
    group.Arrange(c.Mode);
    for (int32_t i = 1; i <= int32_t(c.Docs.size()); ++i) {
        const TSpBlockInfo& text = group.P(i).TxtSpB();
        EXPECT_EQ(text.Z(text.nZ()).Y, c.LastTops[size_t(i - 1)]) << "document " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(FillingTestCases, Filling, testing::ValuesIn(FillingTestCases()),
                         [](const testing::TestParamInfo<TFillCase>& info) { return info.param.Name; });

}  // namespace

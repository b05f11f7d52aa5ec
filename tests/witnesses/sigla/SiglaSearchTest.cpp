/*
 * Checks that the choices of two search pages are folded into one mark per siglum and can be read
 * back for each page, and that typed witness lists are parsed.
 */
#include "witnesses/sigla/SiglaSearch.h"

#include "core/search/FindReplData.h"
#include "core/witnesses/WitnessLists.h"
#include "document/format/TDateiFormat.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(SiglaSearch, MarksFromBothPages)
{
    TTestContext context;
    TDateiFormat format(nullptr, false);
    for (int32_t i = 1; i <= 4; ++i)
        format.NeuesSiglum(i);
    // The "Find" page wins where a siglum is chosen on both.
    StoreSiglaMarks(format, {1, 0, 1, 0}, {0, 1, 1, 0});
    std::vector<uint8_t> marks;
    for (const TSiglum& sig : format.Sigla)
        marks.push_back(sig.Srch);
    // The third siglum is chosen on both pages and gets mark 1, so it is missing from the list for
    // mark 2 below.
    EXPECT_EQ(marks, (std::vector<uint8_t>{1, 2, 1, 0}));
    EXPECT_EQ(MarkedSigla(format, 1), (std::vector<uint8_t>{1, 0, 1, 0}));
    EXPECT_EQ(MarkedSigla(format, 2), (std::vector<uint8_t>{0, 1, 0, 0}));
}

TEST(SiglaSearch, WitnessTextsInTheLegacyCodePage)
{
    TTestContext context;
    TFindMssData data;
    StoreFindMss(data, "1, 12a", "3\r\n4");
    EXPECT_EQ(MsArrayToText(data.Present), "1, 12a");
    EXPECT_EQ(MsArrayToText(data.Absent), "3, 4");
}

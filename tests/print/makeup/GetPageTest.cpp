// Bringing pages of a group back: through the page histories, laying out
// only what is missing, and the positions on the pages.
#include "MakeupEdition.h"
#include "MakeupHarness.h"

#include "document/TDatei.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/TEscapeCheck.h"
#include "print/pages/TDateiPrint.h"
#include "support/Fakes.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <random>

namespace {

// Presses Esc at the Nth look, counting from 1.
class TEscapeAt : public TEscapeCheck {
public:
    explicit TEscapeAt(int32_t N) : FN(N) {}
    bool PeekEscape(int32_t) override { return ++Looks == FN; }
    int32_t Looks = 0;

private:
    int32_t FN;
};

// Twenty pages of plain text at ten lines a page.
struct TTwentyPages {
    TTwentyPages() : Group(TMakeupEdition(5, 40, 0, 0).Open(), 10)
    {
        Pages = Group.LayOutAll();
    }
    TDocumentTest Test;
    TStatusShell& Status = UseStatusShell();
    TMakeupGroup Group;
    int32_t Pages = 0;
};

}  // namespace

TEST(TPrintOutsGetPage, NumbersOutsideTheLayoutGiveFalse)
{
    TTwentyPages f;
    ASSERT_GE(f.Pages, 12);
    TPrintOuts& outs = f.Group.Outs();
    ASSERT_TRUE(outs.GetPage(3, false));
    EXPECT_FALSE(outs.GetPage(-1, false));
    EXPECT_EQ(outs.nSeite(), 3);
    EXPECT_FALSE(outs.GetPage(f.Pages + 1, false));
    EXPECT_EQ(outs.nSeite(), 3) << "a page beyond the last changes nothing";
    EXPECT_EQ(outs.nPrintedPages(), f.Pages);
}

TEST(TPrintOutsGetPage, ANumberBeyondTheEndLaysOutTheRestFirst)
{
    TDocumentTest t;
    TMakeupGroup group(TMakeupEdition(5, 40, 0, 0).Open(), 10);
    TPrintOuts& outs = group.Outs();
    ASSERT_TRUE(outs.GetPage(2, false));
    EXPECT_FALSE(outs.GetPage(1000, false));
    EXPECT_FALSE(outs.HasNextPage());
    EXPECT_EQ(outs.nSeite(), outs.nPrintedPages());
    EXPECT_TRUE(outs.GetPage(outs.nPrintedPages(), false));
}

TEST(TPrintOutsGetPage, PageZeroWithoutAValidHistoryResets)
{
    TTwentyPages f;
    TPrintOuts& outs = f.Group.Outs();
    f.Group.P(1).TxtFile()->Insert(5, 6, " nova");
    EXPECT_FALSE(outs.IsValidHistory());
    EXPECT_TRUE(outs.GetPage(0, false));
    EXPECT_EQ(outs.nSeite(), 0);
    EXPECT_EQ(outs.nPrintedPages(), 0);
    EXPECT_TRUE(outs.HasNextPage());
}

TEST(TPrintOutsGetPage, AnEditLaysOutAgainOnlyFromItsPage)
{
    TTwentyPages f;
    ASSERT_GE(f.Pages, 16);
    TPrintOuts& outs = f.Group.Outs();
    // In the first paragraph that starts on page 12.
    const auto& page12 = f.Group.Records[11];
    TTxtFile& text = *f.Group.P(1).TxtFile();
    const int32_t paragraph = int32_t(text.GetAnsiString(page12.StA, page12.StB).indexOf("\r\n")) + page12.StA + 2;
    ASSERT_LT(paragraph + 3, page12.StB);
    text.Insert(paragraph + 3, paragraph + 4, " nova");
    EXPECT_EQ(outs.ValidHistory(), 11);
    const int32_t before = f.Status.PagesCalculated();
    ASSERT_TRUE(outs.GetPage(15, false));
    EXPECT_EQ(f.Status.PagesCalculated() - before, 4) << "pages 12 to 15";
    EXPECT_EQ(outs.nPrintedPages(), 15);
    EXPECT_EQ(outs.LastCutHistory, f.Test.Test().Clock().GetTickCount64());
    EXPECT_TRUE(outs.IsValidHistory());
    ASSERT_TRUE(outs.GetPage(11, false));
    EXPECT_EQ(f.Group.P(1).StBActPos(), page12.StA) << "page 11 came back from the history";
}

TEST(TPrintOutsGetPage, EscStopsTheLayoutAndKeepsThePagesMade)
{
    TDocumentTest t;
    TMakeupGroup group(TMakeupEdition(5, 40, 0, 0).Open(), 10);
    TPrintOuts& outs = group.Outs();
    auto escape = std::make_unique<TEscapeAt>(4);
    SetCurrentEscapeCheck(std::move(escape));
    EXPECT_FALSE(outs.GetPage(10, true));
    EXPECT_EQ(outs.nSeite(), 3);
    EXPECT_EQ(outs.nPrintedPages(), 3);
    EXPECT_EQ(outs.ValidHistory(), 3);
    EXPECT_TRUE(outs.GetPage(2, true));
    ASSERT_TRUE(outs.GetPage(10, false)) << "without Esc the layout goes on";
}

TEST(TPrintOutsGetPage, PositionToPageAgreesWithThePageRecords)
{
    TTwentyPages f;
    TPrintOuts& outs = f.Group.Outs();
    const auto records = f.Group.Records;
    const int32_t end = records.back().StB;
    std::mt19937 rng(102);
    for (int i = 0; i < 100; ++i) {
        const int32_t A = 1 + int32_t(rng() % uint32_t(end - 1));
        int32_t want = -1;
        for (const auto& r : records)
            if (want < 0 && A < r.StB)
                want = r.Page;
        EXPECT_EQ(outs.PositionToPage(A, false), want) << "position " << A;
    }
}

TEST(TPrintOutsGetPage, PositionToPageLaysOutThePagesItNeeds)
{
    TDocumentTest t;
    TMakeupGroup group(TMakeupEdition(5, 40, 0, 0).Open(), 10);
    TPrintOuts& outs = group.Outs();
    const int32_t A = group.P(1).TxtFile()->PosLast() / 2;
    const int32_t page = outs.PositionToPage(A, false);
    EXPECT_GT(page, 1);
    EXPECT_EQ(outs.nSeite(), page);
    EXPECT_TRUE(outs.HasNextPage());
    EXPECT_LT(A, group.P(1).StBActPos());
    EXPECT_GE(A, group.P(1).StAActPos());
}

TEST(TPrintOutsGetPage, ProzentRisesToTheWholeText)
{
    TDocumentTest t;
    EXPECT_EQ(TPrintOuts().Prozent(), 0.0);
    TMakeupGroup group(TMakeupEdition(7, 20, 10, 2).Open(), 10);
    TPrintOuts& outs = group.Outs();
    double last = outs.Prozent();
    EXPECT_EQ(last, 0.0);
    for (int32_t p = 1; outs.GetPage(p, false); ++p) {
        EXPECT_GE(outs.Prozent(), last) << "page " << p;
        last = outs.Prozent();
    }
    EXPECT_DOUBLE_EQ(last, 1.0);
}

TEST(TPrintOutsGetPage, LayoutSectionsNest)
{
    TPrintOuts outs;
    EXPECT_FALSE(outs.IsLayouting());
    outs.PushIsLayouting();
    outs.PushIsLayouting();
    outs.PopIsLayouting();
    EXPECT_TRUE(outs.GetIsLayouting());
    outs.PopIsLayouting();
    outs.PopIsLayouting();
    EXPECT_FALSE(outs.IsLayouting());
    outs.PushIsLayouting();
    EXPECT_TRUE(outs.IsLayouting()) << "never below zero";
}

// The page being made is shown in the status line, or in the panel of
// background work while the layout runs in the background.
TEST(TPrintOutsGetPage, ThePageBeingMadeIsShown)
{
    TDocumentTest t;
    TStatusShell& status = UseStatusShell();
    TMakeupGroup group(TMakeupEdition(5, 40, 0, 0).Open(), 10);
    ASSERT_TRUE(group.Outs().GetPage(2, false));
    EXPECT_EQ(status.Status, QStringList({"Calculating Page 1. Press <Esc> to abort...",
                                          "Calculating Page 2. Press <Esc> to abort..."}));
    status.Status.clear();
    group.Outs().SetBackgroundActivity(true);
    ASSERT_TRUE(group.Outs().GetPage(3, false));
    EXPECT_TRUE(status.Status.isEmpty());
    EXPECT_EQ(status.Background, QStringList({"3"}));
}

// The first page line of each part, which numbers the part's lines when
// they are drawn, is that of the page asked for, whether the page was just
// made or is read back from the history after later pages.
TEST(TPrintOutsGetPage, APartsFirstPageLineIsThatOfThePageReadBack)
{
    TDocumentTest test;
    UseStatusShell();
    TMakeupGroup group(TMakeupEdition(7, 60, 90, 12, 60).Open(), 10);
    const QRegularExpression firstLines(" z-?\\d+/-?\\d+ ");
    auto partFirstLines = [&group, &firstLines] {
        std::string found;
        auto match = firstLines.globalMatch(group.DumpPage());
        // A part without a first page line is not numbered on the page.
        while (match.hasNext())
            if (const QString z = match.next().captured(); !z.startsWith(" z-2147483648/-2147483648"))
                found += z.toStdString();
        return found;
    };
    std::vector<std::string> made;
    for (int32_t p = 1; p <= 30 && group.Outs().GetPage(p, false); ++p)
        made.push_back(partFirstLines());
    ASSERT_EQ(made.size(), 30u);
    for (int32_t p = 29; p >= 1; p -= 4) {
        ASSERT_TRUE(group.Outs().GetPage(p, false));
        EXPECT_EQ(partFirstLines(), made[size_t(p - 1)]) << "page " << p;
    }
}

// The first page of a long edition reads of the stores about what that
// page holds: a part's commands are looked for up to the line laid out, not
// on to the part's end with every line.
TEST(TPrintOutsGetPage, TheFirstPageReadsLessThanTheApparatusHolds)
{
    TDocumentTest t;
    auto& files = t.Test().UseFiles(std::make_unique<TByteCountingFileOps>());
    const TMakeupEdition edition = TMakeupEdition::Dense(100);
    TMakeupGroup group(edition.Open(), 30);
    files.Read = 0;
    ASSERT_TRUE(group.Outs().GetPage(1, false));
    EXPECT_LT(files.Read, edition.Apparatus.size());
}

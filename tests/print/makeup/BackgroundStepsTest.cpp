// The background work of a group step by step, the full reference update
// and the consolidation of line counts between its rounds.
#include "MakeupEdition.h"
#include "MakeupHarness.h"

#include "core/TPreferences.h"
#include "document/BackgroundLevel.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/TUmbruch.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/store/TUndoSteps.h"
#include "document/undo/TDocUndos.h"
#include "platform/TUserInteraction.h"
#include "print/pages/TDateiPrint.h"

#include <QObject>
#include <gtest/gtest.h>

namespace {

// Members are initialised in order and before the constructor's body, so the document environment
// exists when the status shell is installed and the preference is set. Mains power is faked
// because the level is stored in the preference for AC; on a machine running on battery the tests
// would otherwise depend on its real state.
struct TBackgroundTest {
    explicit TBackgroundTest(uint8_t ReferencesLevel = 2)
    {
        SetPowerStatusSource([] { return TACLineStatus::Online; });
        Preferences().BackgroundReferencesAC = ReferencesLevel;
    }
    TDocumentTest Test;
    TStatusShell& Status = UseStatusShell();
};

// The stages after each step, repeats dropped; at most Limit steps.
std::vector<int32_t> StagesUntilIdle(TPrintOuts& Outs, int32_t Limit = 500)
{
    std::vector<int32_t> stages;
    // The step that reaches idle still returns true, so -1 gets recorded as the last stage; the
    // call after it returns false and ends the loop. A run that hits Limit ends in some other
    // stage and fails the caller's comparison instead of hanging.
    for (int32_t i = 0; i < Limit && Outs.Timer(); ++i)
        if (stages.empty() || stages.back() != Outs.UpdateStage())
            stages.push_back(Outs.UpdateStage());
    return stages;
}

}  // namespace

TEST(TPrintOutsTimer, StagesRunFromResetThroughReferencesToIdle)
{
    TBackgroundTest f;
    TDatei* D = TMakeupEdition(3, 20, 12, 2).Open();
    TMakeupGroup group(D, 10);
    TPrintOuts& outs = group.Outs();
    int32_t pageSteps = 0;
    std::vector<int32_t> stages;
    while (outs.Timer()) {
        // The step that enters stage 2 has made no page yet, so the first look finds 0 printed
        // pages, the next 1, and so on. With 6 pages the stage is seen at 0 to 6, which is 7
        // times, hence the "+ 1" after the loop.
        if (outs.UpdateStage() == 2) {
            EXPECT_EQ(outs.nPrintedPages(), pageSteps) << "one page per step";
            ++pageSteps;
        }
        if (stages.empty() || stages.back() != outs.UpdateStage())
            stages.push_back(outs.UpdateStage());
        // Counts changes of stage, not steps, so it stops a run that keeps going round through the
        // stages.
        ASSERT_LT(stages.size(), 40u);
    }
    EXPECT_EQ(stages.front(), 1);
    // Just the start and the last four stages are compared, which leaves open what comes between
    // them.
    EXPECT_EQ(std::vector<int32_t>(stages.end() - 4, stages.end()), (std::vector<int32_t>{3, 4, 5, -1}));
    EXPECT_FALSE(outs.HasNextPage());
    EXPECT_EQ(pageSteps, outs.nPrintedPages() + 1) << "the step that found no page moved on";
    EXPECT_EQ(f.Status.Background.last(), QString()) << "the background status is cleared";
    EXPECT_EQ(D->TextChanged, -1);
    EXPECT_FALSE(outs.Timer()) << "idle";
}

// With level 0 the run goes from layout straight to idle, without the stages 3, 4 and 5 of the
// reference work.
TEST(TPrintOutsTimer, WithoutBackgroundReferencesTheLayoutEndsIdle)
{
    TBackgroundTest f(0);
    TMakeupGroup group(TMakeupEdition(3, 20, 12, 2).Open(), 10);
    const std::vector<int32_t> stages = StagesUntilIdle(group.Outs());
    EXPECT_EQ(stages, (std::vector<int32_t>{1, 2, -1}));
}

TEST(TPrintOutsTimer, APreviewHoldsTheReferencesAndAnEditStartsAgain)
{
    TBackgroundTest f;
    TDatei* D = TMakeupEdition(3, 20, 12, 2).Open();
    TMakeupGroup group(D, 10);
    TPrintOuts& outs = group.Outs();
    // Brings the group to the start of the reference stage. The assertion turns an early idle into
    // a failure, where the loop would otherwise spin forever.
    while (outs.UpdateStage() != 3)
        ASSERT_TRUE(outs.Timer());
    QObject preview;
    // Any non-null window holds the work, so a plain QObject will do. It has to be unset again
    // before the remaining stages can run.
    D->PrintPrevWnd = &preview;
    // The stage number alone would not show whether the update moved on within stage 3; the
    // unchanged place does.
    const auto place = D->BgUpdRef.DCFile;
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(outs.Timer()) << "waiting counts as work";
        EXPECT_EQ(outs.UpdateStage(), 3);
    }
    EXPECT_EQ(D->BgUpdRef.DCFile, place);
    D->PrintPrevWnd = nullptr;
    while (outs.UpdateStage() != -1)
        ASSERT_TRUE(outs.Timer());

    // The group is idle here, so the edit alone must make Timer report work again. The reset also
    // drops the place of the last change.
    D->Format->TxtFile->Insert(5, 6, " nova");
    EXPECT_TRUE(outs.Timer());
    EXPECT_EQ(outs.UpdateStage(), 1) << "reset ran";
    EXPECT_EQ(outs.Update.HasChangedAll.F, nullptr);
    EXPECT_EQ(StagesUntilIdle(outs).back(), -1);
}

TEST(TPrintOutsConsolidate, TheFirstPageThatLostLinesKeepsTheSmallerCount)
{
    // Entry 0 of the counts is page 1. The result is the first page with fewer lines now than
    // before: in the first case 29 < 30 at page 4, in the second 28 < 30 at page 2, where the gain
    // on page 3 no longer matters. A gain is not a loss, so the third case runs through and gives
    // min(4, 3) = 3.
    const struct {
        const char* name;
        std::vector<int32_t> now, before;
        int32_t pages;
        std::vector<int32_t> kept;
    } cases[] = {
        {"page 4 lost a line", {30, 30, 30, 29, 31, 30}, {30, 30, 30, 30, 30, 30}, 4, {30, 30, 30, 29, 31, 30}},
        {"page 2 lost, page 3 gained", {30, 28, 33}, {30, 30, 30}, 2, {30, 28, 33}},
        {"none lost: the common length", {30, 31, 30, 30}, {30, 30, 30}, 3, {30, 31, 30, 30}},
        {"no round before", {30, 30}, {}, 0, {30, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document and group for each case, so that no counts or pages carry over from the
        // one before.
        TBackgroundTest f;
        TDatei* D = TMakeupEdition(3, 12, 0, 0).Open();
        TMakeupGroup group(D, 10);
        D->ConsolidatedNZeile = c.now;
        D->LConsolidatedNZeile = c.before;
        group.Outs().ConsolidateLines();
        EXPECT_EQ(group.Outs().ConsolidatedPages(), c.pages);
        // Pages are numbered from 1, so a result of 0, as without a round before, still starts the
        // next layout at page 1.
        EXPECT_EQ(group.Outs().Update.FromPage, std::max(c.pages, 1));
        EXPECT_EQ(D->ConsolidatedNZeile, c.kept);
        EXPECT_EQ(D->LConsolidatedNZeile, c.kept) << "the next round compares with this one";
    }
}

TEST(TPrintOutsConsolidate, TheEarliestChangeOverTheGroupCounts)
{
    TBackgroundTest f;
    const TMakeupEdition edition(3, 12, 0, 0);
    TDatei* master = OpenNamed(f.Test, "Master", edition.Parts("\\CombineFiles=1"), {"Second"});
    TDatei* second = OpenNamed(f.Test, "Second", TMakeupEdition(4, 12, 0, 0).Parts());
    TMakeupGroup group(master, 10);
    // Both documents must be in the group; with the master alone the answer would be 3 and not 2.
    ASSERT_EQ(group.Outs().nPO(), 2);
    master->ConsolidatedNZeile = {10, 10, 9, 10};
    master->LConsolidatedNZeile = {10, 10, 10, 10};
    second->ConsolidatedNZeile = {10, 8, 10};
    second->LConsolidatedNZeile = {10, 10, 10};
    group.Outs().ConsolidateLines();
    // The master first loses a line on page 3 (9 < 10), the second document on page 2 (8 < 10).
    // The smaller page holds for the whole group, while each document keeps its own counts.
    EXPECT_EQ(group.Outs().ConsolidatedPages(), 2);
    EXPECT_EQ(second->ConsolidatedNZeile, (std::vector<int32_t>{10, 8, 10}));
    EXPECT_EQ(master->ConsolidatedNZeile, (std::vector<int32_t>{10, 10, 9, 10}));
}

TEST(TPrintOutsFullUpdate, AChangingUpdateOffersItsPlaceAndTheNextFindsNothing)
{
    TBackgroundTest f;
    TDatei* D = TMakeupEdition(3, 20, 12, 2).Open();
    TMakeupGroup group(D, 10);
    TPrintOuts& outs = group.Outs();
    D->TextChanged = 0;
    D->Undos = std::make_unique<TDocUndos>(*D);
    // The references of the edition were written before any layout: the
    // first update fills in the lines.
    ASSERT_TRUE(outs.FullUpdateReferences(true));
    EXPECT_EQ(f.Status.Status.last(), "Update caused changes. Click here to see the first.");
    // Must hold before Clicks[0] is read below, hence an assertion that ends the test.
    ASSERT_EQ(f.Status.Clicks.size(), 1u);
    EXPECT_NE(f.Status.Clicks[0].F, nullptr);
    // The click leads to the place the update recorded as its first change, in the same file and
    // at the same position.
    EXPECT_EQ(f.Status.Clicks[0].F, outs.Update.HasChangedAll.F);
    EXPECT_EQ(f.Status.Clicks[0].N, outs.Update.HasChangedAll.N);
    EXPECT_EQ(D->ConsolidateMaster, D->PathName());
    EXPECT_FALSE(outs.IsLayouting());
    EXPECT_EQ(D->GetUndoID(0), TUndoSteps::UpdateReferences) << "the update is one undo step";

    // The lines are now filled in, so the same call has nothing left to write. The recorded place
    // is cleared, and the list of clicks, which covers both calls, stays at one.
    ASSERT_TRUE(outs.FullUpdateReferences(true));
    EXPECT_EQ(f.Status.Status.last(), "Update established no textual differences.");
    EXPECT_EQ(f.Status.Clicks.size(), 1u) << "no click without a change";
    EXPECT_EQ(outs.Update.HasChangedAll.F, nullptr);
    EXPECT_TRUE(f.Test.UI().FBoxes.empty()) << "no missing documents to report";
}

// The first round only sets the baseline of the line counts: when its
// update changed text, the pages are laid out again from where they
// changed, and the rounds end once the counts hold up to the last page.
TEST(TPrintOutsFullUpdate, ARoundThatChangedTextIsFollowedByAnother)
{
    TBackgroundTest f;
    TDatei* D = TMakeupEdition(3, 20, 12, 2).Open();
    TMakeupGroup group(D, 10);
    TPrintOuts& outs = group.Outs();
    D->Umbruch->SetNeed(0x02);
    D->TextChanged = 0;
    ASSERT_TRUE(outs.FullUpdateReferences(false));
    EXPECT_FALSE(outs.HasNextPage());
    const int32_t pages = outs.nPrintedPages();
    // PagesCalculated counts each making of a page, also a repeated one, while nPrintedPages
    // counts the pages that exist. With 6 pages, a single round would give 6 and a second one from
    // page 4 would bring it to 9.
    EXPECT_GT(f.Status.PagesCalculated(), pages) << "a second round";
    EXPECT_EQ(D->ConsolidatedPages(), outs.ConsolidatedPages()) << "stored in the document";
    EXPECT_EQ(int32_t(D->ConsolidatedNZeile.size()), pages) << "the counts stay for the next comparison";
}

// Fixed counts that outlived an edit would squeeze the pages after it to
// the lines they had before.
TEST(TPrintOutsConsolidate, AUsersEditUnfixesTheCountsButKeepsThemForComparison)
{
    TBackgroundTest f;
    TDatei* D = TMakeupEdition(3, 12, 0, 0).Open();
    D->SetConsolidated({3, 4, 5});
    EXPECT_EQ(D->ConsolidatedPages(), 3);
    // Lowers how many pages are fixed without shortening the list: GetConsolidated gives the first
    // two counts, yet the 5 is still there at the end of the test.
    D->SetConsolidatedPages(2);
    EXPECT_EQ(D->GetConsolidated(), (std::vector<int32_t>{3, 4})) << "only the fixed pages are stored";
    D->Format->TxtFile->Insert(5, 6, " nova");
    // The edit sets the number of fixed pages to 0 and leaves the counts alone, so the next
    // consolidation can still compare with them.
    EXPECT_EQ(D->ConsolidatedPages(), 0);
    EXPECT_TRUE(D->GetConsolidated().empty());
    EXPECT_EQ(D->ConsolidatedNZeile, (std::vector<int32_t>{3, 4, 5}));
}

// The page-layout manager: which group gets the next background step and
// when, on the fake clock; dropping and remaking groups; the one question
// about outdated references.
#include "print/makeup/MakeupEdition.h"
#include "print/makeup/MakeupHarness.h"

#include "core/TPreferences.h"
#include "document/BackgroundLevel.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDocumentOutput.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/TUserInteraction.h"
#include "print/arrange/TPrintOuts.h"
#include "print/manager/TPOManager.h"
#include "print/pages/TDateiPrint.h"

#include <gtest/gtest.h>

namespace {

// A manager whose groups are laid out on fixed measures, ten lines a page,
// on mains power at the given layout level.
struct TManagerTest {
    // Both the power source and the level must be set here: the level goes into the preference for
    // mains power, so a test's level counts only while the source reports Online.
    explicit TManagerTest(uint8_t Level = 1)
    {
        SetPowerStatusSource([] { return TACLineStatus::Online; });
        SetLevel(Level);
        Preferences().BackgroundReferencesAC = 2;
    }
    void SetLevel(uint8_t Level) { Preferences().BackgroundLayoutAC = Level; }
    TFakeClock& Clock() { return Test.Test().Clock(); }
    uint64_t Now() { return Clock().GetTickCount64(); }
    TDatei* Doc(uint32_t Seed, int32_t Paragraphs) { return TMakeupEdition(Seed, Paragraphs, 0, 0).Open(); }
    // A first request for a document makes its group, later ones find it again, so groups are
    // numbered in the order in which a test first asks for them.
    TPrintOuts& Group(TDatei* D) { return *static_cast<TPrintOuts*>(Manager.GetPO(D, 0)); }
    // Ticks of the background timer, Ms apart.
    void Tick(uint32_t Ms)
    {
        // The clock moves before the timer runs, so a step that falls due exactly at the new time
        // already belongs to this tick.
        Clock().Advance(Ms);
        Manager.Timer();
    }

    // Members are built in this order: the manager takes its maker from Maker, so Maker has to
    // come before it and is destroyed after it.
    TDocumentTest Test;
    TStatusShell& Status = UseStatusShell();
    TMakeupGroupMaker Maker{10};
    TPOManager Manager{Maker.Maker()};
};

}  // namespace

// The group is already chosen and TickAct lies far in the past once the clock has moved on 5000
// ms, so the level alone can hold the step back. An UpdateStage of -1 shows that not even the
// reset was done.
TEST(TPOManager, LevelZeroLeavesEverythingAsItIs)
{
    TManagerTest f(0);
    TPrintOuts& outs = f.Group(f.Doc(3, 20));
    f.Manager.BGPOLayout = 0;
    f.Manager.TickAct = 5;
    f.Tick(5000);
    EXPECT_EQ(f.Manager.BGPOLayout, 0);
    EXPECT_EQ(f.Manager.TickAct, 5u);
    EXPECT_EQ(outs.UpdateStage(), -1);
    EXPECT_EQ(outs.nPrintedPages(), 0);
}

TEST(TPOManager, StepsWaitASecondAfterInputThenComeEveryHundredMsOnePageEach)
{
    TManagerTest f;
    TPrintOuts& outs = f.Group(f.Doc(3, 20));
    // Set to a real index first, so that the -1 after NotIdle can only come from NotIdle.
    f.Manager.BGPOLayout = 0;
    f.Manager.NotIdle();
    EXPECT_EQ(f.Manager.TickAct, f.Now() + 1000);
    EXPECT_EQ(f.Manager.BGPOLayout, -1) << "typing resets the choice";

    // The two ticks stand on either side of the limit: at 999 ms TickAct is still 1 ms ahead, at
    // 1000 ms it equals the clock and the step runs. The 99 and 1 ms further down test the 100 ms
    // pause in the same way.
    f.Tick(999);
    EXPECT_EQ(outs.UpdateStage(), -1) << "no step within a second of input";
    f.Tick(1);
    EXPECT_EQ(outs.UpdateStage(), 1) << "the scan gave the first group with work its reset";
    EXPECT_EQ(f.Manager.BGPOLayout, 0);
    EXPECT_EQ(f.Manager.TickAct, f.Now() + 100);
    f.Tick(99);
    EXPECT_EQ(outs.UpdateStage(), 1);
    f.Tick(1);
    EXPECT_EQ(outs.UpdateStage(), 2);
    // Stages 1 and 2 took a tick each without a page, so the pages are counted from here. The fake
    // clock stands still during a step, which makes the pause exactly 100 ms.
    for (int32_t page = 1; page <= 3; ++page) {
        f.Tick(100);
        EXPECT_EQ(outs.nPrintedPages(), page) << "one page per tick";
        EXPECT_EQ(f.Manager.TickAct, f.Now() + 100);
    }
}

TEST(TPOManager, LevelTwoGivesShownDocumentsAGroupAndWaitsForItsPageTime)
{
    // Both levels get the same two documents, one shown and one not, so that the level alone
    // explains the difference.
    for (const uint8_t level : {uint8_t(1), uint8_t(2)}) {
        SCOPED_TRACE(level);
        TManagerTest f(level);
        TDatei* shown = f.Doc(3, 20);
        shown->Auf = true;
        f.Doc(4, 20);  // loaded without windows
        f.Tick(10);
        if (level == 1) {
            EXPECT_EQ(f.Manager.Count(), 0) << "only groups a window asked for";
            EXPECT_EQ(f.Manager.TickAct, f.Now() + 100);
            continue;
        }
        ASSERT_EQ(f.Manager.Count(), 1);
        EXPECT_EQ(f.Manager.IndexOfPO(shown), 0);
        EXPECT_EQ(f.Manager.BGPOLayout, 0);
        // The new group has not been measured yet and counts with 200 ms a page, so the next step
        // is due 600 ms from now rather than 100.
        EXPECT_EQ(f.Manager.TickAct, f.Now() + 3 * 200) << "the scan did nothing: three page times";
    }
}

TEST(TPOManager, TheFastestGroupWithPagesToGoIsChosenTheEarlierOnATie)
{
    // In the last case group 2 is the fastest at 100 ms but complete, which leaves groups 0 and 1
    // tied at 300, and the earlier one is chosen.
    const struct {
        const char* name;
        std::vector<uint32_t> times;
        int32_t complete;  // index of a group laid out to its end; -1 none
        int32_t want;
    } cases[] = {
        {"fastest", {300, 100, 200}, -1, 1},
        {"tie", {300, 100, 100}, -1, 1},
        {"all equal", {200, 200, 200}, -1, 0},
        {"the fastest has no pages left", {300, 300, 100}, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TManagerTest f;
        for (int32_t i = 0; i < 3; ++i) {
            TPrintOuts& outs = f.Group(f.Doc(uint32_t(3 + i), 12));
            // Page 1000 lies far beyond the end of twelve paragraphs, so asking for it lays out
            // the whole document and leaves no work. The page time is set only afterwards, so
            // nothing the layout did to it can count.
            if (i == c.complete)
                outs.GetPage(1000, false);
            outs.CalcPageTime = c.times[size_t(i)];
        }
        f.Manager.ChooseBGPOLayout(true);
        EXPECT_EQ(f.Manager.BGPOLayout, c.want);
    }
}

TEST(TPOManager, ACutHistoryWaitsTenSecondsAndOnlyLevelTwoTakesIt)
{
    // The 10 s case fixes the limit: a cut exactly 10000 ms old still waits, and only an older one
    // is taken.
    const struct {
        const char* name;
        uint8_t level;
        uint64_t cutAgo;
        int32_t want;
    } cases[] = {
        {"cut 5 s ago", 2, 5000, -1},
        {"cut 10 s ago", 2, 10000, -1},
        {"cut 20 s ago", 2, 20000, 0},
        {"level 1 never", 1, 20000, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TManagerTest f(c.level);
        TDatei* D = f.Doc(3, 20);
        TPrintOuts& outs = f.Group(D);
        // Three pages must exist before the edit near the start of the text, or there would be no
        // history for it to make invalid.
        ASSERT_TRUE(outs.GetPage(3, false));
        D->Format->TxtFile->Insert(5, 6, " nova");
        ASSERT_FALSE(outs.IsValidHistory());
        // Moves the clock past the largest cutAgo, so that the unsigned subtraction below cannot
        // wrap, wherever the clock starts.
        f.Clock().Advance(30000);
        outs.LastCutHistory = f.Now() - c.cutAgo;
        f.Manager.ChooseBGPOLayout(true);
        EXPECT_EQ(f.Manager.BGPOLayout, c.want);
    }
}

// The tick that allows the next step was once kept in 32 bits: set just
// before the counter wrapped, it held the steps back for 49 days.
TEST(TPOManager, StepsGoOnAcrossTheWrapOfTheTickCounter)
{
    TManagerTest f;
    TPrintOuts& outs = f.Group(f.Doc(3, 20));
    // NotIdle puts TickAct 50 ms before the 32-bit limit, and the tick of 1100 ms ends 50 ms after
    // it, where the 32-bit count reads 49. Compared in 32 bits, 49 would lie far before TickAct
    // and the step would not run.
    f.Clock().FTicks = 0xFFFFFFFFu - 1050;
    f.Manager.NotIdle();
    f.Tick(1100);
    EXPECT_LT(f.Clock().GetTickCount(), 100u) << "the 32-bit count has wrapped";
    EXPECT_EQ(outs.UpdateStage(), 1) << "the step ran";
    EXPECT_EQ(f.Manager.TickAct, f.Now() + 100);
}

TEST(TPOManager, DeletePOFreesEveryGroupThatHoldsTheDocument)
{
    TManagerTest f;
    const TMakeupEdition edition(3, 12, 0, 0);
    TDatei* master = OpenNamed(f.Test, "Master", edition.Parts("\\CombineFiles=1"), {"Second"});
    TDatei* second = OpenNamed(f.Test, "Second", TMakeupEdition(4, 12, 0, 0).Parts());
    TDatei* alone = f.Doc(5, 12);
    // The second document is asked for before its master, so it is held by groups 0 and 1, and the
    // lookup below has to settle on the earlier one.
    f.Group(second);
    f.Group(master);
    f.Group(alone);
    ASSERT_EQ(f.Manager.Count(), 3);
    EXPECT_EQ(f.Manager.Group(1).nPO(), 2) << "the master's group holds the second document too";
    EXPECT_EQ(f.Manager.GetExistingDateiPrint(second), &f.Manager.Group(0).PO(1));

    // Points at the group of the document that stays. Once two groups before it are gone, index 2
    // would lie past the end, so the choice has to fall back to -1.
    f.Manager.BGPOLayout = 2;
    f.Manager.DeletePO(f.Doc(6, 12));
    EXPECT_EQ(f.Manager.Count(), 3) << "a document in no group changes nothing";
    EXPECT_EQ(f.Manager.BGPOLayout, 2);

    f.Manager.DeletePO(second);
    ASSERT_EQ(f.Manager.Count(), 1);
    EXPECT_EQ(f.Manager.IndexOfPO(alone), 0) << "the later group moved down";
    EXPECT_EQ(f.Manager.BGPOLayout, -1);
    EXPECT_EQ(f.Manager.GetExistingDateiPrint(master), nullptr);
}

namespace {

// A preview that lets go of its group when asked to close, as the real one does.
class TPreviewOutput : public TDocumentOutput {
public:
    explicit TPreviewOutput(TPrintOuts& Outs) : FOuts(&Outs) {}
    // Reads the group during the call, which works only while the group still exists. FOuts is not
    // owned and dangles once the group is freed, so a later call would be an error; the count in
    // FCloses shows that none comes.
    void ClosePrintPreview(TDatei& D) override
    {
        FClosedWhileGroupLived = FOuts->nPO() > 0;
        FOuts->SetPrintPrevWnd(nullptr);
        ++FCloses;
    }
    TPrintOuts* FOuts;
    bool FClosedWhileGroupLived = false;
    int FCloses = 0;
};

}  // namespace

TEST(TPOManager, ThePreviewOfAGroupClosesBeforeTheGroupGoes)
{
    TManagerTest f;
    TDatei* D = f.Doc(3, 20);
    TPrintOuts& outs = f.Group(D);
    QObject preview;
    outs.SetPrintPrevWnd(&preview);
    auto output = std::make_unique<TPreviewOutput>(outs);
    // The reference is taken before the move, because the recorder belongs to the installed output
    // afterwards.
    TPreviewOutput& recorder = *output;
    SetDocumentOutput(std::move(output));

    f.Manager.OnChangeDocumentFormat(D);
    EXPECT_EQ(f.Manager.Count(), 0);
    EXPECT_EQ(recorder.FCloses, 1);
    EXPECT_TRUE(recorder.FClosedWhileGroupLived);
    EXPECT_EQ(D->PrintPrevWnd, nullptr);

    // Makes a new group for the same document, this time without a preview window.
    f.Group(D);
    f.Manager.DeletePO(D);
    EXPECT_EQ(recorder.FCloses, 1) << "a group without a preview closes none";
}

TEST(TPOManager, AFormatChangeDropsTheGroupAndResetMakesItAgain)
{
    TManagerTest f;
    TDatei* D = f.Doc(3, 20);
    TPrintOuts& outs = f.Group(D);
    // Two finished pages let the test tell a new group, which has none, from the old one kept by
    // mistake.
    ASSERT_TRUE(outs.GetPage(2, false));

    f.Manager.ResetPO(f.Doc(4, 12));
    EXPECT_EQ(f.Manager.Count(), 1) << "a document without a group gets none";

    D->Auf = true;
    D->TextChanged = 0;  // outdated references: a reset still asks nothing
    f.Manager.ResetPO(D);
    ASSERT_EQ(f.Manager.Count(), 1);
    // Goes through the manager and not through outs, which refers to the group dropped by the
    // reset.
    EXPECT_EQ(f.Manager.Group(0).nPrintedPages(), 0);
    EXPECT_TRUE(f.Test.UI().FBoxes.empty());

    f.Manager.OnChangeDocumentFormat(D);
    EXPECT_EQ(f.Manager.Count(), 0);
}

TEST(TPOManager, TheDocumentsFormatChangeReachesTheInstalledManager)
{
    TManagerTest f;
    // Install takes ownership, so the fixture's own manager, a plain member, cannot be used here;
    // a second one is made with the same maker.
    auto manager = std::make_unique<TPOManager>(f.Maker.Maker());
    TPOManager& installed = *manager;
    TPOManagerBasic::Install(std::move(manager));
    ASSERT_EQ(TPOManager::Installed(), &installed);
    TDatei* D = f.Doc(3, 12);
    installed.GetPO(D, 0);
    // Nothing is called on the manager itself: the document has to find the installed one and have
    // its group dropped.
    D->OnFormatChange();
    EXPECT_EQ(installed.Count(), 0);
}

TEST(TPOManager, OutdatedReferencesOfAGroupAreAskedAboutOnce)
{
    for (const int32_t answer : {MsgBox::IdNo, MsgBox::IdYes}) {
        SCOPED_TRACE(answer == MsgBox::IdYes ? "Yes" : "No");
        TManagerTest f;
        const TMakeupEdition edition(3, 12, 12, 0, 0);
        TDatei* docs[] = {
            OpenNamed(f.Test, "Master", edition.Parts("\\CombineFiles=1"), {"Second", "Third"}),
            OpenNamed(f.Test, "Second", TMakeupEdition(4, 12, 12, 0, 0).Parts()),
            OpenNamed(f.Test, "Third", TMakeupEdition(5, 12, 12, 0, 0).Parts()),
        };
        // The question needs all of this: an open document, TextChanged at 0 and a NeedUpdate that
        // is not negative. The assertion guards against a test that passes because nothing was
        // outdated.
        for (TDatei* D : docs) {
            D->Auf = true;
            D->TextChanged = 0;
            ASSERT_GE(D->NeedUpdate(), 0);
        }
        // One answer serves three outdated documents. Yes has to set TextChanged to -1 in each of
        // them, No has to leave each at 0.
        f.Test.UI().FAnswers = {answer};
        TPrintOuts* outs = static_cast<TPrintOuts*>(f.Manager.GetPO(docs[0], 1));
        ASSERT_EQ(outs->nPO(), 3);
        ASSERT_EQ(f.Test.UI().FBoxes.size(), 1u);
        EXPECT_EQ(f.Test.UI().FBoxes[0].text.left(40), "You have changed the text since the last");
        EXPECT_EQ(f.Test.UI().FBoxes[0].caption, "Printing");
        for (TDatei* D : docs)
            EXPECT_EQ(D->TextChanged, answer == MsgBox::IdYes ? -1 : 0) << D->Caption().toStdString();

        // After No this document is still outdated, so only the missing flag explains why no
        // second box appears.
        f.Manager.GetPO(docs[1], 0);
        EXPECT_EQ(f.Test.UI().FBoxes.size(), 1u) << "without the flag nobody is asked";
    }
}

namespace {

// A status shell on which a page takes PageMs of the fake clock: the page
// status is set as the page is begun.
class TSlowPageShell : public TStatusShell {
public:
    TSlowPageShell(TFakeClock& Clock, uint32_t PageMs) : FClock(Clock), FPageMs(PageMs) {}
    void SetBackgroundStatus(const QString& text) override
    {
        TStatusShell::SetBackgroundStatus(text);
        // An empty text clears the status and begins no page, so it must not cost any time.
        if (!text.isEmpty())
            FClock.Advance(FPageMs);
    }

private:
    TFakeClock& FClock;
    uint32_t FPageMs;
};

// The background timer fires every 100 ms on the clock, whatever the steps
// take; Ticks timer events from the next one on.
void TickEveryHundredMs(TManagerTest& f, int32_t Ticks)
{
    static constexpr uint64_t Period = 100;
    for (int32_t i = 0; i < Ticks; ++i) {
        // Rounds up to the next multiple of 100 after now: 330 gives 400, and 400 itself gives
        // 500. A step that took 30 ms thus leaves only 70 ms until the next event.
        const uint64_t next = (f.Now() / Period + 1) * Period;
        f.Clock().Advance(uint32_t(next - f.Now()));
        f.Manager.Timer();
    }
}

// Counts the status texts that are not empty, one for each page begun in the background.
int32_t PagesInBackground(const TStatusShell& Shell)
{
    int32_t n = 0;
    for (const QString& s : Shell.Background)
        n += s.isEmpty() ? 0 : 1;
    return n;
}

}  // namespace

// The pause before the next step once counted from the step's end: a page
// that took 30 ms pushed the next step past the timer's next event, and
// every page waited two ticks.
TEST(TPOManager, APageThatTakesTimeStillLeavesTheNextTickToTheNextPage)
{
    TManagerTest f;
    auto shell = std::make_unique<TSlowPageShell>(f.Clock(), 30);
    TSlowPageShell& status = *shell;
    // Replaces the fixture's shell before the first step, so that every page of this test costs 30
    // ms.
    SetDateiShell(std::move(shell));
    TPrintOuts& outs = f.Group(f.Doc(3, 20));
    f.Manager.NotIdle();
    // The pause takes at most eleven events, the reset and the preparation come soon after; the
    // limit of 20 ends the loop if the stage is never reached.
    for (int32_t i = 0; i < 20 && outs.UpdateStage() != 2; ++i)
        TickEveryHundredMs(f, 1);  // the pause after input, reset, prepare
    ASSERT_EQ(outs.UpdateStage(), 2);
    const int32_t before = outs.nPrintedPages();
    for (int32_t page = 1; page <= 4; ++page) {
        // A page begun at 300 ends at 330. Counted from its start the next step is due at 400,
        // just when the timer fires; counted from its end it would be due at 430 and wait until
        // 500.
        TickEveryHundredMs(f, 1);
        EXPECT_EQ(outs.nPrintedPages(), before + page) << "one page per tick";
    }
    EXPECT_EQ(PagesInBackground(status), before + 4);
}

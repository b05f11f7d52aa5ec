// Full pagination with a progress window: Abort, the question before
// abandoning a reference update, the need bits of a finished pagination,
// and the page-break state reaching the layout through the manager.
#include "MakeupEdition.h"
#include "MakeupHarness.h"

#include "document/TDatei.h"
#include "document/TUmbruch.h"
#include "document/seams/TPOManagerBasic.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/TUserInteraction.h"
#include "print/pages/TDateiPrint.h"

#include <gtest/gtest.h>

namespace {

// The tests pass these bits to SetNeed. NeedPages alone lets an abort stop without a question;
// either of the other two next to it makes GetUmbruch ask first.
constexpr uint32_t NeedPages = 0x02;
constexpr uint32_t NeedReferences = 0x08;
constexpr uint32_t NeedLineStore = 0x20;

// Progress windows that note, at each step, the window-update count of
// every watched document's main text.
class TWatchingInteraction : public TRecordingInteraction {
public:
    // What a window notes goes into its owner, so it can still be read after the window is
    // destroyed. The owner must outlive each window it opens.
    class TWatchingProgress : public TProgress {
    public:
        TWatchingProgress(TWatchingInteraction& Owner, bool Aborted) : FOwner(Owner), FAborted(Aborted) {}
        void SetProzent(double P) override { FOwner.Prozent.push_back(P); }
        void SetText(const QString&) override {}
        void Check() override
        {
            // One Check adds one count per watched document, in the order of Watched; with two
            // documents the counts alternate. If nothing is watched, Updates stays empty.
            for (TDatei* D : FOwner.Watched)
                FOwner.Updates.push_back(D->TxtFile()->WindowUpdate);
        }
        bool Aborted() const override { return FAborted; }
        void ClearAborted() override { FAborted = false; }

    private:
        TWatchingInteraction& FOwner;
        bool FAborted;
    };

    std::unique_ptr<TProgress> OpenProgress(const QString& text, const QString& caption, bool canAbort) override
    {
        Opened << caption + ": " + text;
        return std::make_unique<TWatchingProgress>(*this, FAbortProgress);
    }
    std::vector<TDatei*> Watched;
    std::vector<int32_t> Updates;
    std::vector<double> Prozent;
    QStringList Opened;
};

TWatchingInteraction& UseWatchingInteraction(TDocumentTest& T)
{
    auto ui = std::make_unique<TWatchingInteraction>();
    // The reference is taken before the move. Moving the unique_ptr leaves the object where it is,
    // so the reference stays good as long as the context keeps this UI.
    TWatchingInteraction& ref = *ui;
    T.Test().Context().SetUI(std::move(ui));
    return ref;
}

// The layout of every document is the one group.
class TOneGroupManager : public TPOManagerBasic {
public:
    explicit TOneGroupManager(TPrintOuts& Outs) : FOuts(Outs) {}
    TPrintOutsBasic* GetPO(TDatei*, int32_t) override { return &FOuts; }

private:
    TPrintOuts& FOuts;
};

}  // namespace

TEST(TPrintOutsGetUmbruch, AbortStopsAtOnceOrAsksWhenReferencesWait)
{
    const struct {
        const char* name;
        uint32_t needs;
        // The question is whether to abort, so IdNo means go on and yields true, while IdYes gives
        // up and yields false.
        std::vector<int32_t> answers;
        bool asked;
        bool result;
    } cases[] = {
        {"pages only", NeedPages, {}, false, false},
        {"references, go on", NeedPages | NeedReferences, {MsgBox::IdNo}, true, true},
        {"references, abort", NeedPages | NeedReferences, {MsgBox::IdYes}, true, false},
        {"stored lines, go on", NeedPages | NeedLineStore, {MsgBox::IdNo}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        TWatchingInteraction& ui = UseWatchingInteraction(t);
        TStatusShell& status = UseStatusShell();
        TDatei* D = TMakeupEdition(3, 20, 0, 0).Open();
        TMakeupGroup group(D, 10);
        D->Umbruch->SetNeed(c.needs);
        // OpenProgress copies this flag into the window, so it must be set before GetUmbruch opens
        // one; the window then reports an abort from its first query on.
        ui.FAbortProgress = true;
        ui.FAnswers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(group.Outs().GetUmbruch(1), c.result);
        ASSERT_EQ(ui.FBoxes.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(ui.FBoxes[0].text, "Abort updating the refernces?");
            EXPECT_EQ(ui.FBoxes[0].caption, "Repagination");
        }
        EXPECT_EQ(ui.Opened, QStringList({"Repagination: Please stand by..."}));
        EXPECT_EQ((D->Umbruch->Need() & TUmbruch::NeedComplete) != 0, c.result);
        EXPECT_EQ(status.PagesCalculated() > 0, c.result) << "an abort at once lays out nothing";
        // This bites only where the pagination finished: then no page may be left to make. After
        // an abort c.result is false and the line passes whatever HasNextPage says.
        EXPECT_FALSE(group.Outs().HasNextPage() && c.result);
        EXPECT_EQ(status.Status.last(), QString()) << "the status line is cleared";
    }
}

TEST(TPrintOutsGetUmbruch, WindowUpdatesAreSuspendedWhileThePagesAreMade)
{
    TDocumentTest t;
    TWatchingInteraction& ui = UseWatchingInteraction(t);
    const TMakeupEdition edition;
    TDatei* master = OpenNamed(t, "Master", edition.Parts("\\CombineFiles=1"), {"Second"});
    TDatei* second = OpenNamed(t, "Second", TMakeupEdition(4, 20, 10, 2).Parts());
    TMakeupGroup group(master, 30);
    ASSERT_EQ(group.Outs().nPO(), 2);
    master->Umbruch->SetNeed(NeedPages);
    ui.Watched = {master, second};
    ASSERT_TRUE(group.Outs().GetUmbruch(1));
    // Without this check the loop below would pass even if Check had never been called.
    ASSERT_FALSE(ui.Updates.empty());
    // Exactly 1 at each step means that both documents are suspended once, neither skipped nor
    // nested; the two checks for 0 show that the suspension is lifted at the end.
    for (int32_t u : ui.Updates)
        EXPECT_EQ(u, 1);
    EXPECT_EQ(master->TxtFile()->WindowUpdate, 0);
    EXPECT_EQ(second->TxtFile()->WindowUpdate, 0);
    for (TDatei* D : {master, second})
        EXPECT_NE(D->Umbruch->Need() & TUmbruch::NeedComplete, 0u);
    // Equal neighbours are allowed: progress may stand still but not run backwards.
    for (size_t k = 1; k < ui.Prozent.size(); ++k)
        EXPECT_GE(ui.Prozent[k], ui.Prozent[k - 1]);
    EXPECT_FALSE(group.Outs().HasNextPage());
}

TEST(TPrintOutsGetUmbruch, NothingToLayOutNeedsNoProgress)
{
    TDocumentTest t;
    TWatchingInteraction& ui = UseWatchingInteraction(t);
    TDatei* D = TMakeupEdition(3, 20, 0, 0).Open();
    TMakeupGroup group(D, 10);
    // The freshly opened document must want neither pages nor references, or the absence of a
    // window would prove nothing.
    ASSERT_EQ(D->Umbruch->Need() & (NeedPages | NeedReferences), 0u);
    EXPECT_TRUE(group.Outs().GetUmbruch(1));
    EXPECT_TRUE(ui.Opened.isEmpty());
    EXPECT_NE(D->Umbruch->Need() & TUmbruch::NeedComplete, 0u);
}

// The page-break state lays out through the layout the manager gives.
TEST(TPrintOutsGetUmbruch, ThePageBreakStateLaysOutThroughTheGroup)
{
    TDocumentTest t;
    TDatei* D = TMakeupEdition(3, 20, 6, 2).Open();
    TMakeupGroup group(D, 10);
    // The manager goes in before Get is called, since Get finds the layout through it; the equal
    // page counts at the end show that this group did the work.
    TPOManagerBasic::Install(std::make_unique<TOneGroupManager>(group.Outs()));
    D->Umbruch->SetNeed(NeedPages);
    EXPECT_TRUE(D->Umbruch->Get());
    EXPECT_FALSE(group.Outs().HasNextPage());
    EXPECT_EQ(D->Umbruch->PageCount(), group.Outs().nPrintedPages());
}

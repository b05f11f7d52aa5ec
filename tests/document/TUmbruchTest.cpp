/*
 * Checks the pagination state TUmbruch: its pages with their line starts, the tags it has placed,
 * and the need bits that say what is wanted and what is already usable. Most tests fill a state by
 * hand with FillPages and then change the text, invalidate pages or look up lines. Line lookups
 * are answered from the stored pages where these suffice and otherwise by the main text's own
 * layout. Small layout and manager classes stand in for the real page layout and let a fake clock
 * run. The last test checks which documents ask the manager for a layout and which give one up.
 */
#include "document/TUmbruch.h"

#include "DocumentTestSupport.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/seams/TPOManagerBasic.h"
#include "document/seams/TPrintOutsBasic.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "support/TTestContext.h"
#include "text/MainTextLinesSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Pages of a state with line starts given per page; each page ends just
// before the next one's first line, the last at end.
void FillPages(TUmbruch& state, const std::vector<std::vector<int32_t>>& starts, int32_t end)
{
    // Pages are numbered from 1 while the vector starts at 0. Each page after the first needs at
    // least one line, because its first start fixes the end of the page before: {1}, {10} with end
    // 20 gives the ends 9 and 20.
    for (size_t p = 0; p < starts.size(); ++p) {
        TUmbruchPage& page = state.GetPages(int32_t(p) + 1);
        page.Page = int32_t(p) + 1;
        for (int32_t a : starts[p])
            page.Zeilen.push_back({a, 0, 0});
        page.A = p + 1 < starts.size() ? starts[p + 1].front() - 1 : end;
        page.CatA = page.A;
    }
}

std::vector<int32_t> LineStarts(const TUmbruch& state, int32_t p)
{
    std::vector<int32_t> out;
    // GetPages is not const because it creates missing pages, so a caller should ask only for
    // pages that exist.
    for (const TUmbruchZeile& z : const_cast<TUmbruch&>(state).GetPages(p).Zeilen)
        out.push_back(z.A);
    return out;
}

TEST(TUmbruch, Operations)
{
    TTestContext context;
    {
        SCOPED_TRACE("GetPages(3) on an empty state");
        TUmbruch state(nullptr);
        // Asking for page 3 also creates pages 1 and 2, all of them empty, and asking again
        // returns the same object.
        TUmbruchPage& third = state.GetPages(3);
        EXPECT_EQ(state.PageCount(), 3);
        EXPECT_EQ(&third, &state.GetPages(3));
        for (int32_t p = 1; p <= 3; ++p) {
            EXPECT_EQ(state.GetPages(p).A, 0);
            EXPECT_TRUE(state.GetPages(p).Zeilen.empty());
        }
    }
    {
        SCOPED_TRACE("InvalidateFromPage(2) on five pages");
        TUmbruch state(nullptr);
        FillPages(state, {{1}, {10}, {20}, {30}, {40}}, 50);
        for (int32_t p = 1; p <= 5; ++p)
            state.GetPages(p).Done = 0x441;
        state.SetNeed(0x400 | 0x10);
        // The tags get their page numbers as names, and -1 is a tag not placed yet.
        for (int32_t p1 : {0, 1, 2, 4, -1})
            state.AddTag("t" + QByteArray::number(p1))->P1 = p1;
        state.InvalidateFromPage(2);
        EXPECT_EQ(state.Need() & 0x400, 0u);
        EXPECT_EQ(state.Need() & 0x10, 0x10u);
        // The named page itself keeps its Done bits; from page 3 on 0x441 falls to 0x001. Tags go
        // from page 2 on, so t2 and t4 are gone while the unplaced t-1 stays.
        for (int32_t p = 1; p <= 5; ++p)
            EXPECT_EQ(state.GetPages(p).Done, p <= 2 ? 0x441 : 0x001) << p;
        QByteArray names;
        for (const TUmbruchTag& t : state.Tags())
            names += t.Tag + " ";
        EXPECT_EQ(names, "t0 t1 t-1 ");
        SCOPED_TRACE("InvalidateFromPage(7)");
        state.SetNeed(0x400);
        // There are only five pages, so nothing is invalidated and the need bit 0x400 survives.
        state.InvalidateFromPage(7);
        EXPECT_EQ(state.Need() & 0x400, 0x400u);
    }
    {
        SCOPED_TRACE("TextChange(100, 5)");
        TUmbruch state(nullptr);
        FillPages(state, {{1, 50, 99}, {100, 150}}, 200);
        state.GetPages(1).CatA = 7;
        // Positions from 100 on move by 5, position 100 included, while the end of page 1 at 99
        // stays. CatA is not moved at all, neither the 7 nor the 200.
        state.TextChange(100, 5);
        EXPECT_EQ(LineStarts(state, 1), (std::vector<int32_t>{1, 50, 99}));
        EXPECT_EQ(LineStarts(state, 2), (std::vector<int32_t>{105, 155}));
        EXPECT_EQ(state.GetPages(1).A, 99);
        EXPECT_EQ(state.GetPages(2).A, 205);
        EXPECT_EQ(state.GetPages(1).CatA, 7);
        EXPECT_EQ(state.GetPages(2).CatA, 200);
    }
    {
        SCOPED_TRACE("ResetNeed with every need bit set");
        TUmbruch state(nullptr);
        state.SetNeed(0xFFFFFFFFu);
        state.ResetNeed();
        // Bit 0x400 alone is cleared; the other needs outlive a reset.
        EXPECT_EQ(state.Need(), 0xFFFFFBFFu);
    }
    {
        SCOPED_TRACE("AddTag");
        TUmbruch state(nullptr);
        TUmbruchTag* tag = state.AddTag("x");
        EXPECT_EQ(state.Need(), 0x68u);
        EXPECT_EQ(tag->P1, -1);
        EXPECT_EQ(tag->A2, -1);
        EXPECT_EQ(state.GetTag("x"), tag);
        EXPECT_EQ(state.GetTag(QByteArray()), nullptr);
        EXPECT_EQ(state.GetTag("X"), nullptr);
    }
    {
        SCOPED_TRACE("GetPage and GetCatPage");
        TUmbruch state(nullptr);
        FillPages(state, {{1}, {10}}, 20);
        // For GetPage the end A belongs to the page, so 9 is still page 1. GetCatPage treats CatA
        // as the first position beyond the page: 9 is already page 2, and 20 lies on no page.
        EXPECT_EQ(state.GetPage(9), &state.GetPages(1));
        EXPECT_EQ(state.GetPage(10), &state.GetPages(2));
        EXPECT_EQ(state.GetPage(21), nullptr);
        EXPECT_EQ(state.GetCatPage(9), &state.GetPages(2));
        EXPECT_EQ(state.GetCatPage(20), nullptr);
    }
}

// A deletion used to move line starts inside the deleted range to before
// N, so a page's line starts stopped ascending and the line lookup found
// the wrong line. They now collapse to N.
TEST(TUmbruch, TextChangeKeepsLineStartsAscendingLikeAModel)
{
    TTestContext context;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        // The generator's sequence is fixed by the C++ standard, so a failing seed can be repeated
        // exactly.
        std::mt19937 rng(seed);
        TUmbruch state(nullptr);
        std::vector<std::vector<int32_t>> model;
        int32_t a = 1;
        for (int p = 0; p < 6; ++p) {
            model.emplace_back();
            for (int l = 0; l < 8; ++l) {
                model.back().push_back(a);
                a += 5 + int32_t(rng() % 40);
            }
        }
        FillPages(state, model, a);
        std::vector<int32_t> ends;
        for (int32_t p = 1; p <= 6; ++p)
            ends.push_back(state.GetPages(p).A);
        for (int step = 0; step < 200; ++step) {
            const int32_t N = int32_t(rng() % uint32_t(a));
            // Half of the steps insert 1 to 50 characters, the others delete 1 to 60.
            const int32_t DP = rng() % 2 ? int32_t(rng() % 50) + 1 : -int32_t(rng() % 60) - 1;
            state.TextChange(N, DP);
            // Follows the text length by the same rule and keeps it at 10 or more, so that the
            // modulus for the next N is never zero.
            a = std::max({a + DP, N, 10});
            for (size_t p = 0; p < model.size(); ++p) {
                // With N = 100 and DP = -30 a start at 110 would land on 80 and is held at 100,
                // while a start at 150 moves to 120. Starts before N do not move.
                for (int32_t& s : model[p])
                    if (s >= N)
                        s = std::max(s + DP, N);
                if (ends[p] >= N)
                    ends[p] = std::max(ends[p] + DP, N);
                ASSERT_EQ(LineStarts(state, int32_t(p) + 1), model[p]) << "step " << step;
                ASSERT_TRUE(std::is_sorted(model[p].begin(), model[p].end()));
                ASSERT_EQ(state.GetPages(int32_t(p) + 1).A, ends[p]);
            }
        }
    }
}

// Answers from the stored lines, or from the main text's own layout.
class TUmbruchLines : public TMainTextLinesTest {};

TEST_F(TUmbruchLines, StoredLinesAnswerPos2ZeileAndLabels)
{
    TTxtFile& part = Make("{C\\7\\C}aaaa bbbb cccc dddd\r\neeee ffff gggg\r\nhhhh");
    TUmbruch state(nullptr);
    // The document borrows a local state here, so the pointer is cleared at the end of the test.
    FDoc.FState = &state;
    FillPages(state, {{1, 8}, {20, 30}}, 40);
    state.GetPages(1).Zeilen[1].nKZeile = 12;
    state.GetPages(2).PTyp = 2;  // roman
    int32_t zl1 = 0, zl2 = 0, zl3 = 0;
    // The state has pages but no need bit yet, so they are ignored and the layout of the main text
    // answers.
    part.Pos2Zeile(10, zl1, zl2, zl3, true);
    EXPECT_EQ(zl1, 1) << "no page data usable yet: one line by layout";
    state.SetNeed(0x10);
    part.Pos2Zeile(10, zl1, zl2, zl3, true);
    // Position 10 lies in the line starting at 8. The other two values describe the next line,
    // which runs from 20 to 29, just before the start at 30.
    EXPECT_EQ(zl1, 8);
    EXPECT_EQ(zl2, 20);
    EXPECT_EQ(zl3, 29);
    part.Pos2Zeile(35, zl1, zl2, zl3, true);
    EXPECT_EQ(zl1, 30);
    QByteArray label;
    int32_t zeile = 0, seite = 0, posNummer = 0;
    part.Pos2ChapterZeilenNr(10, label, 0, true, nullptr, &zeile);
    EXPECT_EQ(label, "7,12") << "the number from the page's line record";
    part.Pos2PageZeilenNr(25, label, 0, true, &posNummer, &zeile, &seite);
    EXPECT_EQ(label, "ii,1");
    EXPECT_EQ(seite, 2);
    EXPECT_EQ(zeile, 1);
    EXPECT_EQ(posNummer, 2);
    // With the flag off the label has no second number after a comma.
    part.Pos2PageZeilenNr(15, label, 0, false);
    EXPECT_EQ(label, "1");
    // Markup ends the stored line before a chapter tag: the chapter in force
    // at the markup starts after the line's start, and the label is the
    // caption alone.
    TTxtFile& marked = Make("aaaa {Fb+\\\\F}{C\\8\\C}bbbb");
    // The bytes are read from position 0, so an index in them is also a position in the part.
    const int32_t tag = int32_t(marked.GetAnsiString(0, marked.PosLast() - 1).indexOf("{C"));
    TUmbruch split(nullptr);
    FDoc.FState = &split;
    FillPages(split, {{1, tag}}, 40);
    split.GetPages(1).Zeilen[0].nKZeile = 5;
    split.SetNeed(0x10);
    // Position 6 is the start of the markup, still in the stored line that begins at 1. The line
    // number -1 says that there is none to show, although the record holds 5.
    marked.Pos2ChapterZeilenNr(6, label, 0, true, nullptr, &zeile);
    EXPECT_EQ(label, "8");
    EXPECT_EQ(zeile, -1);
    FDoc.FState = nullptr;
}

TEST(TUmbruch, Pos2ZeileAfterTheLastPageWhileIncompleteAsksTheMainText)
{
    TDocumentTest t;
    InstallFakeLineLayout(20);
    TDatei* D = TDatei::Open(t.Write("d.qrx", TextContainer(GoldenParts())), nullptr, false);
    ASSERT_NE(D, nullptr);
    TTxtFile& text = *D->Format->TxtFile;
    TUmbruch& state = *D->Umbruch;
    // The stored page ends at 12, so position 30 lies behind everything known so far. Until the
    // pagination is complete, the last stored line must not be taken for the line at 30.
    FillPages(state, {{1, 5}}, 12);
    state.SetNeed(0x20);
    const TModelLine line = ModelLineOf(ModelLines(text), 30);
    int32_t zl1 = 0, zl2 = 0, zl3 = 0;
    state.Pos2Zeile(30, zl1, true, zl3, zl2);
    EXPECT_EQ(zl1, line.Start);
    EXPECT_EQ(zl2, line.End);
    state.SetNeed(TUmbruch::NeedComplete);
    state.Pos2Zeile(30, zl1, true, zl3, zl2);
    EXPECT_EQ(zl1, 5) << "complete: the stored lines answer";
    EXPECT_EQ(zl2, text.PosLast() - 3) << "the main text's end after the last line";
    D->CloseWithoutSaving();
}

TEST(TUmbruch, PageWithoutLinesAndPositionsBeforeThePagesFirstLine)
{
    TTestContext context;
    int32_t zl1 = 0, zl2 = 0, zl3 = 0;
    TUmbruch empty(nullptr);
    FillPages(empty, {{1}}, 10);
    // Page 2 gets an end but no lines. Position 20 falls on it, and its line can start only after
    // page 1, at 10 + 1.
    empty.GetPages(2).A = 30;
    empty.SetNeed(0x10);
    ASSERT_TRUE(empty.StoredLine(20, zl1, zl2, zl3));
    EXPECT_EQ(zl1, 11) << "the previous page's end + 1";
    TUmbruch late(nullptr);
    FillPages(late, {{5, 9}}, 20);
    late.SetNeed(0x10);
    // Position 2 comes before the first stored start at 5, so the line is taken to begin at 1 and
    // the next one to run from 5 to 8.
    ASSERT_TRUE(late.StoredLine(2, zl1, zl2, zl3));
    EXPECT_EQ(zl1, 1);
    EXPECT_EQ(zl2, 5);
    EXPECT_EQ(zl3, 8);
}

// A page layout that never finds the tag; each step takes 100 ms of the
// fake clock and, once Complete steps are done, completes the pagination.
class TNeverFindingLayout : public TPrintOutsBasic {
public:
    TNeverFindingLayout(TFakeClock& clock, TUmbruch& state) : FClock(clock), FState(state) {}
    bool GetUmbruch(bool) override
    {
        FState.SetNeed(TUmbruch::NeedComplete);
        return true;
    }
    bool GetPage(int32_t P, bool) override
    {
        FPages.push_back(P);
        return true;
    }
    bool Timer() override
    {
        ++FSteps;
        // Each step moves the fake clock, so a wait measured in time ends after a known number of
        // steps.
        FClock.Advance(100);
        if (FSteps == FComplete)
            FState.SetNeed(TUmbruch::NeedComplete);
        return true;
    }
    bool GetIsLayouting() const override { return false; }
    int32_t UpdateStage() const override { return 0; }

    TFakeClock& FClock;
    TUmbruch& FState;
    int32_t FSteps = 0;
    // 1000 steps are 100 seconds of fake time, far beyond the wait, so by default the search runs
    // out of time first.
    int32_t FComplete = 1000;
    std::vector<int32_t> FPages;
};

// Gives the same layout to whichever document asks and does not own it.
class TOneLayoutManager : public TPOManagerBasic {
public:
    explicit TOneLayoutManager(TPrintOutsBasic& layout) : FLayout(layout) {}
    TPrintOutsBasic* GetPO(TDatei*, int32_t) override { return &FLayout; }
    TPrintOutsBasic& FLayout;
};

TEST(TUmbruch, GetTagDataWaitsTwoSecondsUnlessForced)
{
    TTestContext context;
    TUmbruch state(nullptr);
    TNeverFindingLayout layout(context.Clock(), state);
    TPOManagerBasic::Install(std::make_unique<TOneLayoutManager>(layout));
    TUmbruchTag* tag = nullptr;
    EXPECT_FALSE(state.GetTagData("x", tag, false));
    // 20 steps of 100 ms are the two seconds after which an unforced search gives up with false.
    EXPECT_EQ(layout.FSteps, 20);
    layout.FSteps = 0;
    layout.FComplete = 57;
    // Forced, the search goes on past the limit until the pagination is complete, here after 57
    // steps. True with a null tag means that the answer is final: the tag does not exist.
    EXPECT_TRUE(state.GetTagData("x", tag, true));
    EXPECT_EQ(tag, nullptr);
    EXPECT_EQ(layout.FSteps, 57);
    // A known tag is looked up after laying out up to its page.
    state.AddTag("y")->P2 = 4;
    EXPECT_TRUE(state.GetTagData("y", tag, false));
    ASSERT_NE(tag, nullptr);
    // Page 4 is the sole entry, so the searches for the unknown "x" asked for no particular page.
    EXPECT_EQ(layout.FPages, std::vector<int32_t>{4});
    state.ResetNeed();
    EXPECT_TRUE(state.Get()) << "lays out through the page layout";
}

TEST(TUmbruch, PrepareRecordsTheFirstTwoPlacesOfATagAndShareBitsFollowTheParts)
{
    TDocumentTest t;
    TDatei* D = TDatei::Open(t.Write("d.qrx", TextContainer(GoldenParts())), nullptr, false);
    ASSERT_NE(D, nullptr);
    TTxtFile& text = *D->Format->TxtFile;
    // The first tag takes positions 1 to 11, "a" and a blank follow, and so the second stands at
    // 14. The third "one" is found too but has no place to be recorded.
    text.Insert(0, 1, "{Q\\r:one\\Q}a {Q\\r:one\\Q}b {Q\\r:one\\Q}c {Q\\r:two\\Q}");
    TUmbruch state(D);
    state.Prepare();
    EXPECT_TRUE(state.Tags().empty()) << "only when asked for";
    state.SetNeed(0x44);
    state.Prepare();
    ASSERT_NE(state.GetTag("one"), nullptr);
    EXPECT_EQ(state.GetTag("one")->A1, 1);
    EXPECT_EQ(state.GetTag("one")->A2, 14);
    EXPECT_EQ(state.Tags().size(), 2u);

    for (bool pages : {false, true}) {
        SCOPED_TRACE(pages);
        for (int32_t i = 1; i <= D->Format->nNotApp(); ++i)
            D->Format->ANotApp(i)->SetUsePageLines(pages);
        TUmbruch share(D);
        share.SetSharePageLines(true);
        // The bits depend on what the notes parts count by: sharing page lines asks for something
        // only if they use page lines, sharing chapter lines only if they do not.
        EXPECT_EQ(share.Need(), pages ? 0x108u : 0u);
        TUmbruch chapters(D);
        chapters.SetShareChapterLines(true);
        EXPECT_EQ(chapters.Need(), pages ? 0u : 0x308u);
        chapters.SetShareChapterLines(false);
    }
    D->CloseWithoutSaving();
}

TEST(TUmbruch, DocumentRoutesMainTextChangesToItsState)
{
    TDocumentTest t;
    TDatei* D = TDatei::Open(t.Write("d.qrx", TextContainer(GoldenParts())), nullptr, false);
    ASSERT_NE(D, nullptr);
    TUmbruchPage& page = D->Umbruch->GetPages(1);
    page.Zeilen.push_back({1, 0, 0});
    page.Zeilen.push_back({5, 0, 0});
    page.A = 1000;
    // Three characters go in at position 3: the line at 1 stays, the one at 5 moves to 8, and the
    // page end moves from 1000 to 1003.
    D->Format->TxtFile->Insert(2, 3, "xyz");
    EXPECT_EQ(D->Umbruch->GetPages(1).Zeilen[0].A, 1);
    EXPECT_EQ(D->Umbruch->GetPages(1).Zeilen[1].A, 8);
    EXPECT_EQ(D->Umbruch->GetPages(1).A, 1003);
    D->CloseWithoutSaving();
}

}  // namespace

namespace {

class TRecordingManager : public TPOManagerBasic {
public:
    TPrintOutsBasic* GetPO(TDatei* D, int32_t) override
    {
        FGot.push_back(D);
        return nullptr;
    }
    void DeletePO(TDatei* D) override { FDeleted.push_back(D); }
    std::vector<TDatei*> FGot, FDeleted;
};

TEST(TDateien, GetAllPOForShownDocumentsAndDeletePOWhenOneGoes)
{
    TDocumentTest t;
    auto manager = std::make_unique<TRecordingManager>();
    // The reference is taken before the manager is handed over; the object does not move, so the
    // records can still be read through it.
    TRecordingManager& recorded = *manager;
    TPOManagerBasic::Install(std::move(manager));
    TDatei* shown = TDatei::Open(t.Write("a.qrx", TextContainer(GoldenParts())), nullptr, false);
    TDatei* hidden = TDatei::Open(t.Write("b.qrx", TextContainer(GoldenParts())), nullptr, false);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(hidden, nullptr);
    // Auf marks the document as shown without opening a window. It is taken back before the
    // document is closed.
    shown->Auf = true;
    Dateien().GetAllPO();
    EXPECT_EQ(recorded.FGot, std::vector<TDatei*>{shown});
    shown->Auf = false;
    hidden->CloseWithoutSaving();
    // At this point only the hidden document has been closed, so it alone has given up its layout.
    EXPECT_EQ(recorded.FDeleted, std::vector<TDatei*>{hidden});
    shown->CloseWithoutSaving();
}

}  // namespace

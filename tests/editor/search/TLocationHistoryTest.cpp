/*
 * Checks the history of places that the editor's Back and Forward commands walk through, with two
 * documents so that a step can also change windows. Places enter by a store from a window. Going
 * back from the present also keeps the present place, so that Forward can return to it. The tests
 * look at the stored list directly as well as at the carets, because trimming, dropped places and
 * a failed jump show only there.
 */
#include "tests/editor/DChildTestSupport.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/TEditorPartEnvironment.h"
#include "editor/commands/TEditorCommandOps.h"
#include "editor/search/TLocationHistory.h"
#include "document/text/part/TPartEnvironment.h"
#include "editor/window/TDChildSeams.h"

#include <gtest/gtest.h>

namespace {

// Two documents of ten numbered paragraphs, the history of the context.
class TLocationHistoryTest : public ::testing::Test {
protected:
    // The windows are taken from the documents, so A and B must be initialised before WA and WB.
    // The initialisers run in the order of the declarations below, not in the order written here.
    TLocationHistoryTest()
        : A(Fixture.MakeDocument(NumberedParagraphs(20))), B(Fixture.MakeDocument(NumberedParagraphs(20))),
          WA(TDChildFixture::Window(*A)), WB(TDChildFixture::Window(*B))
    {
    }

    // Puts the caret of w at the legal place of p and stores it, as a jump
    // does; the caret's place.
    int32_t StoreAt(TDChild& w, int32_t p, int32_t mark = -1)
    {
        // GotoPos may move the caret to a legal place, so tests compare with the returned caret
        // and not with the p they asked for.
        w.GotoPos(p, mark);
        w.HistoryStorePos();
        return w.GetPosCaret();
    }

    // Back takes the present place from the active window, so tests activate one before they step.
    // The events are processed to let the activation take effect.
    void Activate(TDChild& w)
    {
        Fixture.Host().ActivateMDIChild(&w);
        QApplication::processEvents();
    }

    TLocationHistory& H() { return LocationHistory(); }

    TDChildFixture Fixture;
    TDatei* A;
    TDatei* B;
    TDChild& WA;
    TDChild& WB;
};

}  // namespace

// After the stores 10, 20 and 30, the first Back shows 30 and the second shows 20. A store from
// there drops 20 and everything after it, which leaves 10 and the new place.
TEST_F(TLocationHistoryTest, AStoreAfterGoingBackDropsTheForwardPart)
{
    StoreAt(WA, 10);
    const int32_t second = StoreAt(WA, 20);
    StoreAt(WB, 30);
    Activate(WB);
    ASSERT_TRUE(H().Back());
    ASSERT_TRUE(H().Back());
    EXPECT_EQ(WA.GetPosCaret(), second);
    EXPECT_TRUE(H().CanForward());
    const int32_t fresh = StoreAt(WA, 25);
    EXPECT_FALSE(H().CanForward());
    ASSERT_EQ(H().L.size(), 2u);
    EXPECT_EQ(H().L[1].N, fresh);
    EXPECT_EQ(H().N, 2);
}

// The present place was never stored: Back adds it by itself, with caret and mark, and Forward
// restores both. It is the last place, so a second Forward answers false.
TEST_F(TLocationHistoryTest, GoingBackKeepsThePresentPlaceForForward)
{
    const int32_t there = StoreAt(WA, 10);
    WB.GotoPos(45, 35);
    const int32_t caret = WB.GetPosCaret();
    const int32_t mark = WB.GetPosMark();
    ASSERT_GE(mark, 0);
    Activate(WB);
    ASSERT_TRUE(H().Back());
    EXPECT_EQ(WA.GetPosCaret(), there);
    ASSERT_TRUE(H().CanForward());
    ASSERT_TRUE(H().Forward());
    EXPECT_EQ(WB.GetPosCaret(), caret);
    EXPECT_EQ(WB.GetPosMark(), mark);
    EXPECT_FALSE(H().CanForward());
    EXPECT_FALSE(H().Forward());
}

// Places 5 to 105 are stored, and storing alone does not trim: all 101 are there. Back drops the
// oldest, 5, then adds the present place of the other window, which makes 101 again. The last
// stored place, 105, now has index 99.
TEST_F(TLocationHistoryTest, BackTrimsTheHistoryToTheLatestHundred)
{
    for (int32_t i = 0; i < 101; ++i)
        StoreAt(WA, 5 + i);
    ASSERT_EQ(H().L.size(), 101u);
    Activate(WB);
    ASSERT_TRUE(H().Back());
    // 100 places kept, the present one added, the last stored one shown.
    ASSERT_EQ(H().L.size(), 101u);
    EXPECT_EQ(H().L.front().N, 6);
    EXPECT_EQ(H().L.back().F, WB.File());
    EXPECT_EQ(H().N, 99);
    EXPECT_EQ(WA.GetPosCaret(), 105);
}

// Two of the three places belong to the closed document and vanish, one on each side of the kept
// one. The index falls from 3 to 1, again just past the last place, so there is something to go
// back to but nothing ahead.
TEST_F(TLocationHistoryTest, ClosingADocumentForgetsItsPlacesAndStaysAtThePresent)
{
    StoreAt(WA, 10);
    const int32_t kept = StoreAt(WB, 20);
    StoreAt(WA, 30);
    ASSERT_EQ(H().N, 3);
    A->CloseWithoutSaving();
    TDChildFixture::Settle();
    ASSERT_EQ(H().L.size(), 1u);
    EXPECT_EQ(H().L[0].N, kept);
    EXPECT_EQ(H().N, 1);
    EXPECT_FALSE(H().CanForward());
    EXPECT_TRUE(H().CanBack());
}

TEST_F(TLocationHistoryTest, NothingToGoToAnswersFalseWithoutABeep)
{
    EXPECT_FALSE(H().Back());
    EXPECT_FALSE(H().Forward());
    // A place of -1 or a missing window is ignored, so no entry is made that could not be reached
    // later.
    H().Store(&WA, -1, -1);  // no place
    H().Store(nullptr, 5, -1);
    EXPECT_TRUE(H().L.empty());
    EXPECT_EQ(Fixture.Context().UI().FBeeps, 0);
}

namespace {

// Makes no windows: a part without one cannot be shown.
class TWindowlessEnvironment : public TEditorPartEnvironment {
public:
    TDChildBas* CreateWindow(TDCFile&, TWindowClass, bool) override { return nullptr; }
};

}  // namespace

TEST_F(TLocationHistoryTest, APlaceThatCannotBeShownBeepsAndTheIndexStaysMoved)
{
    // The environment is global, so the ordinary one is installed again at the end of the test;
    // otherwise later tests would get no windows.
    TPartEnvironment::Install(std::make_unique<TWindowlessEnvironment>());
    THdlFile& header = *A->Format->HdlFile();
    ASSERT_EQ(header.Wnd, nullptr);
    // The place is put in by hand, because a store needs a window and this header has none.
    H().L.push_back(TLocation{&header, 1, -1});
    H().N = 1;
    Activate(WB);
    // True means only that there was a place to go to, not that it could be shown. The beep
    // reports the failure, and the step is not taken back.
    EXPECT_TRUE(H().Back());
    EXPECT_EQ(Fixture.Context().UI().FBeeps, 1);
    EXPECT_EQ(H().N, 0);
    TPartEnvironment::Install(std::make_unique<TEditorPartEnvironment>());
}

TEST_F(TLocationHistoryTest, TheWindowsCommandsAndKeysReachTheHistory)
{
    TEditorCommandOps ops;
    WA.GotoPos(12, -1);
    ops.LocationAdd(WA);
    ASSERT_EQ(H().L.size(), 1u);
    EXPECT_EQ(H().L[0].N, 12);
    Activate(WB);
    // The same steps through the entry points the window itself uses, not through the history.
    // Back adds the place in WB, so Forward ends on the second of two places with nothing ahead.
    TDChildSeams::Current().LocationBack(WB);
    EXPECT_EQ(WA.GetPosCaret(), 12);
    TDChildSeams::Current().LocationForward(WA);
    EXPECT_EQ(H().N, 1);
    EXPECT_FALSE(H().CanForward());
}

/*
 * Checks that the page history kept by a layout gives back exactly what was stored. A document of
 * known page breaks is laid out page by page, and a byte image of the state is kept after each
 * page. Later calls that load, cut, search or rebuild pages are compared with those images and
 * with the text positions the pages reached. Further tests look at the page and tag records the
 * layout leaves in TUmbruch, at the question about outdated references, and at the page break
 * source that reads the stored pages.
 */
#include "print/pages/TDateiPrint.h"

#include "DocumentTestSupport.h"
#include "EditionFixture.h"
#include "PageDriver.h"
#include "document/TDatei.h"
#include "document/TUmbruch.h"
#include "document/text/maintext/TTxtFile.h"
#include "layout/TPageBreakRecords.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "print/pages/StoredPageBreaks.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <random>

namespace {

// Two states count as equal when WriteRecord gives the same bytes for both, so a difference in
// whatever it writes fails the comparison without the test naming the field.
QByteArray DateiPrintHistoryTestSerialised(const TDateiPrint& P)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    P.WriteRecord(buffer);
    return buffer.data();
}

// Twenty pages of three one-paragraph lines, with the state serialised
// right after each page was stored and the position each page reached.
struct TTwentyPages {
    // Sixty paragraphs at three lines a page give the twenty pages. Index k - 1 of States and
    // Reached belongs to page k, and Reached[k - 1] is also where page k + 1 starts.
    TTwentyPages() : Driver(OpenText(Paragraphs(60)))
    {
        Driver.FixLinesPerPage(3);
        for (int32_t page = 1; page <= 20; ++page) {
            Driver.LayOutPage();
            // The image has to be taken before the next LayOutPage, which moves the same state on
            // to the following page.
            States.push_back(DateiPrintHistoryTestSerialised(*Driver.P));
            Reached.push_back(Driver.P->StBActPos());
        }
    }
    TDateiPrint& P() { return *Driver.P; }
    // Lays out from the page after n again, as the group does after a cut.
    void LayOutFrom(int32_t n)
    {
        // Group.Page is the number of the page laid out last, and LayOutPage advances it. Setting
        // it to n therefore makes n + 1 the next page, and nothing is laid out when n is already
        // 20.
        Driver.Group.Page = n;
        while (Driver.Group.Page < 20)
            Driver.LayOutPage();
    }

    // Test stands before Driver because members are built in this order: OpenText in the
    // constructor's initialiser already needs the document environment, and Driver has to be
    // destroyed before it.
    TDocumentTest Test;
    TPageDriver Driver;
    std::vector<QByteArray> States;
    std::vector<int32_t> Reached;
};

}  // namespace

TEST(TDateiPrintHistory, EveryStoredPageComesBackAsItWasStored)
{
    TTwentyPages f;
    EXPECT_FALSE(f.P().HasNextPage);
    EXPECT_EQ(f.P().nPrintedPages(), 20);
    // Pages count from 1, so 0 and 21 are the nearest numbers outside the history and are refused.
    EXPECT_FALSE(f.P().GetPageFromHistory(0));
    EXPECT_FALSE(f.P().GetPageFromHistory(21));
    // The order jumps back and forth and returns to page 20, so a page may not depend on which one
    // was loaded before it.
    for (int32_t k : {20, 1, 7, 19, 2, 13, 20, 5}) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(f.P().GetPageFromHistory(k));
        EXPECT_EQ(f.P().nSeite, k);
        EXPECT_EQ(DateiPrintHistoryTestSerialised(f.P()), f.States[size_t(k) - 1]);
    }
    for (int32_t k = 1; k <= 20; ++k) {
        ASSERT_TRUE(f.P().GetPageFromHistory(k));
        EXPECT_EQ(DateiPrintHistoryTestSerialised(f.P()), f.States[size_t(k) - 1]) << "page " << k;
    }
}

TEST(TDateiPrintHistory, LayingOutAgainAfterACutRepeatsTheLaterPages)
{
    TTwentyPages f;
    const QString before = f.Driver.Dump(1, 20);
    // The three cuts keep some pages, none, and all but the last. Each round lays out up to page
    // 20 again, which gives the next round a full history to cut.
    for (int32_t n : {7, 0, 19}) {
        SCOPED_TRACE(n);
        if (n == 0)
            f.P().ResetLayout();
        else
            f.P().CutHistory(n);
        EXPECT_EQ(f.P().nPrintedPages(), n);
        f.LayOutFrom(n);
        EXPECT_EQ(f.Driver.Dump(1, 20), before);
        EXPECT_EQ(DateiPrintHistoryTestSerialised(f.P()), f.States[19]);
    }
}

TEST(TDateiPrintHistory, AnEditKeepsThePagesBeforeIt)
{
    TTwentyPages f;
    TTxtFile& text = *f.P().TxtFile();
    // Pages 1 to 4 hold paragraphs 1 to 12, so Reached[3] is where paragraph 13 starts.
    const int32_t inPage5 = f.Reached[3] + 5;  // after "p13 w1", the first paragraph of page 5
    text.Insert(inPage5, inPage5 + 1, " more");
    EXPECT_FALSE(f.P().HistoryAllValid());
    // The results fit an index from 0: index 3 is page 4, the last before the edit, index 4 is the
    // edited page 5, and index 20 lies past the end. ValidHistoryPages gives a count, hence 4.
    EXPECT_TRUE(f.P().HistoryPageValid(3));
    EXPECT_FALSE(f.P().HistoryPageValid(4));
    EXPECT_FALSE(f.P().HistoryPageValid(20));
    EXPECT_EQ(f.P().ValidHistoryPages(), 4);

    // Cutting to the valid pages also settles the edit, so the history counts as valid again
    // before the later pages are laid out.
    f.P().CutHistory(4);
    EXPECT_TRUE(f.P().HistoryAllValid());
    f.LayOutFrom(4);
    EXPECT_EQ(f.Driver.Group.Page, 20);
    for (int32_t k = 1; k <= 4; ++k) {
        ASSERT_TRUE(f.P().GetPageFromHistory(k));
        EXPECT_EQ(DateiPrintHistoryTestSerialised(f.P()), f.States[size_t(k) - 1]) << "page " << k;
    }
    ASSERT_TRUE(f.P().GetPageFromHistory(5));
    // The inserted " more" has five characters, so page 5 ends five positions further on than
    // before.
    EXPECT_EQ(f.P().StBActPos(), f.Reached[4] + 5);
}

TEST(TDateiPrintHistory, PositionToPageFindsThePageOfAPosition)
{
    TTwentyPages f;
    // The search must not leave another page loaded. Page 9 is made current first, and its image
    // is compared again after the last query.
    f.P().GetPageFromHistory(9);
    const QByteArray state = DateiPrintHistoryTestSerialised(f.P());
    EXPECT_EQ(f.P().PositionToPage(1), 1);
    EXPECT_EQ(f.P().PositionToPage(f.Reached[0] - 1), 1);
    // The end of a page is exclusive: the position page 1 reached already belongs to page 2, and
    // the one the last page reached belongs to no page.
    EXPECT_EQ(f.P().PositionToPage(f.Reached[0]), 2);
    EXPECT_EQ(f.P().PositionToPage(f.Reached[19]), -1);
    EXPECT_EQ(f.P().PositionToPage(f.P().TxtFile()->PosLast()), -1);
    std::mt19937 rng(76);
    for (int i = 0; i < 100; ++i) {
        // The range runs up to nine positions past the end of the last page, so the random queries
        // can also meet the -1 answer.
        const int32_t A = int32_t(rng() % uint32_t(f.Reached[19] + 10));
        int32_t want = -1;
        for (size_t k = 0; k < f.Reached.size() && want < 0; ++k)
            if (f.Reached[k] > A)
                want = int32_t(k) + 1;
        EXPECT_EQ(f.P().PositionToPage(A), want) << "position " << A;
    }
    EXPECT_EQ(DateiPrintHistoryTestSerialised(f.P()), state);
}

TEST(TDateiPrintHistory, PageRecordsHoldTheLinesAndTheTagsOfThePage)
{
    struct {
        const char* name;
        uint32_t need;
        bool lines;
        bool pageLines;
    } cases[] = {
        {"lines and page lines", 0x20 | 0x40, true, true},
        {"lines only", 0x10, true, false},
        {"neither", 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest test;
        const QByteArray text = "p1 {Q\\r:t1\\Q} w\r\np2 {Q\\r:t1\\Q} w\r\np3 w\r\np4 {Q\\r:t1\\Q} {Q\\r:t2\\Q}\r\np5 w\r\n";
        TPageDriver driver(OpenText(text));
        TUmbruch& state = *driver.P->Datei()->Umbruch;
        state.SetNeed(c.need);
        driver.FixLinesPerPage(3);
        ASSERT_EQ(driver.LayOutAll(), 2);

        const TUmbruchPage& page1 = state.GetPages(1);
        const TSpBlockInfo* lines = nullptr;
        // After LayOutAll the state is that of page 2. Page 1 has to be loaded before its end
        // position and its lines can be compared with its record.
        driver.P->GetPageFromHistory(1);
        lines = &driver.P->TxtSpBlock[0];
        EXPECT_EQ(page1.CatA, driver.P->StBActPos() - 1);
        EXPECT_EQ(page1.A, page1.CatA);
        EXPECT_EQ(page1.Page, 1);
        EXPECT_EQ(page1.PTyp, driver.P->L0.Abschnitt1.TruePageNrTyp());
        EXPECT_EQ(page1.Done, 0x400 | 0x40 | (c.lines ? 0x20 : 0));
        ASSERT_EQ(page1.Zeilen.size(), c.lines ? 3u : 0u);
        // A record keeps where its line starts: where the line before ended.
        for (size_t i = 0; i < page1.Zeilen.size(); ++i) {
            // Zeilen counts from 0 and the line block from 1, so record i describes block line i +
            // 1 and starts at the A of block line i. The first record starts at 1.
            EXPECT_EQ(page1.Zeilen[i].A, i == 0 ? 1 : lines->Z(int32_t(i)).A);
            EXPECT_EQ(page1.Zeilen[i].nPZeile, int32_t(i) + 1);
            EXPECT_EQ(page1.Zeilen[i].nKZeile, lines->Z(int32_t(i) + 1).nKZ);
        }

        const TUmbruchTag* t1 = state.GetTag("t1");
        const TUmbruchTag* t2 = state.GetTag("t2");
        ASSERT_NE(t1, nullptr);
        ASSERT_NE(t2, nullptr);
        const int32_t noLine = -1;
        // t1 stands in paragraphs 1, 2 and 4. The first two places, both on page 1, fill P1 and
        // P2; the third, on page 2, changes neither. Without page lines asked for, PZ1 and PZ2
        // stay -1.
        EXPECT_EQ(std::vector<int32_t>({t1->P1, t1->PZ1, t1->P2, t1->PZ2}),
                  std::vector<int32_t>({1, c.pageLines ? 1 : noLine, 1, c.pageLines ? 2 : noLine}));
        // Part positions count from 1.
        EXPECT_EQ(t1->A1, int32_t(text.indexOf("{Q")) + 1);
        EXPECT_EQ(t1->A2, int32_t(text.indexOf("{Q", text.indexOf("p2"))) + 1);
        // A new tag asks for page lines from then on.
        EXPECT_EQ(std::vector<int32_t>({t2->P1, t2->PZ1, t2->P2}), std::vector<int32_t>({2, 1, -1}));
    }
}

TEST(TDateiPrintHistory, ACompleteRecordIsNotFilledAgain)
{
    TDocumentTest test;
    TPageDriver driver(OpenText("p1 {Q\\r:t1\\Q} w\r\np2 w\r\np3 w\r\n"));
    TUmbruch& state = *driver.P->Datei()->Umbruch;
    state.SetNeed(0x20 | 0x40);
    driver.LayOutPage();
    // This is a copy, since a reference would follow whatever the second store does to the record.
    const TUmbruchPage first = state.GetPages(1);
    ASSERT_EQ(first.Zeilen.size(), 3u);
    // P2 is -1 before the page is stored again, so another value afterwards would show that the
    // tag had been entered a second time.
    state.GetTag("t1")->P2 = -1;
    driver.P->TxtSpBlock[0].Zeile(1).A += 1;
    driver.P->StoreUmbruchPage();
    const TUmbruchPage& again = state.GetPages(1);
    EXPECT_EQ(again.Zeilen[0].A, first.Zeilen[0].A);
    EXPECT_EQ(state.GetTag("t1")->P2, -1);
    EXPECT_EQ(again.Done, 0x400);
}

// ask and doUpdate are handed from layout to layout by reference. After Yes, doUpdate tells the
// later layouts to update without a question; after No, the cleared ask keeps them silent. One box
// for three layouts is the result.
TEST(TDateiPrintHistory, OutdatedReferencesOfAGroupAreAskedAboutOnce)
{
    struct {
        const char* name;
        int32_t answer;
        bool updated;
    } cases[] = {
        {"Yes updates all", MsgBox::IdYes, true},
        {"No updates none", MsgBox::IdNo, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest test;
        TFakePageGroup group;
        std::vector<std::unique_ptr<TDateiPrint>> layouts;
        for (uint32_t seed = 1; seed <= 3; ++seed) {
            TDatei* D = TEditionFixture(12, seed).Open();
            D->Auf = true;
            D->TextChanged = 1;
            // A value of 0 or more means that an update is due and a negative one that none is.
            // Without this precondition the check at the end could pass with nothing updated.
            ASSERT_GE(D->NeedUpdate(), 0);
            layouts.push_back(std::make_unique<TDateiPrint>(&group, D));
        }
        test.UI().FAnswers.push_back(c.answer);
        bool ask = true, doUpdate = false;
        for (auto& layout : layouts)
            layout->DoAskUpdate(ask, doUpdate);
        EXPECT_EQ(test.UI().FBoxes.size(), 1u);
        EXPECT_EQ(ask, c.updated);
        EXPECT_EQ(doUpdate, c.updated);
        for (auto& layout : layouts)
            EXPECT_EQ(layout->Datei()->NeedUpdate() < 0, c.updated);
    }
}

TEST(TDateiPrintHistory, NoQuestionWhileTheMainWindowWorksInTheBackground)
{
    TDocumentTest test;
    TFakePageGroup group;
    group.Busy = true;
    TDatei* D = TEditionFixture(12).Open();
    D->Auf = true;
    D->TextChanged = 1;
    TDateiPrint layout(&group, D);
    bool ask = true, doUpdate = false;
    layout.DoAskUpdate(ask, doUpdate);
    EXPECT_TRUE(test.UI().FBoxes.empty());
    // ask stays true, so the question is put off and not answered with No.
    EXPECT_TRUE(ask);
    EXPECT_GE(D->NeedUpdate(), 0);
}

TEST(TDateiPrintHistory, TheMadeUpPageMarkReadsTheStoredPages)
{
    TTwentyPages f;
    TDCFile& text = *f.P().Datei()->TxtFile();
    TPageBreakSource& source = TAppContext::Current().Global<TPageBreakSource>();
    EXPECT_EQ(source.For(text), nullptr);
    InstallStoredPageBreaks();
    const TPageBreakRecords* pages = source.For(text);
    ASSERT_NE(pages, nullptr);
    // Twenty pages give 21 records: page i is found at index i, and index 0 comes before the first
    // page. EndPos is one less than the position the page reached, and 21, past the last index,
    // gives an empty number.
    EXPECT_EQ(pages->Count(), 21);
    for (int32_t i = 1; i < pages->Count(); ++i) {
        EXPECT_EQ(pages->EndPos(i) + 1, f.Reached[size_t(i) - 1]);
        EXPECT_EQ(pages->FormattedPageNumber(i), QString::number(i));
    }
    EXPECT_EQ(pages->FormattedPageNumber(21), QString());
    TDocumentTest other;
    EXPECT_EQ(TAppContext::Current().Global<TPageBreakSource>().For(*OpenText("p1\r\n")->TxtFile()), nullptr);
}

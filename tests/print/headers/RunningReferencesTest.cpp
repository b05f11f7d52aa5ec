#include "print/pages/TDateiPrint.h"

#include "DocumentTestSupport.h"
#include "document/TDatei.h"
#include "document/text/maintext/TTxtFile.h"
#include "layout/THeaderRefs.h"
#include "print/pages/PageDriver.h"

#include <gtest/gtest.h>

namespace {

QByteArray Para(const QByteArray& text)
{
    return text + "\r\n";
}

QByteArray Page(const QByteArray& first, const char* name)
{
    QByteArray text = Para(first);
    for (int i = 2; i <= 4; ++i)
        text += Para(name + QByteArray::number(i));
    return text;
}

}  // namespace

// Chapter texts 0..3 at each page's end: the chapter at the top, the one
// the facing even page shows, the first that begins on the page (else the
// top one), the first that begins on the page or the facing page.
TEST(RunningReferences, ChaptersOfThePageAndItsFacingPage)
{
    TDocumentTest test;
    const QByteArray text = Page("{C\\A\\C}a1", "a") + Page("b1", "b") + Para("c1") + Para("{C\\B\\C}c2")
                            + Para("c3") + Para("c4") + Page("{C\\C\\C}d1", "d") + Page("{C\\D\\C}e1", "e");
    TPageDriver d(OpenText(text));
    d.SetPageLines(4);
    struct {
        const char* name;
        const char* k0;
        const char* k1;
        const char* k2;
        const char* k3;
    } want[] = {
        {"page 1: chapter A opens it", "A", "A", "A", "A"},
        {"page 2: no chapter begins, the top one counts", "A", "A", "A", "A"},
        {"page 3: B begins below the top", "A", "A", "B", "A"},
        {"page 4: C opens an even page", "C", "C", "C", "C"},
        {"page 5: an odd page keeps the even page's", "D", "C", "D", "C"},
    };
    int32_t leftPageTop = 0;
    for (const auto& w : want) {
        SCOPED_TRACE(w.name);
        d.LayOutPage();
        const THeaderRefs& h = d.P->HeaderRefs();
        EXPECT_EQ(h.GetKapitelSeite1(0), w.k0);
        EXPECT_EQ(h.GetKapitelSeite1(1), w.k1);
        EXPECT_EQ(h.GetKapitelSeite1(2), w.k2);
        EXPECT_EQ(h.GetKapitelSeite1(3), w.k3);
        QByteArray chapterOnPage;  // what a "chapter on page" field shows
        d.P->HeaderRefs().GetHeaderChapter("6T3", d.P->Datei(), chapterOnPage);
        EXPECT_EQ(chapterOnPage, w.k2);
        EXPECT_EQ(h.FAPage, d.P->StAActPos());
        if (d.P->L0.nPageNr1 % 2 == 0)
            leftPageTop = h.FAPage;
        EXPECT_EQ(h.FALeftPage, leftPageTop);
        EXPECT_GT(h.FAPageEnd, h.FAPage);
        EXPECT_LT(h.FAPageEnd, d.P->StBActPos());
    }
}

// The chapter line at the top of the page shows only where the chapter's
// references cite lines.
TEST(RunningReferences, ChapterLineOnlyForStylesWithLines)
{
    TDocumentTest test;
    TPageDriver d(OpenText(Paragraphs(3)));
    d.LayOutPage();
    TDateiPrint& p = *d.P;
    p.FTxtStA.nKZeile = 7;
    struct {
        int32_t style;
        const char* want;
    } cases[] = {{0, "7"}, {1, ""}, {2, "7"}, {4, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        p.FTxtStA.Chapter.ChapterAndLine = c.style;
        p.FTxtStA.Chapter.NrTyp = 1;  // decimal
        p.CompleteHeaderRefs();
        EXPECT_EQ(p.HeaderRefs().FKapitelZeile1, c.want);
    }
}

// Cutting the page history drops the stored references found after the
// cut, so that they are looked up again.
TEST(RunningReferences, HistoryCutDropsStoredReferences)
{
    TDocumentTest test;
    TPageDriver d(OpenText(Paragraphs(12)));
    d.SetPageLines(4);
    d.LayOutAll();
    ASSERT_GE(d.P->nPrintedPages(), 3);
    THeaderRefs& h = d.P->HeaderRefs();
    THeaderRefs::TStoreRef found;
    found.APos = 100;
    found.ARes = d.P->TxtFile()->PosLast() - 10;
    found.Ref = "IName";
    found.Res = "text";
    h.StoreRef.push_back(found);
    d.P->CutHistory(1);
    ASSERT_FALSE(h.StoreRef.empty());
    EXPECT_EQ(h.StoreRef.back().APos, -1);
    EXPECT_TRUE(h.StoreRef.back().Res.isEmpty());
}

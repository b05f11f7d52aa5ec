// After an edit the pages are made again from the first one the edit
// reached, until a page ends in the state its stored page ended in; the
// stored pages after it are then taken back. Whatever is taken back, the
// pages must be those of a layout of the edited text in one go.
#include "MakeupEdition.h"
#include "MakeupHarness.h"

#include "document/TDatei.h"
#include "document/TUmbruch.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "print/pages/TDateiPrint.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr int32_t RejoinPageLines = 10;

// Two chapters, each its own section, with apparatus entries and notes:
// about thirty pages at ten lines a page.
TMakeupEdition RejoinEdition()
{
    return TMakeupEdition(7, 60, 90, 12, 60);
}

// Everything a page is made of, read back through the group: the page as
// laid out, the state stored at its end, each part's page text on it and
// the document's page-break record.
QString RejoinPageDump(TMakeupGroup& Group, int32_t Page)
{
    if (!Group.Outs().GetPage(Page, false))
        return QStringLiteral("no page %1").arg(Page);
    TDateiPrint& P = Group.P(1);
    QString dump = Group.DumpPage();
    for (const auto* parts : {&P.TlApp, &P.TlNot})
        for (const auto& part : *parts) {
            const TAppNotL& S = part->L0[0];
            if (S.StB.ActPos > S.StA.ActPos)
                dump += "\npage text " + QString::fromUtf8(part->Fl->GetAnsiString(S.StA.ActPos, S.StB.ActPos - 1));
        }
    const TUmbruchPage& breaks = P.Datei()->Umbruch->GetPages(Page);
    dump += QString("\nbreak A%1 CatA%2 page %3 done %4 lines").arg(breaks.A).arg(breaks.CatA).arg(breaks.Page).arg(breaks.Done);
    for (const TUmbruchZeile& line : breaks.Zeilen)
        dump += QString(" %1/%2/%3").arg(line.A).arg(line.nKZeile).arg(line.nPZeile);
    return dump;
}

// Every page, once the layout is complete: each then read back from the
// history, with the page texts whole.
QStringList RejoinAllPages(TMakeupGroup& Group)
{
    EXPECT_FALSE(Group.Outs().GetPage(100000, false));
    QStringList pages;
    for (int32_t p = 1; p <= 200; ++p) {
        if (!Group.Outs().GetPage(p, false))
            break;
        pages << RejoinPageDump(Group, p);
    }
    return pages;
}

// The main-text position after the first space of the first line that
// page Page lays out.
int32_t RejoinPlaceOnPage(TMakeupGroup& Group, int32_t Page)
{
    EXPECT_TRUE(Group.Outs().GetPage(Page, false));
    const int32_t from = Group.P(1).StAActPos();
    TTxtFile& text = *Group.P(1).Datei()->Format->TxtFile;
    return int32_t(text.GetAnsiString(from, from + 200).indexOf(' ')) + from;
}

using TRejoinEdit = std::function<void(TDatei& D, int32_t At)>;

void InsertWord(TDatei& D, int32_t At)
{
    D.Format->TxtFile->Insert(At, At + 1, " nova");
}

// The word after At made three letters longer, and one letter shorter:
// the words keep their numbers.
constexpr int32_t RejoinLonger = 3;

void LengthenWord(TDatei& D, int32_t At)
{
    D.Format->TxtFile->Insert(At + 1, At + 2, "que");
}

void ShortenWord(TDatei& D, int32_t At)
{
    D.Format->TxtFile->Insert(At + 1, At + 3, "");
}

// Enough words for more than a page: every later page break moves.
void InsertPassage(TDatei& D, int32_t At)
{
    QByteArray words;
    for (int32_t i = 0; i < 120; ++i)
        words += " addita" + QByteArray::number(i);
    D.Format->TxtFile->Insert(At, At + 1, words.constData());
}

// A reading of the first entry made longer: a part changed, which the
// stored pages cannot follow.
void LengthenFirstEntry(TDatei& D, int32_t)
{
    TAppNotFile* apparatus = nullptr;
    for (uint16_t i = 1; D.Format->Anmerkung(i, apparatus); ++i)
        if (apparatus->IDStr().startsWith(u'A'))
            break;
    ASSERT_NE(apparatus, nullptr);
    const int32_t at = apparatus->Search(1, "} ") + 1;
    apparatus->Insert(at, at + 1, " longior");
}

}  // namespace

TEST(TPrintOutsRejoin, AnEditMakesOnlyThePagesThatChangeAndThePagesEqualALayoutInOneGo)
{
    const struct {
        const char* name;
        int32_t page;  // the edit lies on it
        TRejoinEdit edit;
        bool rejoins;
    } cases[] = {
        {"a word lengthened on a middle page", 12, LengthenWord, true},
        {"a word shortened on a middle page", 12, ShortenWord, true},
        {"a word lengthened on the first page", 1, LengthenWord, true},
        {"a word lengthened in the second chapter", 40, LengthenWord, true},
        {"a word inserted: the entries after it count their words anew", 12, InsertWord, false},
        {"a passage moves every later break", 12, InsertPassage, false},
        {"an apparatus entry changed", 12, LengthenFirstEntry, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest test;
        TStatusShell& status = UseStatusShell();
        TMakeupGroup group(RejoinEdition().Open(), RejoinPageLines);
        const int32_t pagesBefore = group.LayOutAll();
        ASSERT_GE(pagesBefore, 28);
        ASSERT_LT(c.page, pagesBefore);
        const int32_t at = RejoinPlaceOnPage(group, c.page);
        c.edit(*group.P(1).Datei(), at);
        const int32_t valid = group.Outs().ValidHistory();
        const int32_t madeBefore = status.PagesCalculated();

        const QStringList pages = RejoinAllPages(group);
        const int32_t made = status.PagesCalculated() - madeBefore;

        TMakeupGroup fresh(RejoinEdition().Open(), RejoinPageLines);
        c.edit(*fresh.P(1).Datei(), at);
        const QStringList wanted = RejoinAllPages(fresh);
        ASSERT_EQ(pages.size(), wanted.size());
        for (qsizetype p = 0; p < pages.size(); ++p)
            EXPECT_EQ(pages[p], wanted[p]) << "page " << p + 1;

        if (c.rejoins) {
            EXPECT_GE(made, 1);
            EXPECT_LE(made, 3) << "the page of the edit, and the page after it that ends as before";
        } else {
            EXPECT_EQ(made, int32_t(pages.size()) - valid) << "every page after the last valid one";
        }
    }
}

// Pages taken back keep their positions on the text as edited: a page
// found by its position after the edit is the page that holds it.
TEST(TPrintOutsRejoin, PositionsOnPagesTakenBackFollowTheEdit)
{
    TDocumentTest test;
    UseStatusShell();
    TMakeupGroup group(RejoinEdition().Open(), RejoinPageLines);
    const int32_t pages = group.LayOutAll();
    const int32_t at = RejoinPlaceOnPage(group, 5);
    ASSERT_TRUE(group.Outs().GetPage(20, false));
    const int32_t onPage20 = group.P(1).StAActPos() + 3;

    LengthenWord(*group.P(1).Datei(), at);
    ASSERT_FALSE(group.Outs().GetPage(pages + 1, false));
    EXPECT_EQ(group.Outs().nPrintedPages(), pages);
    EXPECT_EQ(group.Outs().PositionToPage(onPage20 + RejoinLonger, false), 20);
    ASSERT_TRUE(group.Outs().GetPage(20, false));
    EXPECT_EQ(group.P(1).StAActPos(), onPage20 - 3 + RejoinLonger);
}

// Every edit since a record was written is carried, also when a second
// edit comes before the pages are made again.
TEST(TPrintOutsRejoin, TwoEditsBeforeThePagesAreMadeAgain)
{
    TDocumentTest test;
    TStatusShell& status = UseStatusShell();
    TMakeupGroup group(RejoinEdition().Open(), RejoinPageLines);
    group.LayOutAll();
    const int32_t first = RejoinPlaceOnPage(group, 10);
    const int32_t second = RejoinPlaceOnPage(group, 9);
    LengthenWord(*group.P(1).Datei(), first);
    ASSERT_TRUE(group.Outs().GetPage(group.Outs().ValidHistory(), false));  // cut back, nothing made yet
    ShortenWord(*group.P(1).Datei(), second);
    const int32_t madeBefore = status.PagesCalculated();
    const QStringList pages = RejoinAllPages(group);
    EXPECT_LE(status.PagesCalculated() - madeBefore, 4);

    TMakeupGroup fresh(RejoinEdition().Open(), RejoinPageLines);
    LengthenWord(*fresh.P(1).Datei(), first);
    ShortenWord(*fresh.P(1).Datei(), second);
    EXPECT_EQ(pages, RejoinAllPages(fresh));
}

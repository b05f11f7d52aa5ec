// After an edit the pages are made again from the first one the edit
// reached until a page ends in the state its stored page ended in; the
// stored pages after it are then taken back. Whatever is taken back, the
// pages must be those of a layout of the edited text in one go: every page
// is compared whole (main-text range, lines, apparatus and notes with
// their references, the page-break record).
#include "MakeupEdition.h"
#include "MakeupHarness.h"
#include "support/TestSupport.h"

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
// about seventy pages at ten lines a page.
TMakeupEdition RejoinEdition()
{
    return TMakeupEdition(7, 60, 90, 12, 60);
}

// Everything a page is made of, read back through the group: the page as
// laid out, each part's page text on it and the page-break record.
QString RejoinPageDump(TMakeupGroup& Group, int32_t Page)
{
    if (!Group.Outs().GetPage(Page, false))
        return QStringLiteral("no page %1").arg(Page);
    TDateiPrint& P = Group.P(1);
    QString dump = Group.DumpPage();
    for (const TTeil* part : P.AllParts()) {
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

// Every page, once the layout is complete, each then read back from the
// history.
QStringList RejoinAllPages(TMakeupGroup& Group)
{
    EXPECT_FALSE(Group.Outs().GetPage(100000, false));
    QStringList pages;
    for (int32_t p = 1; p <= 300; ++p) {
        if (!Group.Outs().GetPage(p, false))
            break;
        pages << RejoinPageDump(Group, p);
    }
    return pages;
}

// The first line where two dumps of a page part, or "" when equal.
std::string RejoinFirstDifference(const QString& Got, const QString& Wanted)
{
    const QStringList got = Got.split('\n');
    const QStringList wanted = Wanted.split('\n');
    for (qsizetype i = 0; i < std::max(got.size(), wanted.size()); ++i) {
        const QString a = i < got.size() ? got[i] : QString("(none)");
        const QString b = i < wanted.size() ? wanted[i] : QString("(none)");
        if (a != b)
            return ("got:    " + a + "\nwanted: " + b).toStdString();
    }
    return std::string();
}

void ExpectSamePages(const QStringList& Pages, const QStringList& Wanted)
{
    EXPECT_EQ(Pages.size(), Wanted.size());
    for (qsizetype p = 0; p < std::min(Pages.size(), Wanted.size()); ++p)
        EXPECT_EQ(RejoinFirstDifference(Pages[p], Wanted[p]), "") << "page " << p + 1;
}

// The main-text position of the first space in the last line of a
// paragraph, on page Page or soon after, that has room for a few more
// letters and holds three words at least: an edit there leaves every line
// break as it was.
int32_t RejoinPlaceOnPage(TMakeupGroup& Group, int32_t Page)
{
    constexpr int32_t Room = 12;
    TTxtFile& text = *Group.P(1).Datei()->Format->TxtFile;
    for (size_t p = size_t(Page - 1); p < Group.Records.size() && p < size_t(Page + 10); ++p) {
        int32_t start = Group.Records[p].StA;
        for (const TMakeupGroup::TLineOnPage& line : Group.Records[p].Lines) {
            const QByteArray words = text.GetAnsiString(start, line.End - 1);
            const qsizetype letters = words.size() - words.count(' ');
            if (words.endsWith("\r\n") && letters <= TMakeupGroup::LineWidth - Room && words.count(' ') >= 3
                && !words.contains('{'))
                return start + int32_t(words.indexOf(' ', 1));
            start = line.End;
        }
    }
    ADD_FAILURE() << "no line with room from page " << Page;
    return 1;
}

// The page that held A when the edition was laid out first.
int32_t RejoinPageOf(TMakeupGroup& Group, int32_t A)
{
    for (const TMakeupGroup::TPageRecord& record : Group.Records)
        if (A >= record.StA && A < record.StB)
            return record.Page;
    return 0;
}

using TRejoinEdit = std::function<void(TDatei& D, int32_t At)>;

void InsertWord(TDatei& D, int32_t At)
{
    D.Format->TxtFile->Insert(At, At + 1, " nova");
}

// The word after At deleted with the space before it.
void DeleteWord(TDatei& D, int32_t At)
{
    TTxtFile& text = *D.Format->TxtFile;
    const int32_t end = int32_t(text.GetAnsiString(At + 1, At + 60).indexOf(' ')) + At + 1;
    text.Insert(At - 1, end, "");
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

TAppNotFile* RejoinApparatus(TDatei& D)
{
    TAppNotFile* apparatus = nullptr;
    for (uint16_t i = 1; D.Format->Anmerkung(i, apparatus); ++i)
        if (apparatus->IDStr().startsWith(u'A'))
            return apparatus;
    return nullptr;
}

// A reading of the first entry made longer: a part changed, which the
// stored pages cannot follow.
void LengthenFirstEntry(TDatei& D, int32_t)
{
    TAppNotFile* apparatus = RejoinApparatus(D);
    ASSERT_NE(apparatus, nullptr);
    const int32_t at = apparatus->Search(1, "} ") + 1;
    apparatus->Insert(at, at + 1, " longior");
}

// A new entry on the word after At: a part changed.
void AddEntry(TDatei& D, int32_t At)
{
    TAppNotFile* apparatus = RejoinApparatus(D);
    ASSERT_NE(apparatus, nullptr);
    const int32_t W = D.Format->TxtFile->Pos2Wort(At + 1);
    const int32_t text = apparatus->NewReference(1, W, W, false, 0);
    ASSERT_GT(text, 0);
    apparatus->Insert(text - 1, text, " lectio addita");
}

struct TRejoinCase {
    const char* name;
    int32_t page;  // the edit lies on it or soon after
    TRejoinEdit edit;
};

// Lays the edition out, edits it on the case's page and lays it out again;
// the pages made again. The pages are compared with the edited edition
// laid out in one go.
int32_t RejoinEditAndCompare(const TRejoinCase& c)
{
    TDocumentTest test;
    TStatusShell& status = UseStatusShell();
    TMakeupGroup group(RejoinEdition().Open(), RejoinPageLines);
    const int32_t pagesBefore = group.LayOutAll();
    EXPECT_GE(pagesBefore, 28);
    EXPECT_LT(c.page, pagesBefore);
    const int32_t at = RejoinPlaceOnPage(group, c.page);
    c.edit(*group.P(1).Datei(), at);
    const int32_t madeBefore = status.PagesCalculated();
    const QStringList pages = RejoinAllPages(group);
    const int32_t made = status.PagesCalculated() - madeBefore;

    // Made before the edit, as the layout it is compared with: a layout
    // made after it would first apply the pending word changes to the
    // entries.
    TMakeupGroup fresh(RejoinEdition().Open(), RejoinPageLines);
    c.edit(*fresh.P(1).Datei(), at);
    ExpectSamePages(pages, RejoinAllPages(fresh));
    return made;
}

}  // namespace

// Edits that keep every line break and every word number: the page of the
// edit is made again and meets its stored page; the rest is taken back.
// The shortened word once gave one page more than a layout in one go.
TEST(TPrintOutsRejoin, AnEditMakesOnlyThePagesThatChangeAndThePagesEqualALayoutInOneGo)
{
    const TRejoinCase cases[] = {
        {"a word lengthened on a middle page", 12, LengthenWord},
        {"a word shortened on a middle page", 12, ShortenWord},
        {"a word lengthened in the second chapter", 40, LengthenWord},
        {"a word lengthened on the first page", 1, LengthenWord},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t made = RejoinEditAndCompare(c);
        EXPECT_GE(made, 1);
        EXPECT_LE(made, 2) << "the page of the edit, and the page after it that ends as before";
    }
}

// Where the stored pages cannot follow, every page after the edit is made
// again, and the pages still equal a layout in one go. A word added or
// removed renumbers the words after it while the entries keep the numbers
// they were written with, so each later entry meets another word than on
// the stored pages; a changed or added entry changes a part.
TEST(TPrintOutsRejoin, WhereTheStoredStateDiffersThePagesAreMadeAgain)
{
    const TRejoinCase cases[] = {
        {"a passage moves every later break", 12, InsertPassage},
        {"a word inserted", 12, InsertWord},
        {"a word deleted", 12, DeleteWord},
        {"an apparatus entry changed", 12, LengthenFirstEntry},
        {"an apparatus entry added", 12, AddEntry},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_GT(RejoinEditAndCompare(c), 20);
    }
}

// A second edit before the pages are made again: the pages set aside by
// the first stay behind those the second sets aside, and both edits are
// carried. No stored page from before the first edit is taken back ahead
// of it: the pages from the second edit to the first are made again.
TEST(TPrintOutsRejoin, TwoEditsBeforeThePagesAreMadeAgain)
{
    TDocumentTest test;
    TStatusShell& status = UseStatusShell();
    TMakeupGroup group(RejoinEdition().Open(), RejoinPageLines);
    group.LayOutAll();
    const int32_t first = RejoinPlaceOnPage(group, 20);
    const int32_t second = RejoinPlaceOnPage(group, 9);
    ASSERT_LT(second, first);
    LengthenWord(*group.P(1).Datei(), first);
    ASSERT_TRUE(group.Outs().GetPage(group.Outs().ValidHistory(), false));  // cut back, nothing made yet
    ShortenWord(*group.P(1).Datei(), second);
    const int32_t madeBefore = status.PagesCalculated();
    const QStringList pages = RejoinAllPages(group);
    EXPECT_LE(status.PagesCalculated() - madeBefore, RejoinPageOf(group, first) - RejoinPageOf(group, second) + 2);

    TMakeupGroup fresh(RejoinEdition().Open(), RejoinPageLines);
    LengthenWord(*fresh.P(1).Datei(), first);
    ShortenWord(*fresh.P(1).Datei(), second);
    ExpectSamePages(pages, RejoinAllPages(fresh));
}

// A page found by its position after the edit is the page that holds it,
// also among the pages taken back.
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

// An edit on a page after the ones made again reaches stored pages that
// are set aside: they are not taken back, and the pages equal a layout in
// one go.
TEST(TPrintOutsRejoin, AnEditAmongThePagesSetAsideKeepsThemOut)
{
    TDocumentTest test;
    TStatusShell& status = UseStatusShell();
    TMakeupGroup group(RejoinEdition().Open(), RejoinPageLines);
    group.LayOutAll();
    const int32_t first = RejoinPlaceOnPage(group, 10);
    const int32_t later = RejoinPlaceOnPage(group, 30);
    LengthenWord(*group.P(1).Datei(), first);
    ASSERT_TRUE(group.Outs().GetPage(group.Outs().ValidHistory(), false));
    InsertPassage(*group.P(1).Datei(), later + RejoinLonger);
    const int32_t madeBefore = status.PagesCalculated();
    const QStringList pages = RejoinAllPages(group);
    EXPECT_GT(status.PagesCalculated() - madeBefore, 20);

    TMakeupGroup fresh(RejoinEdition().Open(), RejoinPageLines);
    LengthenWord(*fresh.P(1).Datei(), first);
    InsertPassage(*fresh.P(1).Datei(), later + RejoinLonger);
    ExpectSamePages(pages, RejoinAllPages(fresh));
}

// Regression: the state a cut history goes on from holds positions ahead of
// its page (the end of the section), and they stayed where the text stood
// before the edit, so the section could end early by the edit's length. The
// state now follows the edit, as in a layout made of the edited text.
TEST(TPrintOutsRejoin, TheStateRestoredAfterAnEditKeepsItsSectionEndOnTheText)
{
    TDocumentTest test;
    UseStatusShell();
    TMakeupGroup group(RejoinEdition().Open(), RejoinPageLines);
    group.LayOutAll();
    const int32_t at = RejoinPlaceOnPage(group, 12);
    InsertPassage(*group.P(1).Datei(), at);
    ASSERT_TRUE(group.Outs().GetPage(RejoinPageOf(group, at) + 1, false));

    TDatei* edited = RejoinEdition().Open();
    InsertPassage(*edited, at);
    TMakeupGroup fresh(edited, RejoinPageLines);
    ASSERT_TRUE(fresh.Outs().GetPage(RejoinPageOf(group, at) + 1, false));
    EXPECT_EQ(group.P(1).L0.PosAbschnitt, fresh.P(1).L0.PosAbschnitt);
    EXPECT_EQ(group.P(1).L0.NextSync, fresh.P(1).L0.NextSync);
}

// Stored pages taken back are read as they were stored and carried as they
// are read: a late page read first, right after the take-back, and every
// page after a second edit among them took them back once more, owing both
// carries, equal a layout of the edited text in one go.
TEST(TPrintOutsRejoin, PagesTakenBackTwiceReadAsALayoutInOneGo)
{
    TDocumentTest test;
    TStatusShell& status = UseStatusShell();
    TMakeupGroup group(RejoinEdition().Open(), RejoinPageLines);
    const int32_t pages = group.LayOutAll();
    const int32_t first = RejoinPlaceOnPage(group, 10);
    const int32_t second = RejoinPlaceOnPage(group, 30) + RejoinLonger;  // after the first edit
    const int32_t late = pages - 2;
    const int32_t middle = 45;
    ASSERT_LT(middle, late);

    LengthenWord(*group.P(1).Datei(), first);
    int32_t madeBefore = status.PagesCalculated();
    ASSERT_FALSE(group.Outs().GetPage(pages + 1, false));
    EXPECT_LE(status.PagesCalculated() - madeBefore, 2);
    const QString lateAfterFirst = RejoinPageDump(group, late);
    const QString middleAfterFirst = RejoinPageDump(group, middle);

    ShortenWord(*group.P(1).Datei(), second);
    madeBefore = status.PagesCalculated();
    const QStringList pagesAfterSecond = RejoinAllPages(group);
    EXPECT_LE(status.PagesCalculated() - madeBefore, 2);

    TMakeupGroup once(RejoinEdition().Open(), RejoinPageLines);
    LengthenWord(*once.P(1).Datei(), first);
    ASSERT_FALSE(once.Outs().GetPage(pages + 1, false));
    EXPECT_EQ(RejoinFirstDifference(lateAfterFirst, RejoinPageDump(once, late)), "");
    EXPECT_EQ(RejoinFirstDifference(middleAfterFirst, RejoinPageDump(once, middle)), "");

    TMakeupGroup twice(RejoinEdition().Open(), RejoinPageLines);
    LengthenWord(*twice.P(1).Datei(), first);
    ShortenWord(*twice.P(1).Datei(), second);
    ExpectSamePages(pagesAfterSecond, RejoinAllPages(twice));
}

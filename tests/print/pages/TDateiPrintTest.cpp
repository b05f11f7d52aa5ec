/*
 * Drives a page layout over small documents built from paragraphs and section tags, and checks
 * where pages end, how they are numbered and where they stand on the paper. TPageDriver runs whole
 * pages through LayOutPage or LayOutAll; where a test needs the state in the middle of a page, it
 * calls BeginPage, BeginPageParts and Line itself, in that order. Other tests set fields of the
 * layout directly and ask a single query. The driver also records the page numbers and the order
 * of the part and header steps.
 */
#include "print/pages/TDateiPrint.h"

#include "DocumentTestSupport.h"
#include "PageDriver.h"
#include "core/numbers/NumberFormatting.h"
#include "core/numbers/Units.h"
#include "core/sections/TAbschnitt.h"
#include "document/TDatei.h"
#include "document/TUmbruch.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TLineLayout.h"
#include "core/markup/TTextStatus.h"
#include "platform/TDeviceMapping.h"
#include "print/PrintTestSupport.h"
#include "print/TCatFile.h"
#include "print/TPrintDevice.h"
#include "print/pagestate/TTeil.h"
#include "print/pagestate/TPageHistory.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFileInfo>

namespace {

// The defaults leave the number, step and number type unset, so a test names just the properties
// it is about.
TAbschnitt Section(char Weiter, int32_t PageNr = int32_t(0x80000001), int8_t Step = -1, int8_t Typ = -1)
{
    TAbschnitt s;
    s.Weiter = Weiter;
    s.PageNr = PageNr;
    s.PageNrStep = Step;
    s.PageNrTyp = Typ;
    return s;
}

// n paragraphs closed by a tag of S.
QByteArray SectionOf(int32_t n, const TAbschnitt& S, int32_t First = 1)
{
    QByteArray text = Paragraphs(n, 3, First);
    // The tag goes in before the two characters of the last line end, so it belongs to the last
    // paragraph of its section and not to the first of the next one.
    text.insert(text.size() - 2, SectionTag(S));
    return text;
}

QByteArray DateiPrintTestSerialised(const TDateiPrint& P)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    P.WriteRecord(buffer);
    return buffer.data();
}

std::vector<QString> Strings(std::initializer_list<const char*> list)
{
    std::vector<QString> out;
    for (const char* s : list)
        out.push_back(QString::fromUtf8(s));
    return out;
}

// Every line is one fixed height high.
class TFixedLineLayout : public TLineLayout {
public:
    static constexpr int32_t Height = 40000;  // fine units
    TLineHeight NextLine(TDCFile& F, TTextStatus& S) override
    {
        // One call moves to the end of the text, so a text of whatever length counts as a single
        // line of the fixed height.
        S.ActPos = F.PosLast() - 1;
        return {Height, 0};
    }
};

class TFakePrintDevice : public TPrintDevice {
public:
    TDeviceContext* PrinterCreateNewPage() override { return nullptr; }
    TDeviceContext* PrinterNewPage() override { return nullptr; }
    void PrintEmptyPage() override {}
    // The two offsets differ, so that a mix-up of x and y would show in the viewport origin.
    QPoint PhysicalOffset() const override { return QPoint(30, 40); }
};

}  // namespace

TEST(TDateiPrint, PageNumbersFollowTheSections)
{
    const int32_t unset = int32_t(0x80000001);
    // A negative number counts from the page before: -1 goes on with the next number, -2 skips one
    // and -105 skips five. A first page with -105 is thus 6, and after a page 1 it is 7. 'O' and
    // 'E' skip a number just when the next one has the wrong parity: after page 3 an odd page is
    // 5, after page 4 it is also 5, while an even one is 6.
    struct {
        const char* name;
        QByteArray text;
        std::vector<QString> want;
    } cases[] = {
        {"start skipping 5", SectionOf(4, Section('P', -105)), Strings({"6", "7"})},
        {"start skipping one", SectionOf(2, Section('P', -2)), Strings({"2"})},
        {"start continuing", SectionOf(2, Section('P', -1)), Strings({"1"})},
        {"start with 7", SectionOf(4, Section('P', 7)), Strings({"7", "8"})},
        {"later section skipping 5", SectionOf(2, Section('P')) + SectionOf(2, Section('P', -105), 3),
         Strings({"1", "7"})},
        {"odd page after page 3", SectionOf(6, Section('P')) + SectionOf(2, Section('O', unset), 7),
         Strings({"1", "2", "3", "5"})},
        {"odd page after page 4", SectionOf(8, Section('P')) + SectionOf(2, Section('O', unset), 9),
         Strings({"1", "2", "3", "4", "5"})},
        {"even page after page 4", SectionOf(8, Section('P')) + SectionOf(2, Section('E', unset), 9),
         Strings({"1", "2", "3", "4", "6"})},
        {"from 1 in steps of 2", SectionOf(6, Section('P', 1, 2)), Strings({"1", "3", "5"})},
        {"roman lower case", SectionOf(8, Section('P', 1, 1, NumberStyle::RomanLower)),
         Strings({"i", "ii", "iii", "iv"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest test;
        TPageDriver driver(OpenText(c.text));
        // At two lines a page, each pair of paragraphs gives one expected number.
        driver.FixLinesPerPage(2);
        driver.LayOutAll();
        EXPECT_EQ(driver.Numbers, c.want);
    }
}

TEST(TDateiPrint, SectionChangesEndPagesAsTheSectionStartAsks)
{
    TDocumentTest test;
    {
        SCOPED_TRACE("a new-page section ends the page after the line that changes the section");
        TPageDriver driver(OpenText(SectionOf(3, Section('P')) + SectionOf(2, Section('P'), 4)));
        EXPECT_EQ(driver.LayOutAll(), 2);
        // The tag in paragraph 3 closes the first section, so page 1 takes three lines and the two
        // lines counted here are paragraphs 4 and 5.
        EXPECT_EQ(driver.P->TxtSpBlock[0].nZ(), 2);
        EXPECT_EQ(driver.P->nAbschnitt, 2);
        EXPECT_EQ(driver.Steps.Calls.front(), "reset A1");
    }
    {
        SCOPED_TRACE("a tag in the last paragraph starts no page");
        TPageDriver driver(OpenText(SectionOf(2, Section('C')) + SectionOf(2, Section('P', 7), 3)));
        EXPECT_EQ(driver.LayOutAll(), 2);
        // The last tag has no text after it. The section that follows it is of kind 'L', which
        // asks for no new page, so the count stays at two although the second section itself
        // starts with 'P'.
        EXPECT_EQ(driver.P->L0.Abschnitt.Weiter, 'L');
        EXPECT_EQ(driver.Numbers, Strings({"1", "7"}));
        EXPECT_FALSE(driver.P->HasNextPage);
    }
    // AbschnittsWechsel is 1 where the text can simply run on in its column, and 2 where the
    // number of columns changes or the section starts with 'L'. In these cases the page still has
    // room to go on.
    struct {
        const char* name;
        char Weiter;
        int32_t columnsNext;
        uint8_t want;
    } changes[] = {
        {"same column, same columns", 'C', 1, 1},
        {"same column, other columns", 'C', 2, 2},
        {"same page", 'L', 1, 2},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        TAbschnitt first = Section('P');
        first.nSpalten = 1;
        TAbschnitt next = Section(c.Weiter);
        next.nSpalten = c.columnsNext;
        TPageDriver driver(OpenText(SectionOf(2, first) + SectionOf(2, next, 3) + SectionOf(2, Section('P'), 5)));
        // The page is begun by hand because LayOutPage would run to the page's end and hide the
        // state between two lines. The first line holds no tag; the second ends the first section
        // and reports the change.
        driver.P->BeginPage();
        driver.P->BeginPageParts();
        driver.Line();
        EXPECT_EQ(driver.P->AbschnittsWechsel, 0);
        driver.Line();
        EXPECT_EQ(driver.P->AbschnittsWechsel, c.want);
        EXPECT_TRUE(driver.P->CanContinueOnPage());
    }
}

TEST(TDateiPrint, CanContinueOnPageStopsWhereThePageMustEnd)
{
    // Each case changes a freshly begun page by just the fields it needs. The six paragraphs leave
    // enough text ahead that its end is not what stops the page in the other cases.
    struct {
        const char* name;
        std::function<void(TDateiPrint&)> set;
        bool want;
    } cases[] = {
        {"a fresh page", [](TDateiPrint&) {}, true},
        {"page finished", [](TDateiPrint& p) { p.SeiteFertig = true; }, false},
        {"text exhausted", [](TDateiPrint& p) { p.L0.StB.ActPos = p.TxtFile()->PosLast() - 5; }, false},
        {"page break after the paragraph",
         [](TDateiPrint& p) {
             // A page break belongs to the paragraph as a whole and takes effect once the line
             // that ends it is laid out. With Absatz false the same break leaves the page open.
             p.L0.StB.Absatz = true;
             p.Abst.A[0].Seitenumbruch = 1;
         },
         false},
        {"page break inside the paragraph",
         [](TDateiPrint& p) {
             p.L0.StB.Absatz = false;
             p.Abst.A[0].Seitenumbruch = 1;
         },
         true},
        {"second column break of two columns",
         [](TDateiPrint& p) {
             // Column breaks end the page when their count reaches the number of columns: the
             // second of two does, while the first just moves on to column 2.
             p.L0.StB.Absatz = true;
             p.L0.Abschnitt.nSpalten = 2;
             p.nSpaltenWechsel = 2;
         },
         false},
        {"first column break of two columns",
         [](TDateiPrint& p) {
             p.L0.StB.Absatz = true;
             p.L0.Abschnitt.nSpalten = 2;
             p.nSpaltenWechsel = 1;
         },
         true},
        {"section change to an odd page",
         [](TDateiPrint& p) {
             // A change to an odd or even page can't be met on the page in hand, so it ends the
             // page even though its kind is not 'P'. With 'L' the same AbschnittsWechsel of 2 lets
             // the page continue.
             p.AbschnittsWechsel = 2;
             p.L0.Abschnitt.Weiter = 'O';
         },
         false},
        {"section change to an even page",
         [](TDateiPrint& p) {
             p.AbschnittsWechsel = 2;
             p.L0.Abschnitt.Weiter = 'E';
         },
         false},
        {"section change on the same page",
         [](TDateiPrint& p) {
             p.AbschnittsWechsel = 2;
             p.L0.Abschnitt.Weiter = 'L';
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest test;
        TPageDriver driver(OpenText(SectionOf(6, Section('P'))));
        // LayOutPage would advance the page number; since the steps are called one by one, the
        // test does it.
        ++driver.Group.Page;
        driver.P->BeginPage();
        driver.P->BeginPageParts();
        c.set(*driver.P);
        EXPECT_EQ(driver.P->CanContinueOnPage(), c.want);
    }
}

TEST(TDateiPrint, ConsolidatedCountsFixTheLinesOfEachPage)
{
    TDocumentTest test;
    TPageDriver driver(OpenText(SectionOf(10, Section('P'))));
    driver.FixLinesPerPage(3, 3);
    EXPECT_EQ(driver.LayOutAll(), 4);  // 3 + 3 + 3 by the counts, then the rest
    // A laid-out line puts two slashes into the dump, so ten lines give twenty. The division by 2
    // for the single pages below rests on the same rule.
    EXPECT_EQ(driver.Dump(1, 4).count("/"), 2 * 10);
    std::vector<int32_t> lines;
    for (const QString& page : driver.PageDumps)
        lines.push_back(int32_t(page.count("/") / 2));
    EXPECT_EQ(lines, (std::vector<int32_t>{3, 3, 3, 1}));
    // Page 4 had no count to follow. Closing it adds its own, 1 for the tenth paragraph.
    EXPECT_EQ(driver.P->Datei()->ConsolidatedNZeile, (std::vector<int32_t>{3, 3, 3, 1}));
}

TEST(TDateiPrint, ClosePageCutsConsolidatedCountsThatNoLongerHold)
{
    TDocumentTest test;
    // The second page ends after two lines at the section change, not after three.
    TPageDriver driver(OpenText(SectionOf(5, Section('P')) + SectionOf(4, Section('P'), 6)));
    // The counts start as three lines for each of four pages. Page 1 keeps to its count, but page
    // 2 holds just paragraphs 4 and 5 before the section ends, so its count becomes 2 and those of
    // pages 3 and 4 are dropped.
    driver.FixLinesPerPage(3, 4);
    TDatei& D = *driver.P->Datei();
    // With -1 set beforehand, a position found here afterwards must come from closing a page whose
    // count did not hold.
    D.TextChanged = -1;
    driver.LayOutPage();
    driver.LayOutPage();
    EXPECT_EQ(D.ConsolidatedNZeile, (std::vector<int32_t>{3, 2}));
    EXPECT_EQ(D.TextChanged, driver.P->StAActPos());

    SCOPED_TRACE("counts made for another master are dropped");
    // If these counts were followed, page 3 would end after one line. With another master named
    // they don't count: the page takes all four lines of paragraphs 6 to 9, and the entries of the
    // two pages before it become 0.
    D.ConsolidatedNZeile = {1, 1, 1};
    D.ConsolidateMaster = "/elsewhere/master.qrx";
    driver.LayOutPage();
    EXPECT_EQ(D.ConsolidatedNZeile, (std::vector<int32_t>{0, 0, 4}));
}

// A command takes effect on the page after the one it stands on. Page 2 sets a line that shows on
// page 3 and, as page 3 has no command, on page 4 too. Page 4 switches it off for page 5. On page
// 5 the bare command comes after one with text and wins, so page 6 has no line.
TEST(TDateiPrint, BeforePageCommandsOfThePreviousPageSetTheLineAtThePageTop)
{
    TDocumentTest test;
    QByteArray text = SectionOf(1, Section('P'), 1);
    text += SectionOf(1, Section('P'), 2).replace("p2", "p2 {Q\\bp:Running head\\Q}");
    text += SectionOf(1, Section('P'), 3);
    text += SectionOf(1, Section('P'), 4).replace("p4", "p4 {Q\\bp-\\Q}");
    text += SectionOf(1, Section('P'), 5).replace("p5", "p5 {Q\\bp:One\\Q} {Q\\bp\\Q}");
    text += SectionOf(2, Section('P'), 6);
    // The fixed height makes the shift of the page top exactly 40000, independent of fonts. The
    // layout is installed before the pages that measure the line are laid out.
    TLineLayout::Install(std::make_unique<TFixedLineLayout>());
    TPageDriver driver(OpenText(text));
    const int32_t top = TmmToFine(driver.P->Datei()->Format->PageTop);
    std::vector<int32_t> set, tops;
    for (int32_t page = 1; page <= 6; ++page) {
        driver.LayOutPage();
        // Just whether a line was set is kept, since the value of BeforePage1 is not what the
        // expectation is about.
        set.push_back(driver.P->BeforePage1 > 0 ? 1 : 0);
        tops.push_back(driver.P->PageTop);
    }
    EXPECT_EQ(set, (std::vector<int32_t>{0, 0, 1, 1, 0, 0}));
    EXPECT_EQ(tops[0], top);
    EXPECT_EQ(tops[2], top + TFixedLineLayout::Height);
    EXPECT_EQ(tops[3], tops[2]);
    EXPECT_EQ(tops[4], top);
    EXPECT_EQ(tops[5], top);
}

TEST(TDateiPrint, MirroringFollowsTheFormatThePageAndWhereTheTextStands)
{
    TDocumentTest test;
    TPageDriver driver(OpenText(SectionOf(2, Section('P'))));
    TDateiPrint& p = *driver.P;
    const int32_t W = driver.Group.Width;
    // With main text on the page, Mirror 1 shifts even pages by the width W, 2 shifts odd ones and
    // 3 shifts both. Without main text the parity for 1 and 2 turns round: with Mirror 1, page 2
    // is shifted when it has text and page 1 when it has none.
    struct {
        uint8_t mirror;
        int32_t page;
        bool text;
        int32_t want;
    } cases[] = {
        {0, 1, true, 0}, {0, 2, true, 0}, {0, 1, false, 0}, {0, 2, false, 0},  //
        {1, 1, true, 0}, {1, 2, true, W}, {1, 1, false, W}, {1, 2, false, 0},  //
        {2, 1, true, W}, {2, 2, true, 0}, {2, 1, false, 0}, {2, 2, false, W},  //
        {3, 1, true, W}, {3, 2, true, W}, {3, 1, false, W}, {3, 2, false, W},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "Mirror " << int(c.mirror) << " page " << c.page << " text " << c.text);
        p.Datei()->Format->Mirror = c.mirror;
        p.L0.nPageNr1 = c.page;
        // A height of -1 in both entries stands for a page without main text, which is what turns
        // the parity round.
        p.FTxtPrintHoehe = {c.text ? 1000 : -1, c.text ? 1000 : -1};
        TDeviceMapping dc;
        // The mirror value is worked out here from the format, page number and heights, so these
        // have to be set before the call.
        p.SetSeitenWerte(dc, 0, 0, 1);
        EXPECT_EQ(p.MirrorY1(), c.want);
        EXPECT_EQ(p.GetCaretBezugsRand(nullptr, nullptr), -c.want);
    }
}

TEST(TDateiPrint, ReferenceMarginOfAColumnLine)
{
    TDocumentTest test;
    TPageDriver driver(OpenText(SectionOf(2, Section('P'))));
    TDateiPrint& p = *driver.P;
    // The three columns share 1500 less two gaps of 60, which makes each 460 wide and puts the
    // next one 520 further on. Column 2 therefore starts at 200 + 520 = 720.
    TSpZeile line;
    line.nSpalten = 3;
    line.Spalte = 2;
    line.VonRand = 200;
    line.Breite = 1500;
    line.Zwischenraum = 60;
    TDCFile& text = *p.TxtFile();
    p.FMirrorY1 = 0;
    EXPECT_EQ(p.GetBezugsRand(&line, &text), 200 + 460 + 60);
    EXPECT_EQ(p.GetBezugsRand(nullptr, &text), 0);
    p.FMirrorY1 = 2100;
    // On a mirrored page the margin is measured from the other side: 2100 - 200 - 1500 leaves 400,
    // and column 2 adds 520, giving 920.
    EXPECT_EQ(p.GetBezugsRand(&line, &text), 2100 - 200 - 1500 + 520);
    line.Flags = 0x200;
    // With this flag the result is negative and takes in the column's own width: -(920 + 460) =
    // -1380.
    EXPECT_EQ(p.GetBezugsRand(&line, &text), -(2100 - 200 - 1500 + 520 + 460));
    line.Flags = 0;
    line.Spalte = 1;
    text.Ab.A[0].Schrift.Flags |= 0x1000u;  // right to left: column 1 is the rightmost
    p.FMirrorY1 = 0;
    // Counted from the right, column 1 of three has two columns to its left, so it starts at 200 +
    // 2 * 520 = 1240.
    EXPECT_EQ(p.GetBezugsRand(&line, &text), 200 + 2 * 520);
    // A line without columns ignores its margin and width: the result is just the mirror value,
    // negated.
    line.nSpalten = 0;
    p.FMirrorY1 = 2100;
    EXPECT_EQ(p.GetBezugsRand(&line, &text), -2100);
}

TEST(TDateiPrint, SecondPageOfASpreadIsDrawnBesideTheFirstFromThePapersEdge)
{
    TDocumentTest test;
    TFakePrintDevice device;
    TPageDriver driver(OpenText(SectionOf(2, Section('P'))));
    driver.Group.Device = &device;
    TDeviceMapping dc;
    dc.SetWindowOrg(5, 7);
    driver.P->SetSeitenWerte(dc, 4, 2100, 2);
    // The page width of 2100 becomes 21000 units in the mapping and is taken from the origin
    // already set, so the 5 and 7 survive. The viewport goes back by the device's physical offset,
    // so that drawing starts at the paper's edge.
    EXPECT_EQ(dc.WindowOrg(), QPoint(5 - 21000, 7));
    EXPECT_EQ(dc.ViewportOrg(), QPoint(-30, -40));
    TDeviceMapping printer;
    driver.P->SetSeitenWerte(printer, 1, 2100, 2);
    // With 1 as the second argument the same width and page cause no shift of the window.
    EXPECT_EQ(printer.WindowOrg(), QPoint(0, 0));
}

TEST(TDateiPrint, AnEmptyDocumentStoresOnePageWithoutANumber)
{
    TDocumentTest test;
    TPageDriver driver(OpenText(""));
    TDateiPrint& p = *driver.P;
    EXPECT_FALSE(p.CanContinueOnPage());
    EXPECT_FALSE(p.PageHasContent(0));
    p.Datei()->Umbruch->SetNeed(0x20 | 0x40);
    driver.LayOutPage();
    EXPECT_FALSE(p.HasNextPage);
    EXPECT_EQ(p.nPrintedPages(), 1);
    ASSERT_EQ(p.Datei()->Umbruch->PageCount(), 1);
    const TUmbruchPage& page = p.Datei()->Umbruch->GetPages(1);
    // Page 0 marks a page without a number. The page is still stored, so a document has at least
    // this one record, and the lines asked for count as done although there are none.
    EXPECT_EQ(page.Page, 0);
    EXPECT_TRUE(page.Zeilen.empty());
    EXPECT_EQ(page.Done, 0x400 | 0x20 | 0x40);
}

TEST(TDateiPrint, WithEndNotesTheConcatenatedTextIsLaidOut)
{
    TDocumentTest test;
    const QByteArray text = SectionOf(4, Section('P')) + SectionOf(3, Section('P'), 5);
    TPageDriver plain(OpenText(text));
    plain.LayOutAll();

    TDatei* D = OpenText(text);
    // The placement has to be set before the driver is built, because the new layout already has
    // its text and section position when it is first asked for them.
    FirstPartOf<TNotFile>(*D)->PrintAs = 16;  // at the document end
    TPageDriver driver(D);
    TTxtFile* laidOut = driver.P->TxtFile();
    ASSERT_NE(laidOut, D->TxtFile());
    EXPECT_EQ(laidOut->GetAnsiString(1, laidOut->PosLast() - 6), D->TxtFile()->GetAnsiString(1, D->TxtFile()->PosLast() - 6));
    EXPECT_EQ(driver.LayOutAll(), 2);
    // The concatenated text must break into the same pages as the document's own text does in the
    // plain driver.
    EXPECT_EQ(driver.Dump(1, 2), plain.Dump(1, 2));

    SCOPED_TRACE("the section tag ahead keeps its place when text goes in before it");
    driver.P->ResetLayout();
    const int32_t tag = driver.P->L0.PosAbschnitt;
    // The insertion goes in at positions 1 and 2, so the tag has to lie behind them for the shift
    // to be tested at all.
    ASSERT_GT(tag, 3);
    const QByteArray inserted = "Notes\r\n";
    static_cast<TCatFile*>(laidOut)->InsertText(1, 2, inserted, false);
    // "Notes\r\n" has seven bytes, so the remembered tag position moves on by seven. Reading three
    // characters there shows that it still points at the start of the tag.
    EXPECT_EQ(driver.P->L0.PosAbschnitt, tag + int32_t(inserted.size()));
    EXPECT_EQ(laidOut->GetAnsiString(driver.P->L0.PosAbschnitt, driver.P->L0.PosAbschnitt + 2), "{S\\");
}

TEST(TDateiPrint, SmallQueriesOfTheLayout)
{
    TDocumentTest test;
    TDatei* D = OpenText(SectionOf(3, Section('P')));
    TPageDriver driver(D);
    TDateiPrint& p = *driver.P;
    EXPECT_EQ(p.AppNotToTeil(FirstPartOf<TAppFile>(*D)), p.TlApp[0].get());
    EXPECT_EQ(p.AppNotToTeil(FirstPartOf<TNotFile>(*D)), p.TlNot[0].get());
    EXPECT_EQ(p.AppNotToTeil(nullptr), nullptr);
    const int32_t last = p.TxtFile()->PosLast();
    // The end counts as reached three positions before PosLast; last - 4 is the last position
    // still ahead of it.
    EXPECT_TRUE(p.IsBeforeTextEnde(last - 4));
    EXPECT_FALSE(p.IsBeforeTextEnde(last - 3));

    // The result is the number, from 1, of the first page whose count became smaller. If none did,
    // it is the number of counts there are now, so {3, 5} against {3, 4, 5} gives 2. Without an
    // earlier pass it is 0.
    struct {
        const char* name;
        std::vector<int32_t> now, before;
        int32_t want;
    } cases[] = {
        {"none smaller", {3, 4, 5}, {3, 4, 5}, 3},
        {"second smaller", {3, 2, 5}, {3, 4, 5}, 2},
        {"larger only", {3, 5}, {3, 4, 5}, 2},
        {"no pass before", {3, 4}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        D->ConsolidatedNZeile = c.now;
        D->LConsolidatedNZeile = c.before;
        EXPECT_EQ(p.ConsolidationChangedFrom(), c.want);
    }
}

TEST(TDateiPrint, APageHasContentByItsTextOrItsPrintedEntries)
{
    // Notes count for a page when nAbstaende is above 0, their entries have text, and the height
    // for that page is not -1. An a of 1 or 2 asks about one page and 0 about either. Notes
    // printed at the end of the document give no page content, even with heights set.
    struct {
        const char* name;
        bool text;
        int32_t abstaende;
        uint8_t printAs;
        bool entries;
        std::array<int32_t, 2> hoehe;
        int32_t a;
        bool want;
    } cases[] = {
        {"text", true, 0, 2, false, {-1, -1}, 0, true},
        {"nothing", false, 0, 2, false, {-1, -1}, 0, false},
        {"footnotes on page 1", false, 1, 2, true, {10, -1}, 1, true},
        {"footnotes on page 1, asked for page 2", false, 1, 2, true, {10, -1}, 2, false},
        {"footnotes on page 2, either page", false, 1, 4, true, {-1, 10}, 0, true},
        {"end notes", false, 1, 16, true, {10, 10}, 0, false},
        {"entries not counted", false, 0, 2, true, {10, 10}, 0, false},
        {"no entry text", false, 1, 2, false, {10, 10}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest test;
        TDatei* D = OpenText(SectionOf(3, Section('P')));
        TPageDriver driver(D);
        TDateiPrint& p = *driver.P;
        ++driver.Group.Page;
        p.BeginPage();
        p.BeginPageParts();
        if (c.text)
            driver.Line();
        p.nAbstaende = c.abstaende;
        TTeil& notes = *p.TlNot[0];
        FirstPartOf<TNotFile>(*D)->PrintAs = c.printAs;
        notes.L0[0].StA.ActPos = 1;
        // Entry text running from 1 to 2 counts as empty, and from 1 to 20 as filled.
        notes.L0[0].StB.ActPos = c.entries ? 20 : 2;
        notes.PrintHoehe = c.hoehe;
        EXPECT_EQ(p.PageHasContent(c.a), c.want);
    }
}

TEST(TDateiPrint, ThePageCycleCallsThePartAndHeaderStepsInOrder)
{
    TDocumentTest test;
    TPageDriver driver(OpenText(SectionOf(2, Section('P'))));
    // The path is copied now because the history is gone once the layout is destroyed, and the
    // last check needs the name to see that its file went too.
    const QString history = driver.P->PageHistory()->Path();
    EXPECT_TRUE(QFileInfo::exists(history));
    driver.LayOutPage();
    // Parts are reset and begun with the apparatus first and closed in reverse, notes before
    // apparatus. The headers come last, after both parts are closed.
    EXPECT_EQ(driver.Steps.Calls, (std::vector<QByteArray>{"reset A1", "reset N1", "begin A1", "begin N1", "close N1",
                                                           "close A1", "headers"}));
    // The device context and the text state serve one page at a time, so neither may remain once
    // the page is closed.
    EXPECT_EQ(driver.P->lDC, nullptr);
    EXPECT_TRUE(driver.P->TxtlSt.empty());
    driver.P.reset();
    EXPECT_FALSE(QFileInfo::exists(history));
}

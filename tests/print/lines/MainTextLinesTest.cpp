/*
 * Checks how the main text is laid out line by line: flags and spacing of the line records, page
 * commands, keep rules, taking lines back and synchronisation values. Except with the printer's
 * measure, the texts use words of four letters at a line width of four, so each word is one line
 * and pages can be counted by hand. Whole pages go through the driver's LayOutPage or LayOutAll;
 * tests that step through lines raise the group's Page themselves, then call BeginPage and
 * BeginPageParts before LayoutLine. Lines come off again through UndoLastLine, TakeBackOverflow or
 * TrimToSync.
 */
#include "print/pages/TDateiPrint.h"

#include "DocumentTestSupport.h"
#include "core/format/TAbsatz.h"
#include "core/numbers/Units.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "print/lines/AddSpZeile.h"
#include "print/lines/PageCommands.h"
#include "print/lines/TMainLineMeasure.h"
#include "print/pages/PageDriver.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <random>

namespace {

// A paragraph of Words without widow and orphan control, its format
// further set by Set.
QByteArray MainTextLinesTestPara(const QByteArray& Words, void (*Set)(TAbsatzTeil&) = nullptr)
{
    // Everything starts undefined, then both controls are set to 0 rather than left open, so that
    // orphan or widow control acts only where Set, called last, turns it on.
    TAbsatz a;
    a.Undefine();
    a.A[0].Waisenkontr = 0;
    a.A[0].Witwenkontr = 0;
    if (Set != nullptr)
        Set(a.A[0]);
    QByteArray pc;
    a.ToString(nullptr, nullptr, -1, pc, false, false);
    return Words + "{P\\" + pc + "\\P}\r\n";
}

// Lines of every page laid out (each line one word of 4 letters).
std::vector<int32_t> LinesPerPage(TPageDriver& D)
{
    std::vector<int32_t> n;
    // An empty dump is counted apart: split on an empty string still returns one element, which
    // would make an empty page look like one line.
    for (const QString& page : D.LineDumps)
        n.push_back(page.isEmpty() ? 0 : int32_t(page.split('\n').size()));
    return n;
}

TPageDriver& Paged(std::unique_ptr<TPageDriver>& D, const QByteArray& Text, int32_t Lines)
{
    D = std::make_unique<TPageDriver>(OpenText(Text), 4);
    D->SetPageLines(Lines);
    D->LayOutAll(50);
    return *D;
}

QByteArray Serialised(const TTxtlSt& L, const TSpBlockInfo& B, const QByteArray& S2, int32_t nZeile)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    L.WriteToStream(buffer);
    B.WriteToStream(buffer);
    for (int32_t i = 0; i <= B.nZ(); ++i)
        buffer.write(QByteArray::number(B.Z(i).AbstVor) + "," + QByteArray::number(B.Z(i).AbstNach) + ","
                     + QByteArray::number(B.Z(i).maxAdd) + ";");
    buffer.write(S2 + "|" + QByteArray::number(nZeile));
    return buffer.data();
}

}  // namespace

TEST(MainTextLines, LineRecordsCarryParagraphAndSectionFlags)
{
    TDocumentTest test;
    const QByteArray text = MainTextLinesTestPara("aaaa bbbb") + MainTextLinesTestPara("cccc", [](TAbsatzTeil& a) { a.Seitenumbruch = 1; })
                            + MainTextLinesTestPara("{Q\\bm:Head\\Q}dddd eeee", [](TAbsatzTeil& a) { a.AbstVor = 100; });
    TPageDriver d(OpenText(text), 4);
    d.LayOutPage();
    d.LayOutPage();
    const QStringList page1 = d.LineDumps[0].split('\n');
    // The page break on cccc ends the page after three lines. The flags read 10 for a paragraph's
    // first line and 20 for its last; the single line cccc is both and adds the break, hence 2030.
    ASSERT_EQ(page1.size(), 3);
    EXPECT_TRUE(page1[0].contains(" 10 ")) << page1[0].toStdString();
    EXPECT_TRUE(page1[1].contains(" 20 ")) << page1[1].toStdString();
    EXPECT_TRUE(page1[2].contains(" 2030 ")) << page1[2].toStdString();
    const QStringList page2 = d.LineDumps[1].split('\n');
    ASSERT_EQ(page2.size(), 2);
    // The column header stays on from its command on.
    EXPECT_TRUE(page2[0].contains(" 4010 ")) << page2[0].toStdString();
    EXPECT_TRUE(page2[1].contains(" 4020 ")) << page2[1].toStdString();
}

TEST(MainTextLines, SpacingOfParagraphsFollowsTheLargerSpacing)
{
    TDocumentTest test;
    const QByteArray text = MainTextLinesTestPara("aaaa", [](TAbsatzTeil& a) { a.AbstNach = 60; })
                            + MainTextLinesTestPara("bbbb", [](TAbsatzTeil& a) { a.AbstVor = 100; a.AbstNach = 0; });
    TPageDriver d(OpenText(text), 4);
    d.LayOutPage();
    const QStringList lines = d.LineDumps[0].split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QString(" n%1 ").arg(DeciPtToFine(60)))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QString(" v%1 ").arg(DeciPtToFine(100) - DeciPtToFine(60))))
        << lines[1].toStdString();
    const TSpBlockInfo& block = d.P->TxtSpBlock[0];
    EXPECT_EQ(block.Z(2).Y, d.LineHeight + DeciPtToFine(100));
}

TEST(MainTextLines, LayoutCommandsChangeTheRunningState)
{
    // The page counter holds the number before the next page's, so p7 stores 6 and the next page
    // becomes 7. p+2 and p-1 shift the counter, 3 to 5 and 3 to 2; a command without a valid
    // number or written in capitals changes nothing.
    struct {
        const char* name;
        bool arg;
        int32_t page;       // nPageNr before
        // The combinations form two rows, 5, 6, 11 and 8, 9, 12. In these cases lf-, lf+ and lfr
        // lead to the first, second and third value of the row the state is already in, so 12 goes
        // back to 8 and not to 5.
        uint8_t comb;       // FileCombination before
        int32_t wantPage;
        uint8_t wantComb;
    } cases[] = {
        {"p7", false, 3, 5, 6, 5},   {"p+2", false, 3, 5, 5, 5},  {"p-1", false, 3, 5, 2, 5},
        {"px", false, 3, 5, 3, 5},   {"p+x", false, 3, 5, 3, 5},  {"P7", false, 3, 5, 3, 5},
        {"lf+", false, 3, 5, 3, 6},  {"lf+", false, 3, 8, 3, 9},  {"lf+", false, 3, 6, 3, 6},
        {"lf-", false, 3, 6, 3, 5},  {"lf-", false, 3, 11, 3, 5}, {"lf-", false, 3, 9, 3, 8},
        {"lf-", false, 3, 12, 3, 8}, {"lfr", false, 3, 5, 3, 11}, {"lfr", false, 3, 8, 3, 12},
        {"LF+", false, 3, 5, 3, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTxtlSt L;
        L.nPageNr = c.page;
        L.FileCombination = c.comb;
        TLineCommandEffects e;
        ApplyPageCommand(c.name, c.arg, L, e);
        EXPECT_EQ(L.nPageNr, c.wantPage);
        EXPECT_EQ(L.FileCombination, c.wantComb);
    }
    struct {
        const char* name;
        bool arg;
        int header, footer, strict, column;
        uint16_t flags;
        bool ends;
    } switches[] = {
        {"ph-", false, 0, 2, 0, 0, 0, false},   {"ph+", false, 1, 2, 0, 0, 0, false},
        {"pf-", false, 2, 0, 0, 0, 0, false},   {"pf+", false, 2, 1, 0, 0, 0, false},
        {"sss", false, 2, 2, 1, 0, 0, false},   {"ssf", false, 2, 2, 2, 0, 0, false},
        {"sv", false, 2, 2, 0, 0, 0x1000, false}, {"|", false, 2, 2, 0, 0, 0, true},
        {"bm", true, 2, 2, 0, 1, 0, false},     {"bm", false, 2, 2, 0, 0, 0, false},
        {"SV", false, 2, 2, 0, 0, 0, false},
    };
    for (const auto& c : switches) {
        SCOPED_TRACE(c.name);
        TTxtlSt L;
        // 2 is neither forced nor suppressed, so a command that leaves header or footer alone
        // shows as an unchanged 2.
        L.SetHeader(2);
        L.SetFooter(2);
        TLineCommandEffects e;
        ApplyPageCommand(c.name, c.arg, L, e);
        EXPECT_EQ(L.Header(), c.header);
        EXPECT_EQ(L.Footer(), c.footer);
        EXPECT_EQ(L.SyncStrictness, c.strict);
        EXPECT_EQ(L.ColumnHeader(), c.column != 0);
        EXPECT_EQ(e.Flags, c.flags);
        EXPECT_EQ(e.PageEnds, c.ends);
    }
    TTxtlSt L;
    L.SetColumnHeader(true);
    TLineCommandEffects e;
    ApplyPageCommand("bm-", false, L, e);
    EXPECT_FALSE(L.ColumnHeader());
}

TEST(MainTextLines, PageCommandsNumberAndEndPages)
{
    // Two lines a page put the fifth paragraph on page 3. That page keeps its number and the
    // command shows from the next page on: 7 for p7, 3 + 2 + 1 = 6 for p+2, 3 - 1 + 1 = 3 again
    // for p-1.
    struct {
        const char* name;
        QByteArray command;
        const char* numbers;
    } cases[] = {
        {"set", "{Q\\p7\\Q}", "1 2 3 7 8"},
        {"add", "{Q\\p+2\\Q}", "1 2 3 6 7"},
        {"subtract", "{Q\\p-1\\Q}", "1 2 3 3 4"},
        {"not a number", "{Q\\px\\Q}", "1 2 3 4 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest test;
        QByteArray text;
        for (int32_t i = 1; i <= 10; ++i)
            text += MainTextLinesTestPara(i == 5 ? "a" + c.command + "aaa" : QByteArray("aaaa"));
        TPageDriver d(OpenText(text), 4);
        d.SetPageLines(2);
        d.LayOutAll(20);
        QStringList numbers;
        for (const QString& n : d.Numbers)
            numbers << n;
        EXPECT_EQ(numbers.join(' '), c.numbers);
    }
    TDocumentTest test;
    QByteArray text;
    for (int32_t i = 1; i <= 6; ++i)
        text += MainTextLinesTestPara(i == 2 ? "{Q\\|\\Q}aaaa" : i == 3 ? "{Q\\ph-\\Q}aaaa" : QByteArray("aaaa"));
    TPageDriver d(OpenText(text), 4);
    d.SetPageLines(3);
    d.LayOutAll(20);
    // The bar in paragraph 2 ends page 1 after two lines though three fit; the next three fill
    // page 2 and one is left.
    EXPECT_EQ(LinesPerPage(d), (std::vector<int32_t>{2, 3, 1}));
    // ph- in paragraph 3 falls on page 2 and holds for that page alone; page 3 is back at 2.
    EXPECT_TRUE(d.PageDumps[1].contains(" h0f2:")) << d.PageDumps[1].toStdString();
    EXPECT_TRUE(d.PageDumps[2].contains(" h2f2:")) << d.PageDumps[2].toStdString();
}

// A rule moves lines forward at the price of a shorter page. Orphan: dddd alone would end page 1,
// so all three lines move, 3 and 3 instead of 4 and 2. Widow: ffff alone would open page 2, so
// eeee goes with it, 3 and 2. Keep with next: hhhh would end the page and moves to join the
// paragraph after it.
TEST(MainTextLines, KeepRulesMoveLinesToTheNextPage)
{
    struct {
        const char* name;
        QByteArray text;
        int32_t lines;
        // A rule yields where it cannot be met: three chained paragraphs fill a page of three
        // lines and are broken off there, and a line taller than the page gets a page of its own.
        // The paragraph opening with % does not start in the two lines left and moves whole, 2 and
        // 4.
        std::vector<int32_t> want;
    } cases[] = {
        {"no rule", MainTextLinesTestPara("aaaa bbbb cccc") + MainTextLinesTestPara("dddd eeee ffff"), 4, {4, 2}},
        {"orphan", MainTextLinesTestPara("aaaa bbbb cccc") + MainTextLinesTestPara("dddd eeee ffff", [](TAbsatzTeil& a) { a.Waisenkontr = 1; }), 4,
         {3, 3}},
        {"widow", MainTextLinesTestPara("aaaa bbbb") + MainTextLinesTestPara("dddd eeee ffff", [](TAbsatzTeil& a) { a.Witwenkontr = 1; }), 4, {3, 2}},
        {"keep with next", MainTextLinesTestPara("aaaa bbbb cccc") + MainTextLinesTestPara("hhhh", [](TAbsatzTeil& a) { a.AbsNichtTrennen = 1; })
                               + MainTextLinesTestPara("dddd eeee"), 4, {3, 3}},
        {"keep chain from the top",
         MainTextLinesTestPara("aaaa", [](TAbsatzTeil& a) { a.AbsNichtTrennen = 1; })
             + MainTextLinesTestPara("bbbb", [](TAbsatzTeil& a) { a.AbsNichtTrennen = 1; })
             + MainTextLinesTestPara("cccc", [](TAbsatzTeil& a) { a.AbsNichtTrennen = 1; }) + MainTextLinesTestPara("dddd eeee"),
         3, {3, 2}},
        {"keep together", MainTextLinesTestPara("aaaa bbbb") + MainTextLinesTestPara("dddd eeee ffff", [](TAbsatzTeil& a) { a.ZeilenNichtTrennen = 1; }),
         4, {2, 3}},
        {"drop capital", MainTextLinesTestPara("aaaa bbbb") + MainTextLinesTestPara("%ddd eeee ffff gggg"), 4, {2, 4}},
        {"a line taller than the page", MainTextLinesTestPara("aaaa") + MainTextLinesTestPara("^^^^") + MainTextLinesTestPara("bbbb"), 3, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest test;
        std::unique_ptr<TPageDriver> d;
        EXPECT_EQ(LinesPerPage(Paged(d, c.text, c.lines)), c.want);
    }
}

// Whatever the keep switches and heights, every page takes a line and the
// text comes to its end.
TEST(MainTextLines, KeepRulesNeverEmptyAPage)
{
    // A fixed seed gives the same texts at every run, so the round named in a failure can be
    // repeated.
    std::mt19937 random(77);
    for (int32_t round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        TDocumentTest test;
        QByteArray text;
        const int32_t paragraphs = 3 + int32_t(random() % 6);
        int32_t lines = 0;
        for (int32_t i = 0; i < paragraphs; ++i) {
            QByteArray words;
            const int32_t n = 1 + int32_t(random() % 5);
            for (int32_t w = 0; w < n; ++w)
                words += (w > 0 ? " " : "") + QByteArray(random() % 5 == 0 ? "^aaa" : "aaaa");
            // Each word is one line, tall ones included, so the sum is the number of lines all
            // pages must hold together.
            lines += n;
            static void (*const sets[])(TAbsatzTeil&) = {
                nullptr,
                [](TAbsatzTeil& a) { a.Waisenkontr = 1; },
                [](TAbsatzTeil& a) { a.Witwenkontr = 1; },
                [](TAbsatzTeil& a) { a.AbsNichtTrennen = 1; },
                [](TAbsatzTeil& a) { a.ZeilenNichtTrennen = 1; },
                [](TAbsatzTeil& a) { a.Waisenkontr = 1; a.Witwenkontr = 1; a.AbsNichtTrennen = 1; a.ZeilenNichtTrennen = 1; },
            };
            text += MainTextLinesTestPara(words, sets[random() % 6]);
        }
        std::unique_ptr<TPageDriver> d;
        Paged(d, text, 2 + int32_t(random() % 3));
        const std::vector<int32_t> pages = LinesPerPage(*d);
        int32_t total = 0;
        for (int32_t n : pages) {
            // A page without a line would make no progress through the text, and a rule could then
            // hold the same line back for ever.
            EXPECT_GE(n, 1);
            total += n;
        }
        EXPECT_EQ(total, lines);
        EXPECT_FALSE(d->P->HasNextPage);
    }
}

// Taking a line back leaves the running state, the text block, the header
// chapters and the counters as they were before it.
TEST(MainTextLines, UndoLastLineRestoresTheStateBeforeTheLine)
{
    std::mt19937 random(7);
    for (int32_t round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        TDocumentTest test;
        QByteArray text;
        for (int32_t i = 0; i < 8; ++i) {
            const int32_t n = 1 + int32_t(random() % 3);
            QByteArray words = random() % 3 == 0 ? "{C\\@Ch" + QByteArray::number(i) + "\\C}" : QByteArray();
            for (int32_t w = 0; w < n; ++w)
                words += (w > 0 ? " " : "") + QByteArray(random() % 4 == 0 ? "{Q\\ph-\\Q}aaaa" : "aaaa");
            void (*spaced)(TAbsatzTeil&) = [](TAbsatzTeil& a) {
                a.AbstVor = 40;
                a.AbstNach = 30;
                a.maxAddInter = 10;
            };
            text += MainTextLinesTestPara(words, random() % 2 == 0 ? nullptr : spaced);
        }
        TPageDriver d(OpenText(text), 4);
        d.Group.Sync = 1 + int32_t(random() % 3);
        ++d.Group.Page;
        TDateiPrint& p = *d.P;
        p.BeginPage();
        p.BeginPageParts();
        // Twelve lines bound the loop. A line is laid out, undone and laid out again, so each pass
        // moves on by one line.
        while (p.CanContinueOnPage() && p.nZeile < 12) {
            const QByteArray before = Serialised(p.L0, p.TxtSpBlock[0], p.HeaderRefs().FKapitelSeite2, p.nZeile);
            const size_t snapshots = p.TxtlSt.size();
            p.LayoutLine();
            p.UndoLastLine();
            EXPECT_EQ(Serialised(p.L0, p.TxtSpBlock[0], p.HeaderRefs().FKapitelSeite2, p.nZeile), before);
            EXPECT_EQ(p.TxtlSt.size(), snapshots);
            // The page has to be open again for the same line to be laid out once more.
            p.SeiteFertig = false;
            p.LayoutLine();
        }
        // Fails if the loop never ran, which would otherwise pass with nothing compared.
        EXPECT_GT(p.nZeile, 0);
    }
}

TEST(MainTextLines, RunningHeaderChaptersOfThePage)
{
    TDocumentTest test;
    // Page 1 holds aaaa to dddd. Page 2 holds eeee, ffff, gggg and hhhh, so Two and Three begin on
    // it; Four stands after hhhh and belongs to iiii on the next page.
    const QByteArray text = MainTextLinesTestPara("{C\\@One\\C}aaaa bbbb") + MainTextLinesTestPara("cccc dddd") + MainTextLinesTestPara("{C\\Two\\C}eeee")
                            + MainTextLinesTestPara("{C\\Three\\C}ffff") + MainTextLinesTestPara("gggg") + MainTextLinesTestPara("hhhh {C\\Four\\C}iiii");
    TPageDriver d(OpenText(text), 4);
    d.SetPageLines(4);
    struct {
        const char* k0;
        const char* k2;
        const char* k3;
        // The last chapter that begins on the page: Three on page 2, where k2 names the first,
        // Two.
        const char* s2;
    } want[] = {
        {"One", "One", "One", "One"},
        {"Two", "Two", "Two", "Three"},
    };
    for (const auto& w : want) {
        d.LayOutPage();
        const THeaderRefs& h = d.P->HeaderRefs();
        EXPECT_EQ(h.GetKapitelSeite1(0), w.k0);
        EXPECT_EQ(h.GetKapitelSeite1(2), w.k2);
        EXPECT_EQ(h.GetKapitelSeite1(3), w.k3);
        EXPECT_EQ(h.FKapitelSeite2, w.s2);
    }
}

namespace {

// The synchronisation values after each line of the first page.
std::vector<double> SyncValues(const QByteArray& Text, uint8_t Mode, int32_t Lines)
{
    TPageDriver d(OpenText(Text), 4);
    d.Group.Sync = Mode;
    ++d.Group.Page;
    d.P->BeginPage();
    d.P->BeginPageParts();
    std::vector<double> values;
    while (d.P->CanContinueOnPage() && int32_t(values.size()) < Lines) {
        d.P->LayoutLine();
        values.push_back(d.P->SyncWert());
    }
    return values;
}

std::vector<int32_t> IntegerParts(const std::vector<double>& v)
{
    std::vector<int32_t> out;
    // The whole part counts the points passed; the fraction orders the lines between two points.
    for (double x : v)
        out.push_back(int32_t(x));
    return out;
}

}  // namespace

TEST(MainTextLines, SynchronisationValuesCountThePointsPassed)
{
    // Paragraphs: cccc and dddd share one paragraph, so both give 3. Chapters: the first line
    // already opens chapter A and starts at 2, and the count rises at B and C. Commands: s lifts
    // the count from 1 to 100001, s+ adds one more.
    struct {
        const char* name;
        uint8_t mode;
        QByteArray text;
        std::vector<int32_t> want;
    } cases[] = {
        {"paragraphs", 1, MainTextLinesTestPara("aaaa") + MainTextLinesTestPara("bbbb") + MainTextLinesTestPara("cccc dddd") + MainTextLinesTestPara("eeee"), {1, 2, 3, 3, 4}},
        {"chapters", 2,
         MainTextLinesTestPara("{C\\A\\C}aaaa") + MainTextLinesTestPara("bbbb") + MainTextLinesTestPara("{C\\B\\C}cccc") + MainTextLinesTestPara("dddd") + MainTextLinesTestPara("{C\\C\\C}eeee")
             + MainTextLinesTestPara("ffff"),
         {2, 2, 3, 3, 4, 4}},
        {"commands", 3,
         MainTextLinesTestPara("aaaa") + MainTextLinesTestPara("{Q\\s\\Q}bbbb") + MainTextLinesTestPara("cccc") + MainTextLinesTestPara("{Q\\s+\\Q}dddd") + MainTextLinesTestPara("eeee"),
         {1, 100001, 100001, 100002, 100002}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest test;
        const std::vector<double> values = SyncValues(c.text, c.mode, 20);
        EXPECT_EQ(IntegerParts(values), c.want);
        // The values must grow from line to line even where the whole part stays, as in 3 and 3,
        // or lines of one paragraph could not be told apart.
        for (size_t i = 1; i < values.size(); ++i)
            EXPECT_LT(values[i - 1], values[i]);
    }
}

TEST(MainTextLines, AnExhaustedTextReportsNoSynchronisation)
{
    TDocumentTest test;
    TPageDriver d(OpenText(MainTextLinesTestPara("aaaa") + MainTextLinesTestPara("bbbb")), 4);
    d.Group.Sync = 1;
    d.LayOutAll(5);
    // Begins one more page after the text is used up, so no line is there to give a value.
    ++d.Group.Page;
    d.P->BeginPage();
    d.P->BeginPageParts();
    // This is 2^30 - 1, far above the counts the other texts reach, so it cannot be mistaken for
    // one of them.
    EXPECT_EQ(d.P->SyncWert(), 1073741823.0);
}

TEST(MainTextLines, TrimToSyncEndsTheDocumentNearTheTarget)
{
    auto orphan = [](TAbsatzTeil& a) { a.Waisenkontr = 1; };
    auto plain = [](TAbsatzTeil& a) { a.Waisenkontr = 0; };
    const QByteArray ones = MainTextLinesTestPara("aaaa") + MainTextLinesTestPara("bbbb") + MainTextLinesTestPara("cccc") + MainTextLinesTestPara("dddd") + MainTextLinesTestPara("eeee") + MainTextLinesTestPara("ffff");
    struct {
        const char* name;
        QByteArray text;
        int32_t lines;
        uint8_t strictness;
        // True for the document that sets the target: it keeps its only line even past 0.5, where
        // another document is cut to none.
        bool lowest;
        // With one-line paragraphs the whole part of the value is the number of lines, so target
        // 2.5 at strictness 2 cuts five lines to 2, while strictness 0 leaves all five.
        double target;
        // For target 2.3 the cut would fall after bbbb, the first line of its paragraph; orphan
        // control keeps cccc as well, 3 lines instead of 2.
        int32_t want;
    } cases[] = {
        {"strict", ones, 5, 2, false, 2.5, 2},
        {"strict at the target", ones, 5, 2, false, 5.0, 5},
        {"one line past the target", ones, 1, 1, false, 0.5, 0},
        {"the target's own document keeps a line", ones, 1, 1, true, 0.5, 1},
        {"nearest line", ones, 5, 1, false, 2.95, 2},
        {"no orphan left", MainTextLinesTestPara("aaaa") + MainTextLinesTestPara("bbbb cccc", orphan) + MainTextLinesTestPara("dddd"), 3, 1, false, 2.3, 3},
        {"without orphan control", MainTextLinesTestPara("aaaa") + MainTextLinesTestPara("bbbb cccc", plain) + MainTextLinesTestPara("dddd"), 3, 1, false, 2.3, 2},
        {"no strictness", ones, 5, 0, false, 0.5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest test;
        TPageDriver d(OpenText(c.text), 4);
        d.Group.Sync = 1;
        ++d.Group.Page;
        d.P->BeginPage();
        d.P->BeginPageParts();
        for (int32_t i = 0; i < c.lines; ++i)
            d.P->LayoutLine();
        d.P->L0.SyncStrictness = c.strictness;
        d.P->TrimToSync(c.lowest, c.target);
        EXPECT_EQ(d.P->nZeile, c.want);
    }
}

TEST(MainTextLines, TakeBackOverflowKeepsASingleLineAndEndsThePage)
{
    TDocumentTest test;
    TPageDriver d(OpenText(MainTextLinesTestPara("aaaa") + MainTextLinesTestPara("bbbb")), 4);
    ++d.Group.Page;
    d.P->BeginPage();
    d.P->BeginPageParts();
    d.P->LayoutLine();
    d.P->LayoutLine();
    // A negative value makes the page count as overfull without needing a page too small for its
    // lines.
    d.P->GesamtHoehe = -1;
    d.P->TakeBackOverflow();
    EXPECT_EQ(d.P->nZeile, 1);
    EXPECT_TRUE(d.P->SeiteFertig);
    EXPECT_FALSE(d.P->CanContinueOnPage());
    // Overfull again, but the last line stays: taking it back would leave an empty page and the
    // text would not move on.
    d.P->GesamtHoehe = -1;
    d.P->TakeBackOverflow();
    EXPECT_EQ(d.P->nZeile, 1);
}

TEST(MainTextLines, TheLineStepsOfLaterLayoutsRunInOrder)
{
    TDocumentTest test;
    TPageDriver d(OpenText(MainTextLinesTestPara("aaaa")), 4);
    ++d.Group.Page;
    d.P->BeginPage();
    d.P->BeginPageParts();
    d.P->LayoutLine();
    d.P->UndoLastLine();
    // One LayoutLine and one UndoLastLine together make six calls, with pop as the last.
    ASSERT_EQ(d.Steps.LineCalls.size(), 6u);
    EXPECT_TRUE(d.Steps.LineCalls[0].startsWith("entries "));
    EXPECT_EQ(std::vector<QByteArray>(d.Steps.LineCalls.begin() + 1, d.Steps.LineCalls.end()),
              (std::vector<QByteArray>{"notes", "relayout", "entry lines", "move on", "pop"}));
}

// The line engines break a long paragraph into lines of real heights.
TEST(MainTextLines, ThePrinterMeasureLaysOutRealLines)
{
    TDocumentTest test;
    QByteArray words;
    for (int32_t i = 0; i < 60; ++i)
        words += "Gallia est omnis divisa in partes tres ";
    TPageDriver d(OpenText(MainTextLinesTestPara(words) + MainTextLinesTestPara("finis")));
    // Has to be in place before the first line is laid out, since the line breaks and heights come
    // from it.
    d.P->LineMeasure = &TMainLineMeasure::Printer();
    d.LayOutAll(10);
    ASSERT_FALSE(d.LineDumps.empty());
    int32_t lines = 0;
    for (const QString& page : d.LineDumps)
        lines += int32_t(page.split('\n').size());
    EXPECT_GT(lines, 5);
    EXPECT_FALSE(d.P->HasNextPage);
    const TSpBlockInfo& block = d.P->TxtSpBlock[0];
    ASSERT_GE(block.nZ(), 1);
    EXPECT_GT(block.Z(1).Hoehe(), 0);
}

// A line's snapshot shares every line the line did not change.
TEST(MainTextLines, SnapshotsShareTheUnchangedLines)
{
    TDocumentTest test;
    TPageDriver d(OpenText(MainTextLinesTestPara("aaaa bbbb cccc dddd eeee ffff")), 4);
    ++d.Group.Page;
    d.P->BeginPage();
    d.P->BeginPageParts();
    for (int32_t i = 0; i < 6; ++i)
        d.P->LayoutLine();
    const TSpBlockInfo& now = d.P->TxtSpBlock[0];
    const TSpBlockInfo& before = d.P->TxtSpBlock[1];
    ASSERT_EQ(now.nZ(), 6);
    for (int32_t i = 1; i <= 5; ++i)
        EXPECT_TRUE(now.SharesLine(i, before, i)) << i;
}

namespace {

// Parts that hold a split last entry line twice, and a page that stays
// overfull.
class TSplitEntrySteps : public TRecordingPageLayoutSteps {
public:
    // Negative whatever the page holds, so dropping lines never makes room and TakeBackOverflow
    // has to run its course.
    int32_t Arrange(TDateiPrint&, int32_t) override { return -1; }
    // Succeeds twice and then refuses, counting the refused call too.
    bool DropSplitEntryLines(TDateiPrint&) override { return ++Drops <= 2; }
    int32_t Drops = 0;
};

}  // namespace

TEST(MainTextLines, TakeBackOverflowDropsSplitEntryLinesWhileThePageOverflows)
{
    TDocumentTest test;
    TDatei* D = OpenText(MainTextLinesTestPara("aaaa") + MainTextLinesTestPara("bbbb") + MainTextLinesTestPara("cccc"));
    // Built without TPageDriver, because the steps have to be the ones above. The page is given
    // pointers to group, steps and measure, so all three are declared before it and outlive it.
    TFakeMainLineMeasure measure(4);
    TSplitEntrySteps steps;
    TFakePageGroup group;
    TDateiPrint p(&group, D, &steps);
    p.LineMeasure = &measure;
    p.ResetLayout();
    ++group.Page;
    p.BeginPage();
    p.BeginPageParts();
    p.LayoutLine();
    p.LayoutLine();
    p.TakeBackOverflow();
    EXPECT_EQ(p.nZeile, 1);
    // Two calls that succeed and a third that refuses, after which dropping entry lines is not
    // tried again.
    EXPECT_EQ(steps.Drops, 3);
    EXPECT_TRUE(p.SeiteFertig);
}

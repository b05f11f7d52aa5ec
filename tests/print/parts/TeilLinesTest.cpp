// Entry lines of the parts: splitting at the page end, continuing on the
// next page, the keep rules of the last entry line, laying out again after
// a format change, and closing a page text.
#include "PartDriver.h"

#include "DocumentTestSupport.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "print/lines/AddSpZeile.h"
#include "print/lines/TMainLineMeasure.h"
#include "print/parts/TeilPageText.h"
#include "print/pagestate/TTeil.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace {

const QByteArray TeilLinesTestMainText = Paragraphs(8, 3);

// Twelve words of four letters: four lines at twelve letters a line.
const QByteArray LongNote = " aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll";

}  // namespace

// The page runs out of room in the middle of the long note: the note is
// split after its last line that fits, the main text keeps its line, and
// the next page's block starts with the rest of the note, before the note
// that the next page brings.
TEST(TDateiPrintTeil, SplitEntryContinuesFirstOnTheNextPage)
{
    TDocumentTest test;
    TPartDriver driver(OpenEdition(TeilLinesTestMainText, Entry(1, LongNote) + Entry(8, " zzzz"), ""), 12);
    driver.SetPageLines(4);
    driver.LayOutPage();
    EXPECT_TRUE(driver.P->Unvollstaendig);
    EXPECT_EQ(driver.NotesBlocks[0], " aaaa bbbb cccc |dddd eeee ffff ");
    EXPECT_TRUE(driver.NotesDumps[0].contains(" u1 ")) << driver.NotesDumps[0].toStdString();

    // Without further splits the main-text line that would split the new
    // note is taken back, the note's lines with it.
    driver.P->UnvollstErwuenscht = false;
    // The arrangement marks the page from the largest gap the format allows.
    driver.P->Datei()->Format->maxApparatAbstand = 100000;
    driver.LayOutPage();
    EXPECT_EQ(driver.P->TxtSpB().nZ(), 1);
    EXPECT_EQ(driver.NotesBlocks[1], "gggg hhhh iiii |jjjj kkkk llll| zzzz");
    EXPECT_TRUE(driver.NotesDumps[1].contains(" u0 ")) << driver.NotesDumps[1].toStdString();
}

// With "bn!" the next page's block opens with the before-notes text on a
// line of its own.
TEST(TDateiPrintTeil, RepeatedBeforeNotesTextOpensTheContinuation)
{
    TDocumentTest test;
    const QByteArray note = Entry(1, " {Q\\bn!:Cont. \\Q}" + LongNote.mid(1));
    TPartDriver driver(OpenEdition(TeilLinesTestMainText, note + Entry(8, " zzzz"), ""), 12);
    driver.SetPageLines(4);
    driver.LayOutAll(2);
    ASSERT_EQ(driver.NotesBlocks.size(), 2u);
    EXPECT_TRUE(driver.NotesBlocks[1].startsWith("Cont. <br>|gggg hhhh iiii |")) << driver.NotesBlocks[1].toStdString();
}

// The text that opens a continuation goes in at the split: the hyphen of a
// word split at a hyphenation point, and a line break; the map entry that
// holds the split is cut in two around it and later entries move.
TEST(TDateiPrintTeil, ContinuationTextGoesInAtTheSplit)
{
    struct {
        const char* name;
        int32_t split;
        const char* want;
        std::vector<TApparatusMap> map;
    } cases[] = {
        {"inside a word at a hyphenation point", 7, "abcd^-Cont. -\refgh ijkl\r\n",
         {{1, 6, 100}, {15, 18, 106}, {19, 23, 200}}},
        {"at a word start", 12, "abcd^-efgh Cont. \rijkl\r\n", {{1, 10, 100}, {11, 11, 200}, {19, 22, 201}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest test;
        TPartDriver driver(OpenEdition(TeilLinesTestMainText, Entry(1, " {Q\\bn!:Cont. \\Q}x"), ""), 40);
        driver.SetPageLines(20);
        TTeil& N = driver.Notes();
        TeilPageText::Append(*N.Fl, "abcd^-efgh ijkl\r\n");
        N.Fl->ApparatusMap = {{1, 10, 100}, {11, 15, 200}};
        TAppNotL& S = N.L0[0];
        TDateiPrint::ScanTeilCommands(*N.AN(), S, 0, N.AN()->PosLast());
        ASSERT_LT(S.BeforeNotes1, 0);
        S.Unvollst = true;
        S.StB.ActPos = c.split;
        S.StB.Absatz = false;
        S.nApparatusMap = 1;
        driver.P->StartTeilPage(N);

        EXPECT_EQ(PageText(N), QByteArray(c.want));
        EXPECT_EQ(N.Fl->ApparatusMap, c.map);
        EXPECT_EQ(N.L0[0].StA.ActPos, c.split);
    }
}

TEST(TDateiPrintTeil, LastEntryLineMovesWithTheMainTextByItsKeepRules)
{
    using namespace LineFlags;
    struct {
        const char* name;
        int32_t lines;
        uint16_t flags;  // of the last line
        int32_t at;      // working status: 6 before "bbbb", 11 before "cccc", 0 at the paragraph end
        bool split;
        bool want;
    } cases[] = {
        {"widow, next line ends the paragraph", 2, NoWidows, 11, true, true},
        {"widow, next line does not", 2, NoWidows, 6, true, false},
        {"orphan, only line", 1, NoOrphans, 6, true, true},
        {"orphan, first line of its paragraph", 2, NoOrphans | ParagraphStart, 6, true, true},
        {"orphan, later line of its paragraph", 2, NoOrphans, 6, true, false},
        {"orphan at a paragraph end", 1, NoOrphans, 0, true, false},
        {"keep with next at a paragraph end", 2, KeepWithNext, 0, true, true},
        {"keep with next inside the paragraph", 2, KeepWithNext, 6, true, false},
        {"keep together inside the paragraph", 2, KeepTogether, 6, true, true},
        {"keep together at a paragraph end", 2, KeepTogether, 0, true, false},
        {"entry not split", 2, NoWidows | KeepTogether, 11, false, false},
        {"empty block", 0, 0, 6, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest test;
        TPartDriver driver(OpenEdition(TeilLinesTestMainText, "", ""), 5);
        TTeil& N = driver.Notes();
        TeilPageText::Append(*N.Fl, "aaaa bbbb cccc\r\n");
        TAppNotL& S = N.L0[0];
        S.Unvollst = c.split;
        S.StB.ActPos = c.at == 0 ? 17 : c.at;
        S.StB.Absatz = c.at == 0;
        S.SpBlock.ResizeSpB(c.lines);
        if (c.lines > 0)
            S.SpBlock.Zeile(c.lines).Flags = c.flags;
        EXPECT_EQ(driver.P->TeilNeedsStepBack(N), c.want);
    }
}

TEST(TDateiPrintTeil, FinishTeilPageClosesThePageTextWithAParagraphEnd)
{
    struct {
        const char* name;
        QByteArray content;
        bool split;
        uint8_t breakOnNextPage;
        uint8_t printAs;
        bool appends;
    } cases[] = {
        {"only the framing", "", false, 0, 2, false},
        {"entry ended", "abc", false, 0, 2, true},
        {"ends with a paragraph end", "abc\r\n", false, 0, 2, false},
        {"split, paragraph goes on", "abc", true, 0, 2, false},
        {"split, breaks on the next page", "abc", true, 1, 2, true},
        {"split after a paragraph end", "abc\r\n", true, 0, 2, true},
        {"section-end notes", "abc", false, 0, 8, false},
        {"document-end notes breaking paragraphs", "abc", false, 1, 16, true},
        {"section-end notes breaking paragraphs", "abc", false, 1, 8, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest test;
        TPartDriver driver(OpenEdition(TeilLinesTestMainText, "", ""), 40);
        TTeil& N = driver.Notes();
        N.AN()->PrintAs = c.printAs;
        N.AN()->SetBreakOnNextPage(c.breakOnNextPage);
        TeilPageText::Append(*N.Fl, c.content);
        N.L0[0].Unvollst = c.split;
        driver.P->FinishTeilPage(N);
        EXPECT_EQ(PageText(N), c.appends ? c.content + "\r\n" : c.content);
    }
}

TEST(TDateiPrintTeil, FinishTeilPageClearsPrintInvalidOnceReached)
{
    TDocumentTest test;
    TPartDriver driver(OpenEdition(TeilLinesTestMainText, "", ""), 40);
    TTeil& N = driver.Notes();
    N.AN()->PrintInvalid = 20;
    N.ZPos = 19;
    driver.P->FinishTeilPage(N);
    EXPECT_EQ(N.AN()->PrintInvalid, 20);
    N.ZPos = 20;
    driver.P->FinishTeilPage(N);
    EXPECT_EQ(N.AN()->PrintInvalid, -1);
}

// A paragraph format that changes in the page text lays the block out again
// from its top, as a fresh layout of the changed text would.
TEST(TDateiPrintTeil, RelayoutAfterAParagraphFormatChangeMatchesAFreshLayout)
{
    TDocumentTest test;
    const QByteArray notes = Entry(1, " aaaa bbbb cccc dddd") + Entry(2, " eeee ffff gggg hhhh") + Entry(3, " iiii");
    TPartDriver driver(OpenEdition(TeilLinesTestMainText, notes, ""), 8);
    driver.SetPageLines(40);
    TDateiPrint& P = *driver.P;
    TTeil& N = driver.Notes();
    P.BeginPage();
    P.BeginPageParts();
    CopyEntries(P, N, 9);
    while (!P.LayoutTeilLine(N)) {
    }
    const QByteArray laidOut = BlockLines(N.L0[0].SpBlock);

    const int32_t second = N.Fl->Search(0, "eeee");
    TAbsatz spaced = N.Fl->Ab;
    spaced.A[0].AbstVor = 120;
    spaced.A[0].AbstNach = 60;
    N.Fl->ChangeAbsatzFormat(second, spaced, -1);
    N.AbsatzChanged = N.Fl->AbsatzBeginn(second);
    P.RelayoutChangedTeil(N);
    EXPECT_EQ(N.AbsatzChanged, -1);
    while (!P.LayoutTeilLine(N)) {
    }
    const QByteArray relaidOut = BlockLines(N.L0[0].SpBlock);
    EXPECT_NE(relaidOut, laidOut);

    TPartDriver fresh(OpenEdition(TeilLinesTestMainText, "", ""), 8);
    fresh.SetPageLines(40);
    TTeil& F = fresh.Notes();
    fresh.P->BeginPage();
    fresh.P->BeginPageParts();
    F.Fl->InsertFrom(*N.Fl, 1, N.Fl->PosLast() - 6, 0, 1, false);
    while (!fresh.P->LayoutTeilLine(F)) {
    }
    EXPECT_EQ(relaidOut, BlockLines(F.L0[0].SpBlock));
}

namespace {

QByteArray Letters(const QByteArray& text)
{
    QByteArray letters;
    for (char c : text)
        if (c >= 'a' && c <= 'z')
            letters += c;
    return letters;
}

QByteArray RandomNotes(std::mt19937& rng, int32_t Entries)
{
    QByteArray notes;
    for (int32_t e = 0; e < Entries; ++e) {
        QByteArray text;
        const int32_t words = 1 + int32_t(rng() % 25);
        for (int32_t w = 0; w < words; ++w)
            text += " " + QByteArray(1 + int32_t(rng() % 8), char('a' + rng() % 26));
        notes += Entry(1 + 3 * e + int32_t(rng() % 3), text);
    }
    return notes;
}

// The blocks of the pages, one after the other, hold the notes' text as the
// page text holds it: nothing is lost at a split and nothing comes twice.
void ExpectBlocksCoverThePageText(const TPartDriver& Driver)
{
    QByteArray blocks;
    for (const QByteArray& block : Driver.NotesBlocks)
        blocks += Letters(block);
    const QByteArray text = Letters(PageText(Driver.Notes()));
    EXPECT_FALSE(blocks.isEmpty());
    EXPECT_TRUE(text.startsWith(blocks)) << blocks.toStdString() << "\n" << text.toStdString();
    if (!Driver.Notes().L0[0].Unvollst)
        EXPECT_EQ(blocks, text);
}

}  // namespace

TEST(TDateiPrintTeil, PagesCarryEveryNoteOnceAcrossSplits)
{
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        TDocumentTest test;
        const int32_t paragraphs = 4 + int32_t(rng() % 10);
        // Paragraphs without notes after them let the last notes reach a page.
        const QByteArray text = Paragraphs(paragraphs, 3) + Paragraphs(40, 3, paragraphs + 1);
        TPartDriver driver(OpenEdition(text, RandomNotes(rng, paragraphs), ""), 10 + int32_t(rng() % 30));
        driver.SetPageLines(3 + int32_t(rng() % 10));
        driver.P->UnvollstErwuenscht = rng() % 4 != 0;
        driver.LayOutAll(200);
        ExpectBlocksCoverThePageText(driver);
    }
}

// The line engines measure the entry lines on the device of the main text.
TEST(TDateiPrintTeil, PagesCarryEveryNoteOnceWithTheLineEngines)
{
    TDocumentTest test;
    std::mt19937 rng(7);
    TPartDriver driver(OpenEdition(Paragraphs(12, 8) + Paragraphs(20, 8, 13), RandomNotes(rng, 12), ""), 40);
    driver.P->LineMeasure = &TMainLineMeasure::Printer();
    driver.SetPageLines(12);
    EXPECT_GT(driver.LayOutAll(50), 1);
    ExpectBlocksCoverThePageText(driver);
}

// A part filled elsewhere may hold two entry heads in one paragraph. The
// walk over the entries of a line went on from the start of the next
// entry's paragraph, which lay before the entry just copied, and found it
// again for ever: each entry now ends where the next one starts.
TEST(TDateiPrintTeil, TwoEntriesInOneParagraphAreLaidOutOnce)
{
    TDocumentTest test;
    const QByteArray apparatus = Entry(2, " aaaa") + Entry(1, " bbbb").chopped(2) + Entry(3, " cccc]");
    TPartDriver driver(OpenEdition(Paragraphs(4, 3), "", apparatus), 12);
    driver.SetPageLines(6);
    EXPECT_GE(driver.LayOutAll(10), 1);
    QByteArray blocks;
    for (const QByteArray& block : driver.AppBlocks)
        blocks += block + '|';
    for (const char* text : {"aaaa", "bbbb", "cccc]"})
        EXPECT_EQ(blocks.count(text), 1) << text << " in " << blocks.constData();
}

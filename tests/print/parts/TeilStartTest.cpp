// The parts at the document start: page texts, preambles, the first entry,
// part commands, and chapter printing at page starts.
#include "PartDriver.h"

#include "DocumentTestSupport.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "print/pagestate/TTeil.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Each test builds a small edition, hands it to a TPartDriver and checks the state of its notes or
// apparatus part, the TTeil. The driver already copies the text before the first entry when it is
// constructed, so anything that shapes the document must be set before that. Most checks read the
// part's first line state L0[0], its scan positions SPos and ZPos, and the text gathered in Fl.
// Some tests lay out whole pages, while others call single steps such as ScanTeilCommands or
// SetTeilChapterPrint on states prepared by hand.
const QByteArray TeilStartTestMainText = Paragraphs(6, 3);

QByteArray WholeText(const TTeil& T)
{
    return T.Fl->GetAnsiString(0, T.Fl->PosLast() - 1);
}

}  // namespace

// Pages are laid out first, at three lines each, so that the reset has old text, map entries and
// counts to remove; on a fresh driver the checks would prove little.
TEST(TDateiPrintTeil, ResetLeavesOnlyTheFramingEvenAfterPages)
{
    TDocumentTest test;
    TPartDriver driver(OpenEdition(TeilStartTestMainText, Entry(1, " a note") + Entry(4, " another"), Entry(2, " om. B")), 40);
    driver.SetPageLines(3);
    driver.LayOutAll();
    ASSERT_NE(PageText(driver.Notes()), "");

    driver.P->ResetLayout();
    for (TTeil* T : {&driver.Notes(), &driver.App()}) {
        // Six bytes remain: one \x01, a line break and three more \x01. Any leftover of an entry
        // would lengthen the string.
        EXPECT_EQ(WholeText(*T), QByteArray("\x01\r\n\x01\x01\x01"));
        EXPECT_TRUE(T->Fl->ApparatusMap.empty());
        EXPECT_EQ(T->nZeilen, 0);
        // Scanning begins again at the start of the part's source, with ZPos one position ahead of
        // SPos.
        EXPECT_EQ(T->L0[0].SPos, 1);
        EXPECT_EQ(T->ZPos, 2);
        EXPECT_EQ(T->L0[0].nApparatusMap, -1);
        EXPECT_EQ(T->L0[0].SectA, 1);
    }
    EXPECT_EQ(driver.P->nAbstaende, 0);
}

// Text before the first entry goes to page 1 as the part's first snapshot,
// its counts carried over the page start by their signs; two parts with a
// preamble count two blocks.
TEST(TDateiPrintTeil, PreambleIsCarriedToTheFirstPage)
{
    TDocumentTest test;
    const QByteArray notes = "Notes on the text\r\n" + Entry(1, " a note");
    TPartDriver driver(OpenEdition(TeilStartTestMainText, notes, "Sigla: A B\r\n" + Entry(2, " om. B")), 40);
    TTeil& N = driver.Notes();
    EXPECT_EQ(PageText(N), "Notes on the text\r\n");
    // The preamble's single line is counted as -1; the minus sign marks it as not yet belonging to
    // a page.
    EXPECT_EQ(N.nZeilen, -1);
    EXPECT_EQ(driver.P->nAbstaende, -2);
    // The scan has to stop at the tag of the first entry, so that the entry itself is left for the
    // page layout.
    const int32_t tag = N.AN()->Search(0, "{W");
    EXPECT_EQ(N.L0[0].SPos, tag);
    EXPECT_EQ(N.ZPos, tag + 1);
    EXPECT_EQ(N.L0[0].FlPos, N.Fl->PosLast() - 6);

    driver.SetPageLines(20);
    driver.LayOutPage();
    EXPECT_EQ(driver.NotesBlocks[0], "Notes on the text| a note");
    // Beginning the page turned the sign: -2 became 2, one block for each of the two parts.
    EXPECT_EQ(driver.P->nAbstaende, 2);
}

// With a witness list the text before the first entry is skipped instead of copied, so the page
// text stays empty in both cases. "Witnesses" and its line break take 11 bytes, so with a start at
// 1 both positions become 12; here ZPos does not run one ahead.
TEST(TDateiPrintTeil, WitnessListApparatusStartsAtItsFirstEntry)
{
    struct {
        const char* name;
        QByteArray apparatus;
        int32_t want;  // SPos and ZPos; 0: 1 and 2
    } cases[] = {
        {"entry in the first paragraph", Entry(2, " om. [12, 13") + Entry(4, " add. 14"), 0},
        {"a paragraph before", "Witnesses\r\n" + Entry(2, " om. [12, 13"), 1 + 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest test;
        TDatei* D = OpenEdition(TeilStartTestMainText, "", c.apparatus);
        // The list must be marked before the driver is made, because the driver treats the
        // preamble while it is constructed.
        D->Format->AppFile(1)->SetMssListe(1);
        TPartDriver driver(D, 40);
        TTeil& A = driver.App();
        ASSERT_TRUE(A.HasMssList());
        EXPECT_EQ(PageText(A), "");
        EXPECT_EQ(A.L0[0].SPos, c.want == 0 ? 1 : c.want);
        EXPECT_EQ(A.ZPos, c.want == 0 ? 2 : c.want);
    }
}

// Each command on a state whose ranges are all set: what it leaves.
TEST(TDateiPrintTeil, PartCommandsSetTheTextsOfThePart)
{
    // The wanted string names every range or switch the command changed. A command that touched
    // another one as well would add a word and fail, and the unknown "xyz:1" must change nothing.
    struct {
        const char* command;
        const char* want;
    } cases[] = {
        {"ac:, ", "ac=[, ]"},   {"ac-", "ac=0"},        {"ac", "ac=0"},
        {"bc:Ch. ", "bc=[Ch. ] start"}, {"bcn:Ch. ", "bc=[Ch. ]"}, {"bc-", "bc=0"}, {"bc", "bc=0"},
        {"bl:l. ", "bl=[l. ]"}, {"bl-", "bl=0"},
        {"bn:NB ", "bn=[NB ]"}, {"bn!:NB ", "bn=[NB ] again"}, {"bn-", "bn=0"},
        {"bp:Top", "bp=[Top]"}, {"bp-", "bp=0"},
        {"cpa", "cpa on"},      {"cpa-", "cpa off"},    {"xyz:1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        TDocumentTest test;
        TDatei* D = OpenEdition(TeilStartTestMainText, Entry(1, " {Q\\" + QByteArray(c.command) + "\\Q}a note"), "");
        TNotFile& AN = *D->Format->NotFile(1);
        TAppNotL S;
        // Starts of 2 and ends of 3 differ from both a cleared range and the text ranges expected
        // here, so each change shows up.
        S.AfterChapter1 = S.BeforeChapter1 = S.BeforeLineNr1 = S.BeforeNotes1 = S.BeforePage1 = 2;
        S.AfterChapter2 = S.BeforeChapter2 = S.BeforeLineNr2 = S.BeforeNotes2 = S.BeforePage2 = 3;
        // The switch starts opposite to what the command sets: on for "cpa-", off for the others.
        // Otherwise "cpa-" would change nothing visible.
        S.PrintAllChapters = QByteArray(c.command) == "cpa-";
        const TAppNotL before = S;
        TDateiPrint::ScanTeilCommands(AN, S, 0, AN.PosLast());

        // A cleared range is 0 and 0. The start may be negative, as "bn!" stores it to ask for
        // repetition, so its absolute value gives the position.
        auto range = [&AN](int32_t a1, int32_t a2) {
            return a1 == 0 && a2 == 0 ? QByteArray("0") : "[" + AN.GetAnsiString(std::abs(a1), a2) + "]";
        };
        QByteArrayList changed;
        if (S.AfterChapter1 != before.AfterChapter1 || S.AfterChapter2 != before.AfterChapter2)
            changed << "ac=" + range(S.AfterChapter1, S.AfterChapter2);
        if (S.BeforeChapter1 != before.BeforeChapter1 || S.BeforeChapter2 != before.BeforeChapter2)
            changed << "bc=" + range(S.BeforeChapter1, S.BeforeChapter2) + (S.BeforeChapterAtPageStart ? " start" : "");
        if (S.BeforeLineNr1 != before.BeforeLineNr1 || S.BeforeLineNr2 != before.BeforeLineNr2)
            changed << "bl=" + range(S.BeforeLineNr1, S.BeforeLineNr2);
        if (S.BeforeNotes1 != before.BeforeNotes1 || S.BeforeNotes2 != before.BeforeNotes2)
            changed << "bn=" + range(S.BeforeNotes1, S.BeforeNotes2) + (S.BeforeNotes1 < 0 ? " again" : "");
        if (S.BeforePage1 != before.BeforePage1 || S.BeforePage2 != before.BeforePage2)
            changed << "bp=" + range(S.BeforePage1, S.BeforePage2);
        if (S.PrintAllChapters != before.PrintAllChapters)
            changed << (S.PrintAllChapters ? "cpa on" : "cpa off");
        EXPECT_EQ(changed.join(" "), QByteArray(c.want));
    }
}

// The walk applies the commands of every entry it passes, printed or not,
// and leaves those of later entries for later lines.
TEST(TDateiPrintTeil, CommandsApplyWhereTheWalkPassesThem)
{
    TDocumentTest test;
    // Three places for a command: between two entries, inside an entry that is passed but not
    // printed, and inside an entry beyond the point where the walk stops.
    const QByteArray notes = Entry(1, " a note") + "{Q\\bn:NB \\Q}\r\n" + Entry(2, " {Q\\bp:Top\\Q}hidden", 0x400)
                             + Entry(9, " {Q\\bl:l. \\Q}later");
    TPartDriver driver(OpenEdition(TeilStartTestMainText, notes, ""), 40);
    TDateiPrint& P = *driver.P;
    TTeil& N = driver.Notes();
    P.BeginPage();
    P.BeginPageParts();
    // The limit of 5 lets the walk pass entries 1 and 2 but not 9.
    CopyEntries(P, N, 5);
    const TAppNotL& S = N.L0[0];
    TNotFile& AN = *static_cast<TNotFile*>(N.AN());
    EXPECT_EQ(AN.GetAnsiString(S.BeforeNotes1, S.BeforeNotes2), "NB ");
    EXPECT_EQ(AN.GetAnsiString(S.BeforePage1, S.BeforePage2), "Top");
    // -1 means no command has been met, unlike the 0 that "bl-" leaves.
    EXPECT_EQ(S.BeforeLineNr1, -1);
    // The command between the entries is copied along with the text, whereas nothing of the
    // unprinted entry appears.
    EXPECT_EQ(PageText(N), " a note\r\n{Q\\bn:NB \\Q}\r\n");
}

// Three outcomes are told apart by the preset values. "77 5" means the state was left alone; "77
// -1" keeps the old chapter but resets its word; "c 0" takes over the current chapter with word 0.
// A name beginning with "@" gets the same bookkeeping without being printed.
TEST(TDateiPrintTeil, ChapterPrintingAtThePageStartFollowsThePartsRule)
{
    struct {
        const char* name;
        uint8_t rule;
        int32_t chapterRule;
        const char* chapter;
        uint8_t printAs;
        const char* want;  // KapitelDrucken, lKapitel Pos (c: the chapter's), Wort
    } cases[] = {
        {"never", 1, -1, "Liber I", 2, "print c 0"},
        {"never, hidden chapter", 1, -1, "@Liber I", 2, "- c 0"},
        {"always", 2, -1, "Liber I", 2, "print 77 -1"},
        {"always, only last part", 3, -1, "Liber I", 4, "print 77 -1"},
        {"always, hidden chapter", 2, -1, "@Liber I", 2, "- 77 -1"},
        {"first item only", 0, -1, "Liber I", 2, "- 77 5"},
        {"chapter's own rule", 4, 2, "Liber I", 2, "print 77 -1"},
        {"chapter's own rule undefined", 4, -1, "Liber I", 2, "print c 0"},
        {"end notes", 2, -1, "Liber I", 8, "- 77 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest test;
        const QByteArray text = "{C\\" + QByteArray(c.chapter) + "\\C}" + TeilStartTestMainText;
        TPartDriver driver(OpenEdition(text, Entry(1, " a note"), ""), 40);
        TDateiPrint& P = *driver.P;
        TTeil& N = driver.Notes();
        N.AN()->PageInitialChapter = c.rule;
        N.AN()->PrintAs = c.printAs;
        // The current chapter is set by hand, since no page is begun here; position 1 is where the
        // chapter tag stands in the text.
        P.L0.Kapitel.Pos = 1;
        // The chapter's own rule counts only where the part's rule is 4: a value of 2 then acts
        // like part rule 2, and -1 acts like part rule 1.
        P.L0.Kapitel.Chapter.PageInitial = c.chapterRule;
        TAppNotL& S = N.L0[0];
        S.KapitelDrucken = false;
        S.lKapitel.Pos = 77;
        S.lKapitel.Wort = 5;
        P.SetTeilChapterPrint(N);
        const QByteArray pos = S.lKapitel.Pos == 1 ? "c" : QByteArray::number(S.lKapitel.Pos);
        EXPECT_EQ((S.KapitelDrucken ? "print " : "- ") + pos + " " + QByteArray::number(S.lKapitel.Wort),
                  QByteArray(c.want));
    }
}

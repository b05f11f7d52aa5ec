/*
 * Tests the numbering itself, without its dialog: settings go into a TParagraphNumbering, Run
 * applies them to an editor window, and the marked-up text, the outcome and the next start number
 * are checked. Numbers appear as {C\..\C}, {I\..\I} and {O\..\O} areas at the head of a paragraph,
 * for chapter, inner and outer. Table cases that call Run open a fresh document each, because Run
 * changes the text. One subclass swaps in a progress display that aborts on cue, and the last test
 * puts a recorder in the dialog's place to check the menu command and the changed flag.
 */
#include "tests/editor/DChildTestSupport.h"

#include "core/format/TParaVorl.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/commands/TEditorCommandOps.h"
#include "editor/paragraphnumbers/TParagraphNumbering.h"
#include "editor/paragraphnumbers/TParagraphNumbersDialog.h"
#include "platform/TUserInteraction.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using TScope = TParagraphNumbering::TScope;
using TAction = TParagraphNumbering::TAction;
using TOutcome = TParagraphNumbering::TOutcome;

constexpr int32_t VerseID = 7;

// A progress display whose Abort is clicked while its Check-th Check takes
// the events.
class TAbortingProgress : public TProgress {
public:
    explicit TAbortingProgress(int abortAt) : FAbortAt(abortAt) {}
    void SetProzent(double) override {}
    void SetText(const QString&) override {}
    // Once the flag is set, the counter stands still. With FAbortAt 2 the first Check compares 1
    // with 2 and stays false, the second sets the flag. After ClearAborted the count goes on from
    // there, so the same display does not abort a second time.
    void Check() override { FAborted = FAborted || ++FChecks == FAbortAt; }
    bool Aborted() const override { return FAborted; }
    void ClearAborted() override { FAborted = false; }

private:
    int FAbortAt;
    int FChecks = 0;
    bool FAborted = false;
};

// Run gets its display from the virtual OpenProgress, so overriding that is enough to script an
// abort. Each call makes a new display whose count starts at 0.
class TAbortedNumbering : public TParagraphNumbering {
public:
    explicit TAbortedNumbering(int abortAt) : FAbortAt(abortAt) {}

protected:
    std::unique_ptr<TProgress> OpenProgress() const override { return std::make_unique<TAbortingProgress>(FAbortAt); }

private:
    int FAbortAt;
};

class TParagraphNumberingTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Some tests leave their document open and rely on this loop to close it.
        for (TDatei* d : Dateien().GetAll())
            d->CloseWithoutSaving();
        TDChildFixture::Settle();
    }

    // A document whose format knows the paragraph template "Verse".
    TDChild& Open(const QByteArray& paragraphs)
    {
        // D follows the latest document, and Text and Body read through it, so Open has to come
        // before either of them.
        D = Fx.MakeDocument(paragraphs);
        TParaVorl verse;
        verse.Name = QStringLiteral("Verse");
        verse.ID = VerseID;
        D->Format->ParaVorl.push_back(verse);
        return TDChildFixture::Window(*D);
    }
    TTxtFile& Text() { return *D->Format->TxtFile; }
    // The paragraphs up to the part's closing markup, the new document's
    // final section paragraph included.
    QByteArray Body()
    {
        // A new document adds a section paragraph of its own: "a\r\n" reads back as
        // "a\r\n{S\\S}\r\n", which is why the expected bodies end that way. The cut behind the
        // last CR LF needs at least one in the text.
        const QByteArray all = Text().GetAnsiString(1, Text().PosLast() - 1);
        return all.left(all.lastIndexOf("\r\n") + 2);
    }
    int32_t At(const char* s) { return Text().Search(1, s); }

    TDChildFixture Fx;
    TDatei* D = nullptr;
};

struct TRunCase {
    const char* name;
    QByteArray text;
    // Gets the window as well as the settings, because caret and selection belong to the case. It
    // runs after the document is open, so it can search the text for its positions.
    std::function<void(TDChild&, TParagraphNumbering&)> setUp;
    QByteArray body;
    QString start;  // shown afterwards
};

}  // namespace

TEST_F(TParagraphNumberingTest, AddsNumbersToTheParagraphsOfTheScope)
{
    const QByteArray three = "alpha one\r\nbeta two\r\ngamma three\r\n";
    // The first case sets nothing but the caret, so it shows the default settings. The caret
    // stands in the middle of beta, yet the number goes to the head of the paragraph. Beta takes
    // 1, gamma 2 and the final section paragraph 3, which leaves 4 as the next start.
    const TRunCase cases[] = {
        {"from the caret's paragraph to the end",
         three,
         [](TDChild& W, TParagraphNumbering&) { W.SetCaretMark(W.File()->Search(1, "two"), -1); },
         "alpha one\r\n{C\\1\\C}beta two\r\n{C\\2\\C}gamma three\r\n{C\\3\\C}{S\\\\S}\r\n", "4"},
        {"inner step 2 numbers every second paragraph, chapters every one",
         "a\r\nb\r\nc\r\nd\r\ne\r\n",
         [](TDChild& W, TParagraphNumbering& N) {
             // The step is tested against the number given: of 1 to 4, only 2 and 4 divide by 2
             // and get an inner number as well. The fifth paragraph lies outside the count of 4.
             W.SetCaretMark(1, -1);
             N.Scope = TScope::NextParagraphs;
             N.Paragraphs = "4";
             N.Inner.Checked = true;
             N.Inner.Step = "2";
         },
         "{C\\1\\C}a\r\n{C\\2\\C}{I\\2\\I}b\r\n{C\\3\\C}c\r\n{C\\4\\C}{I\\4\\I}d\r\ne\r\n{S\\\\S}\r\n", "5"},
        {"a selection from 5 puts chapter, inner and outer in that order",
         three,
         [](TDChild& W, TParagraphNumbering& N) {
             // The selection ends before "three", inside the last paragraph, and that paragraph is
             // still numbered. The numbers are 5, 6 and 7; with an outer step of 5 only the first
             // gets an outer number.
             W.SetCaretMark(1, W.File()->Search(1, "three"));
             N.Scope = TScope::SelectedText;
             N.Start = "5";
             N.Inner.Checked = N.Outer.Checked = true;
             N.Outer.Step = "5";
         },
         "{C\\5\\C}{I\\5\\I}{O\\5\\O}alpha one\r\n{C\\6\\C}{I\\6\\I}beta two\r\n"
         "{C\\7\\C}{I\\7\\I}gamma three\r\n{S\\\\S}\r\n",
         "8"},
        {"a paragraph of an unchosen template is visited but takes no number",
         "a\r\nb{P\\P7\\P}\r\nc\r\nd\r\n",
         [](TDChild& W, TParagraphNumbering& N) {
             // The count covers paragraphs visited, not numbers given: a, b and c use up the 3, so
             // d is not reached. The skipped b leaves no gap, as c takes 2 and the next start is
             // 3.
             W.SetCaretMark(1, -1);
             N.Scope = TScope::NextParagraphs;
             N.Paragraphs = "3";
             N.UncheckedTemplates = {QStringLiteral("Verse")};
         },
         "{C\\1\\C}a\r\nb{P\\P7\\P}\r\n{C\\2\\C}c\r\nd\r\n{S\\\\S}\r\n", "3"},
        {"only the chosen template",
         "a\r\nb{P\\P7\\P}\r\nc\r\n",
         [](TDChild& W, TParagraphNumbering& N) {
             // The part's own format is left out here, so a, c and the final section paragraph get
             // nothing. Only b, with template 7, takes a number, and the start moves from 1 to 2.
             W.SetCaretMark(1, -1);
             N.UncheckedTemplates = {QStringLiteral("- Standard -")};
         },
         "a\r\n{C\\1\\C}b{P\\P7\\P}\r\nc\r\n{S\\\\S}\r\n", "2"},
        {"a CR LF inside a margin does not end the paragraph",
         "alpha{I\\note\r\nmore\\I} beta\r\ngamma\r\n",
         [](TDChild& W, TParagraphNumbering& N) {
             // If the CR LF inside the margin counted as a paragraph end, the second number would
             // land inside the margin and gamma would get none.
             W.SetCaretMark(1, -1);
             N.Scope = TScope::NextParagraphs;
             N.Paragraphs = "2";
         },
         "{C\\1\\C}alpha{I\\note\r\nmore\\I} beta\r\n{C\\2\\C}gamma\r\n{S\\\\S}\r\n", "3"},
    };
    for (const TRunCase& c : cases) {
        SCOPED_TRACE(c.name);
        TDChild& W = Open(c.text);
        // A new object for each case, since Run moves Start on and the unchecked templates would
        // otherwise carry over.
        TParagraphNumbering numbering;
        c.setUp(W, numbering);
        EXPECT_EQ(numbering.Run(W), TOutcome::Done);
        EXPECT_EQ(Body(), c.body);
        EXPECT_EQ(numbering.Start, c.start);
        // The counter is not reset between the cases, so it has to stay at 0 throughout the loop.
        EXPECT_EQ(Fx.Context().UI().FBeeps, 0);
        D->CloseWithoutSaving();
    }
}

// The typed text with every "#" as the number in the style, caret codes
// and braces in their marked-up form, and the format as a span inside.
TEST_F(TParagraphNumberingTest, NumberFragmentsTakeStyleTypedCodesAndFormat)
{
    // The document is here only to supply the text file that NumberFragment takes as an argument.
    Open("alpha\r\n");
    TParagraphNumberKind bold;
    bold.Text = "[#]";
    bold.Format.SetFontStyle(TSchrift::fsBold, true);
    TParagraphNumberKind typed;
    // Covers three replacements at once: both "#" become the number, "^t" becomes a tab, and the
    // braces become ^[ and ^], so that they cannot be taken for markup. Style 3 with number 4
    // gives IV in both places.
    typed.Text = "#^t{#}";
    const TParagraphNumberKind plain;
    struct {
        const char* name;
        char letter;
        // Refers to the kinds declared above, so these have to outlive the table.
        const TParagraphNumberKind& kind;
        int32_t style, nr;
        QByteArray want;
    } cases[] = {
        {"plain", 'C', plain, 1, 12, "{C\\12\\C}"},
        {"roman, caret code and braces", 'I', typed, 3, 4, "{I\\IV\t^[IV^]\\I}"},
        {"no style chosen: digits", 'O', typed, -1, 9, "{O\\9\t^[9^]\\O}"},
        {"with a format", 'O', bold, 2, 3, "{O\\{Fb+\\[iii]\\F}\\O}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TParagraphNumbering numbering;
        numbering.Style = c.style;
        EXPECT_EQ(numbering.NumberFragment(c.letter, c.kind, c.nr, Text()), c.want);
    }
}

// Only the first area of each checked kind in a paragraph goes, whatever
// it holds, and the start goes back to the run's own.
TEST_F(TParagraphNumberingTest, DeleteAllRemovesTheFirstAreaOfEachCheckedKind)
{
    // The first paragraph holds two chapter and two inner areas, so the second of each must
    // survive. The outer area contains a format span and has to go as a whole. In gamma the
    // chapter area stands behind the text and is still the first of its kind there, so it goes
    // too.
    const QByteArray text = "{C\\1\\C}{I\\x\\I}{O\\{Fb+\\y\\F}\\O}alpha{C\\9\\C}{I\\z\\I}\r\n{I\\2\\I}beta\r\ngamma{C\\3\\C}\r\n";
    struct {
        const char* name;
        bool chapter, inner, outer;
        QByteArray body;
    } cases[] = {
        {"every kind", true, true, true, "alpha{C\\9\\C}{I\\z\\I}\r\nbeta\r\ngamma\r\n{S\\\\S}\r\n"},
        {"inner only", false, true, false,
         "{C\\1\\C}{O\\{Fb+\\y\\F}\\O}alpha{C\\9\\C}{I\\z\\I}\r\nbeta\r\ngamma{C\\3\\C}\r\n{S\\\\S}\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDChild& W = Open(text);
        W.SetCaretMark(1, -1);
        TParagraphNumbering numbering;
        numbering.Action = TAction::DeleteAll;
        numbering.Scope = TScope::NextParagraphs;
        numbering.Paragraphs = "3";
        // Differs from the default start of 1, so the check after the run would notice a reset to
        // the default as well as a counting on.
        numbering.Start = "7";
        numbering.Chapter.Checked = c.chapter;
        numbering.Inner.Checked = c.inner;
        numbering.Outer.Checked = c.outer;
        EXPECT_EQ(numbering.Run(W), TOutcome::Done);
        EXPECT_EQ(Body(), c.body);
        EXPECT_EQ(numbering.Start, "7");
        D->CloseWithoutSaving();
    }
}

// Each refusal beeps and changes nothing. A step of 0 used to end the run
// at the first paragraph to number (a remainder by zero); it is refused
// before anything goes in.
TEST_F(TParagraphNumberingTest, RefusalsBeepAndChangeNothing)
{
    const QByteArray text = "alpha\r\nbeta\r\n";
    // The braces in the step cases fill a kind in the order checked, text, format, step, so only
    // the last value is the bad one.
    struct {
        const char* name;
        std::function<void(TParagraphNumbering&)> setUp;
        TOutcome outcome;
    } cases[] = {
        {"empty n", [](TParagraphNumbering& N) { N.Scope = TScope::NextParagraphs; N.Paragraphs = ""; },
         TOutcome::Refused},
        {"n of 0", [](TParagraphNumbering& N) { N.Scope = TScope::NextParagraphs; N.Paragraphs = "0"; },
         TOutcome::Refused},
        {"no box checked", [](TParagraphNumbering& N) { N.Chapter.Checked = false; }, TOutcome::Refused},
        {"start below 1", [](TParagraphNumbering& N) { N.Start = "0"; }, TOutcome::Refused},
        {"start not a number", [](TParagraphNumbering& N) { N.Start = "x"; }, TOutcome::Refused},
        {"inner step 0", [](TParagraphNumbering& N) { N.Inner = {true, "#", {}, "0"}; }, TOutcome::Refused},
        {"outer step below 0", [](TParagraphNumbering& N) { N.Outer = {true, "#", {}, "-2"}; }, TOutcome::Refused},
        {"deleting with nothing checked", [](TParagraphNumbering& N) {
             // Adding with no box checked is refused, but deleting with none checked is simply a
             // run with nothing to remove: it ends as Done and without a beep.
             N.Action = TAction::DeleteAll;
             N.Chapter.Checked = false;
         },
         TOutcome::Done},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDChild& W = Open(text);
        const QByteArray before = Body();
        // The beep counter keeps running through the cases, so each one compares the difference: 1
        // when refused, otherwise 0.
        const int beeps = Fx.Context().UI().FBeeps;
        TParagraphNumbering numbering;
        c.setUp(numbering);
        EXPECT_EQ(numbering.Run(W), c.outcome);
        EXPECT_EQ(Body(), before);
        EXPECT_EQ(Fx.Context().UI().FBeeps - beeps, c.outcome == TOutcome::Refused ? 1 : 0);
        D->CloseWithoutSaving();
    }
}

// Abort clicked while the second paragraph is under way: that paragraph is
// finished, the rest untouched, and the next number follows the last one
// given.
TEST_F(TParagraphNumberingTest, AbortStopsAfterTheCurrentParagraph)
{
    TDChild& W = Open("a\r\nb\r\nc\r\nd\r\n");
    W.SetCaretMark(1, -1);
    // The second Check falls in the second paragraph, so a and b keep the numbers 1 and 2 and the
    // start becomes 3. An aborted run still reports Done.
    TAbortedNumbering numbering(2);
    EXPECT_EQ(numbering.Run(W), TOutcome::Done);
    EXPECT_EQ(Body(), "{C\\1\\C}a\r\n{C\\2\\C}b\r\nc\r\nd\r\n{S\\\\S}\r\n");
    EXPECT_EQ(numbering.Start, "3");
}

// The list keeps a template left out by its name, and starts with the
// part's own format.
TEST_F(TParagraphNumberingTest, TemplateListRemembersUncheckedNames)
{
    Open("alpha\r\n");
    TParagraphNumbering numbering;
    numbering.UncheckedTemplates = {QStringLiteral("Verse")};
    QStringList shown;
    for (const TParagraphTemplateItem& item : numbering.TemplateItems(*D->Format))
        shown << QStringLiteral("%1 %2 %3").arg(item.Name).arg(item.ID).arg(item.Checked ? "on" : "off");
    // The part's own format comes first, with ID -2, and is checked because its name is not in the
    // unchecked list.
    EXPECT_EQ(shown, QStringList({"- Standard - -2 on", "Verse 7 off"}));
}

namespace {

// Stands in for the dialog: it notes the window it was given and returns a fixed answer without
// touching the text. A changed flag seen afterwards therefore comes from what the caller does with
// that answer. The list belongs to the test and has to exist whenever a command can open the
// dialog.
class TRecordingNumbersDialog : public TParagraphNumbersDialog {
public:
    TRecordingNumbersDialog(QList<TDChild*>& shown, bool ok) : FShown(shown), FOk(ok) {}
    bool Execute(TDChild& W) override
    {
        FShown << &W;
        return FOk;
    }

private:
    QList<TDChild*>& FShown;
    bool FOk;
};

}  // namespace

// Insert > Paragraph numbers reaches the dialog from the main-text window;
// after OK the document counts as changed, after Cancel not.
TEST_F(TParagraphNumberingTest, TheMainTextWindowOpensTheDialog)
{
    TDChildCommandOps::Install(std::make_unique<TEditorCommandOps>());
    // Each answer gets its own recorder and its own document, so the second pass starts with an
    // empty list and an unchanged document.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        QList<TDChild*> shown;
        TParagraphNumbersDialog::Install(std::make_unique<TRecordingNumbersDialog>(shown, ok));
        TDChild& W = Open("alpha\r\n");
        W.PerformCommand(41013, 0);
        EXPECT_EQ(shown, QList<TDChild*>({&W}));
        EXPECT_EQ(D->IsDirty, ok);
        D->CloseWithoutSaving();
    }
    // The fixture's TearDown does not reset these two hooks, so the test does it itself.
    TParagraphNumbersDialog::Install(nullptr);
    TDChildCommandOps::Install(nullptr);
}

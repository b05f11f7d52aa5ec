/*
 * Drives the main-text window through its methods and command numbers and checks the resulting
 * text bytes, the word numbers of entries in the other parts, the queued word changes and the undo
 * steps. The fixture puts recorders and scripted answers where the window would open entries or
 * ask for a part, so a test reads what was requested from Targets, Asked and the recorded message
 * boxes and beeps. Open must run first, since Text, App, Body and At all reach through D, and a
 * second Open redirects them to the new document. Positions are bytes in the text, while entries
 * and shifts are in word numbers; Pos2Wort leads from one to the other.
 */
#include "tests/editor/DChildTestSupport.h"

#include "core/TPreferences.h"
#include "core/witnesses/TAppEintrag.h"
#include "dialogs/launchers/TLaunchedDialogs.h"
#include "dialogs/launchers/TWindowedDocumentDialogs.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDocumentDialogs.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/markup/PartMarkup.h"
#include "document/TUmbruch.h"
#include "document/TUmbruchPage.h"
#include "document/undo/TDocUndos.h"
#include "document/undo/TUndoWordChanges.h"
#include "editor/clipboard/ClipboardFormats.h"
#include "editor/commands/TEditorCommandOps.h"
#include "core/sections/TAbschnitt.h"
#include "core/sections/TChapter.h"
#include "editor/maintext/TEntryTargetWindow.h"
#include "editor/maintext/TMainTextDialogs.h"
#include "platform/TEscapeCheck.h"
#include "tests/editor/formatting/FormatTestSupport.h"
#include "tests/editor/header/HeaderBlocks.h"
#include "editor/maintext/TMarkInsertion.h"
#include "editor/maintext/TTxtWnd.h"
#include "platform/Errors.h"
#include "platform/TUserInteraction.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// Records each entry and cross reference the main-text window asks for.
class TTxtWndTestRecordingTarget : public TEntryTargetWindow {
public:
    explicit TTxtWndTestRecordingTarget(QStringList& log) : FLog(log) {}
    // The last number is the flag value: the tests expect -1 for an entry on plain words and 3 for
    // one made with the caret at an existing footnote mark.
    void NewReference(TAppNotFile& part, int32_t W1, int32_t W2, int32_t Flags) override
    {
        FLog << QStringLiteral("entry %1 %2 %3 %4").arg(part.Nr).arg(W1).arg(W2).arg(Flags);
    }
    void NewCrossRef(TAppNotFile& part, int32_t W1, int32_t W2) override
    {
        FLog << QStringLiteral("crossref %1 %2 %3").arg(part.Nr).arg(W1).arg(W2);
    }

private:
    // Refers to the fixture's list, so a test can clear it between cases; TearDown removes the
    // recorder while the list still exists.
    QStringList& FLog;
};

// Answers the part chooser from a script and counts the questions.
class TScriptedChooser : public TDocumentDialogs {
public:
    TScriptedChooser(std::deque<int32_t>& answers, int& asked) : FAnswers(answers), FAsked(asked) {}
    int32_t ExecuteAppNotNrDlg(int32_t Count, int32_t Kind) override
    {
        // Counted before the answer is looked up, so a question that ends in a cancel counts as
        // well. An empty script answers 0, which is the cancel.
        ++FAsked;
        if (FAnswers.empty())
            return 0;
        const int32_t answer = FAnswers.front();
        FAnswers.pop_front();
        return answer;
    }

private:
    // Script and counter belong to the fixture and are held by reference, so a test can refill
    // them after the chooser has been installed.
    std::deque<int32_t>& FAnswers;
    int& FAsked;
};

class TTxtWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // All three are in place before a test opens its first document.
        TDChildCommandOps::Install(std::make_unique<TEditorCommandOps>());
        TEntryTargetWindow::Install(std::make_unique<TTxtWndTestRecordingTarget>(Targets));
        SetDocumentDialogs(std::make_unique<TScriptedChooser>(Answers, Asked));
    }
    void TearDown() override
    {
        // The documents go first, while the recorder and the command operations can still be
        // reached; these are removed after settling.
        for (TDatei* d : Dateien().GetAll())
            d->CloseWithoutSaving();
        TDChildFixture::Settle();
        TEntryTargetWindow::Install(nullptr);
        TDChildCommandOps::Install(nullptr);
    }

    TTxtWnd& Open(const QByteArray& paragraphs)
    {
        D = Fx.MakeDocument(paragraphs);
        // A second part, number 2, is added so that there is a choice of target. It is in the
        // format before the window is asked for. The length leaves out the last byte of the
        // EmptyPart array.
        auto second = TAppFile::CreateVirtual(D, 2);
        second->Append(PartMarkup::EmptyPart, int32_t(sizeof PartMarkup::EmptyPart) - 1);
        D->Format->AApp.push_back(std::move(second));
        auto* w = dynamic_cast<TTxtWnd*>(&TDChildFixture::Window(*D));
        EXPECT_NE(w, nullptr) << "the main text's window is a main-text window";
        return *w;
    }
    TTxtFile& Text() { return *D->Format->TxtFile; }
    TAppFile& App(int32_t n) { return *D->Format->AppFile(n); }
    // Returns a copy, so a body kept from before a command can be compared with the text after it.
    // Offsets found in it with indexOf are offsets into this copy.
    QByteArray Body() { return MainTextBody(Text()); }
    // The byte position of the first occurrence of s in the main text.
    int32_t At(const char* s) { return Text().Search(1, s); }
    // Lists the first word of each entry in the order of the part's text. The search goes on two
    // bytes after a hit, past the "{W" itself, so the same tag is not found again; tags that
    // ReadEintrag rejects are left out.
    std::vector<int32_t> EntryWords(TDCFile& part)
    {
        std::vector<int32_t> words;
        TAppEintrag e;
        for (int32_t p = part.Search(0, "{W"); p >= 0; p = part.Search(p + 2, "{W"))
            if (part.ReadEintrag(p, e, nullptr))
                words.push_back(e.W1);
        return words;
    }

    TDChildFixture Fx;
    TDatei* D = nullptr;
    QStringList Targets;
    std::deque<int32_t> Answers;
    int Asked = 0;
};

}  // namespace

TEST_F(TTxtWndTest, EntryGoesToTheOnlyShownPartOtherwiseTheChooserDecides)
{
    struct TCase {
        const char* name;
        std::vector<int32_t> shown;
        std::deque<int32_t> answers;
        QString target;  // the recorded entry, empty for none
        int asked;
        int beeps;
    };
    // With exactly one part shown the entry goes there unasked; with none or both shown the
    // chooser is asked once. There are two parts, so the answer 3 is out of range and beeps, while
    // an empty script gives 0 and cancels silently.
    const TCase cases[] = {
        {"one of two shown", {2}, {}, "entry 2", 0, 0},
        {"none shown", {}, {1}, "entry 1", 1, 0},
        {"both shown", {1, 2}, {2}, "entry 2", 1, 0},
        {"chosen out of range", {}, {3}, "", 1, 1},
        {"chooser cancelled", {}, {}, "", 1, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTxtWnd& W = Open("alpha beta gamma\r\n");
        for (int32_t n : c.shown)
            App(n).OpenWindow();
        W.SetCaretMark(At("beta") + 1, -1);
        Targets.clear();
        Answers = c.answers;
        Asked = 0;
        // The beep counter runs on through the cases, so each case compares the difference.
        const int beeps = Fx.Context().UI().FBeeps;
        W.PerformCommand(41016, 0);
        EXPECT_EQ(Asked, c.asked);
        EXPECT_EQ(Fx.Context().UI().FBeeps - beeps, c.beeps);
        if (c.target.isEmpty()) {
            EXPECT_TRUE(Targets.isEmpty());
        } else {
            ASSERT_EQ(Targets.size(), 1);
            const int32_t w = Text().Pos2Wort(At("beta"));
            EXPECT_EQ(Targets[0], c.target + QStringLiteral(" %1 %1 -1").arg(w));
            // The last character of "entry 2" is the part number, so the host must hold "recorded
            // 41016 2": the part chosen is recorded along with the command.
            EXPECT_TRUE(Fx.Host().Recorded.contains(QStringLiteral("recorded 41016 %1").arg(c.target.back())));
        }
        // The next case needs a document in which no part window is open yet.
        D->CloseWithoutSaving();
        TDChildFixture::Settle();
    }
}

TEST_F(TTxtWndTest, LockedTargetPartDoesNothing)
{
    TTxtWnd& W = Open("alpha beta gamma\r\n");
    // The lock is on the target part and not on the main text, and it alone must keep the entry
    // from being requested.
    App(1).ReadOnly = true;
    W.SetCaretMark(At("beta"), -1);
    EXPECT_FALSE(W.NewAppNotReference(false, 1, 1));
    EXPECT_TRUE(Targets.isEmpty());
}

TEST_F(TTxtWndTest, LemmaRangeIsTrimmedAndMayNotLeaveTheTextForAMargin)
{
    TTxtWnd& W = Open("alpha beta gamma{I\\inner note\\I} delta\r\n");
    const int32_t beta = At("beta");
    const int32_t wBeta = Text().Pos2Wort(beta);

    // The word and the space after it: the entry is for the word only.
    W.SetCaretMark(beta + 5, beta);
    EXPECT_TRUE(W.NewAppNotReference(false, 1, 1));
    ASSERT_EQ(Targets.size(), 1);
    EXPECT_EQ(Targets[0], QStringLiteral("entry 1 %1 %1 -1").arg(wBeta));

    // From the text into the margin note.
    Targets.clear();
    W.SetCaretMark(At("note"), beta);
    EXPECT_FALSE(W.NewAppNotReference(false, 1, 1));
    EXPECT_TRUE(Targets.isEmpty());
    ASSERT_FALSE(Fx.Context().UI().FBoxes.empty());
    EXPECT_EQ(Fx.Context().UI().FBoxes.back().caption, QStringLiteral("Wrong Reference Range"));
    // The mask keeps the icon bits of the box flags, so the test does not depend on which buttons
    // the box has.
    EXPECT_EQ(Fx.Context().UI().FBoxes.back().flags & 0xF0, MsgBox::IconWarning);

    // Within the one margin note.
    const size_t boxes = Fx.Context().UI().FBoxes.size();
    // Both ends lie in the same note, from the start of "inner" to the end of "note", so there is
    // no boundary to cross and the number of boxes must stay as it was.
    W.SetCaretMark(At("note") + 4, At("inner"));
    EXPECT_TRUE(W.NewAppNotReference(false, 1, 1));
    EXPECT_EQ(Fx.Context().UI().FBoxes.size(), boxes);
    EXPECT_EQ(Targets.size(), 1);
}

TEST_F(TTxtWndTest, CrossReferenceIsRaisedOverAFootnoteMark)
{
    TTxtWnd& W = Open("alpha beta{ A1\\\\ } gamma\r\n");
    // The caret stands at the mark's opening brace. The blank after that brace starts a new word,
    // so "beta{" is one word and the mark's own text is the next, wBeta + 1.
    const int32_t end = At("{ A1");
    const int32_t wBeta = Text().Pos2Wort(At("beta"));
    W.SetCaretMark(end, -1);
    EXPECT_FALSE(W.NewAppNotReference(true, 1, 1)) << "a cross reference closes no step here";
    ASSERT_EQ(Targets.size(), 1);
    EXPECT_EQ(Targets[0], QStringLiteral("crossref 1 %1 %1").arg(wBeta + 1));

    Targets.clear();
    // The same caret serves both kinds: the plain entry names the same word as the cross
    // reference, but succeeds and carries the flag 3.
    EXPECT_TRUE(W.NewAppNotReference(false, 1, 1));
    ASSERT_EQ(Targets.size(), 1);
    EXPECT_EQ(Targets[0], QStringLiteral("entry 1 %1 %1 3").arg(wBeta + 1));
}

TEST_F(TTxtWndTest, MarkShiftDependsOnTheHalfOfTheWord)
{
    Open("alpha beta gamma\r\n");
    const int32_t beta = At("beta");  // "beta" spans 4 bytes
    const int32_t b = Text().Pos2Wort(beta);
    struct TCase {
        int32_t at;
        TChangeWord shift;
    };
    // The third number less the second is the shift, here +2 because a mark holds two blanks. Up
    // to one byte into "beta" the mark goes before the word, so the words from b on move; from
    // three bytes on it goes behind it, so they move from b + 1.
    const TCase cases[] = {
        {beta, {b, b, b + 2}},
        {beta + 1, {b, b, b + 2}},
        {beta + 3, {b + 1, b + 1, b + 3}},
        {beta + 4, {b + 1, b + 1, b + 3}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.at - beta);
        EXPECT_EQ(TMarkInsertion::ShiftFor(Text(), c.at), c.shift);
    }
}

TEST_F(TTxtWndTest, SingleFootnoteMarkIsInsertedNumberedAndShiftsEveryPartsEntries)
{
    TTxtWnd& W = Open("alpha beta gamma delta\r\n");
    const int32_t wAlpha = Text().Pos2Wort(At("alpha"));
    const int32_t wGamma = Text().Pos2Wort(At("gamma"));
    const int32_t wDelta = Text().Pos2Wort(At("delta"));
    // One entry lies before the place of the mark and two behind it, spread over both parts, so
    // the test sees that the first stays and that part 2 is shifted although the mark belongs to
    // part 1.
    App(1).NewReference(1, wAlpha, wAlpha, true, 0);
    App(1).NewReference(1, wDelta, wDelta, true, 0);
    App(2).NewReference(1, wGamma, wGamma, true, 0);
    // Style 1 puts a single mark at the caret; styles 2 and 3 put something at both ends of a
    // selection.
    App(1).FootnoteStyle = 1;

    // This is the end of "beta", four bytes into the word, so the shift starts with the next word,
    // gamma.
    W.SetCaretMark(At(" gamma"), -1);
    const size_t undos = D->ChangeWordQueue().size();
    EXPECT_TRUE(W.NewAppNotReference(false, 1, 1));
    EXPECT_TRUE(Body().startsWith("alpha beta{ A1|")) << Body().constData();
    EXPECT_TRUE(Body().contains("\\1\\F}\\ } gamma")) << Body().constData();
    EXPECT_EQ(EntryWords(App(1)), (std::vector<int32_t>{wAlpha, wDelta + 2}));
    EXPECT_EQ(EntryWords(App(2)), (std::vector<int32_t>{wGamma + 2}));
    EXPECT_EQ(D->ChangeWordQueue().size(), undos) << "the shift is applied at once";
    ASSERT_EQ(Targets.size(), 1);
    // The mark takes the word number gamma had, and gamma itself moves on by two. With gamma as
    // word 3, the entry is for word 3 and gamma becomes word 5.
    EXPECT_EQ(Targets[0], QStringLiteral("entry 1 %1 %1 -1").arg(wGamma));
    EXPECT_EQ(Text().Pos2Wort(At("gamma")), wGamma + 2);
}

TEST_F(TTxtWndTest, FootnoteCommandsWithoutAPlaceForTheMark)
{
    TTxtWnd& W = Open("alpha beta gamma\r\n");
    App(1).FootnoteStyle = 1;
    // A selection without a mark of the part: the self-closing box.
    W.SetCaretMark(At("gamma"), At("beta"));
    EXPECT_FALSE(W.NewAppNotReference(false, 1, 1));
    ASSERT_EQ(Fx.Context().UI().FBoxes.size(), 1u);
    EXPECT_EQ(Fx.Context().UI().FBoxes[0].text, QStringLiteral("New single footnotes cannot be created for highlighted text."));
    EXPECT_EQ(Fx.Context().UI().FBoxes[0].caption, QStringLiteral("Insert footnote"));
    // The box closes by itself after 5000 milliseconds.
    EXPECT_EQ(Fx.Context().UI().FBoxes[0].timeoutMs, 5000u);
    // A locked main text places no mark, in any style.
    Text().ReadOnly = true;
    // A style that wrote its mark before noticing the lock would show up as a difference from this
    // copy.
    const QByteArray before = Body();
    for (uint8_t style : {1, 2, 3}) {
        App(1).FootnoteStyle = style;
        W.SetCaretMark(At("beta"), -1);
        EXPECT_FALSE(W.NewAppNotReference(false, 1, 1));
    }
    EXPECT_EQ(Body(), before);
    EXPECT_TRUE(Targets.isEmpty());
}

TEST_F(TTxtWndTest, FramedFootnotesMarkBothEnds)
{
    struct TCase {
        uint8_t style;
        const char* startHead;
        const char* endHead;
    };
    // Style 2 ends with a back reference that names the start mark by its id; style 3 ends with a
    // second mark of the same kind.
    const TCase cases[] = {{2, "{ A1|", "{ R|D"}, {3, "{ A1|", "{ A1|"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.style);
        TTxtWnd& W = Open("alpha beta gamma delta\r\n");
        App(1).FootnoteStyle = c.style;
        const int32_t wBeta = Text().Pos2Wort(At("beta"));
        const int32_t wGamma = Text().Pos2Wort(At("gamma"));
        W.SetCaretMark(At(" delta"), At("beta"));
        Targets.clear();
        EXPECT_TRUE(W.NewAppNotReference(false, 1, 1));
        const QByteArray body = Body();
        // The start mark must stand right after the blank behind "alpha", where "beta" began, and
        // the end mark right after the five letters of "gamma".
        const int32_t start = int32_t(body.indexOf("alpha ") + 6);
        EXPECT_EQ(body.mid(start, int32_t(qstrlen(c.startHead))), QByteArray(c.startHead)) << body.constData();
        const int32_t end = int32_t(body.indexOf("gamma") + 5);
        EXPECT_EQ(body.mid(end, int32_t(qstrlen(c.endHead))), QByteArray(c.endHead)) << body.constData();
        EXPECT_EQ(body.count("\\F}\\ }"), 2) << "both marks are numbered: " << body.constData();
        if (c.style == 2) {
            // The start mark and the back reference share the new id.
            const QByteArray id = body.mid(end + 5, body.indexOf('\\', end) - end - 5);
            // If the end reads "{ R|Dab\", the id is "ab": the bytes from offset 5 up to the next
            // backslash. The start mark's parameters, up to its own first backslash, must then
            // contain "|Dab".
            const QByteArray startParams = body.mid(start, body.indexOf('\\', start) - start);
            EXPECT_FALSE(id.isEmpty());
            EXPECT_TRUE(startParams.contains("|D" + id)) << body.constData();
        }
        ASSERT_EQ(Targets.size(), 1);
        // The entry spans from mark to mark, not from word to word. With beta as word 2 and gamma
        // as word 3, the start mark adds two words and is itself word 3, gamma becomes 5 and the
        // end mark is 6: wBeta + 1 and wGamma + 3.
        EXPECT_EQ(Targets[0], QStringLiteral("entry 1 %1 %2 -1").arg(wBeta + 1).arg(wGamma + 3));
        D->CloseWithoutSaving();
        TDChildFixture::Settle();
    }
}

// A mark holds a number span of its own and spans do not nest: a mark
// placed inside a span lost its opening in the clean-up of the next save,
// and its number stayed in the text.
TEST_F(TTxtWndTest, FootnoteMarksInASpanStandOutsideItAndSurviveTheCleanUp)
{
    struct TCase {
        uint8_t style;
        bool selection;  // "beta gamma" selected, else the caret before " beta"
        int32_t marks;
    };
    const TCase cases[] = {{1, false, 1}, {3, true, 2}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.style);
        TTxtWnd& W = Open("{Fi+\\alpha beta gamma\\F} delta\r\n");
        App(1).FootnoteStyle = c.style;
        // Three bytes before " delta" is the span's closing "\F}", so the selection ends behind
        // "gamma" but still inside the span.
        if (c.selection)
            W.SetCaretMark(At(" delta") - 3, At("beta"));
        else
            W.SetCaretMark(At(" beta"), -1);
        Targets.clear();
        EXPECT_TRUE(W.NewAppNotReference(false, 1, 1));
        const QByteArray body = Body();
        // The span is closed in front of each mark and opened again with the same "{Fi+\" behind
        // it, so each mark stands between two spans.
        EXPECT_EQ(body.count("\\F}{ A1|"), c.marks) << body.constData();
        EXPECT_EQ(body.count("\\ }{Fi+\\"), c.marks) << body.constData();
        // The clean-up must not take away the opening of a mark; the count before and after has to
        // agree.
        Text().CleanUp(0);
        EXPECT_EQ(Body().count("{ A1|"), c.marks) << Body().constData();
        ASSERT_EQ(Targets.size(), 1);
        // The pieces are "entry", the part, the first word, the last word and the flags, so 2 and
        // 3 are the words. Both must be footnote marks; with a single mark they are the same word.
        const QStringList entry = Targets[0].split(u' ');
        EXPECT_TRUE(Text().IsFootnote(entry[2].toInt())) << Targets[0].toStdString();
        EXPECT_TRUE(Text().IsFootnote(entry[3].toInt())) << Targets[0].toStdString();
        D->CloseWithoutSaving();
        TDChildFixture::Settle();
    }
}

TEST_F(TTxtWndTest, SectionBreakTakesOverTheFollowingSectionsFormat)
{
    TTxtWnd& W = Open("one\r\ntwo\r\nthree{S\\C2\\S}\r\nfour\r\n");
    W.SetCaretMark(At("two") + 1, -1);
    EXPECT_TRUE(W.InsertAbschnitt(W.GetPosCaret(), -1));
    // A section tag closes the text in front of it, so "{S\C2\S}" after "three" governed all three
    // paragraphs. The new break after "two" takes that tag over, and the text that remains up to
    // "three" gets an empty one. The caret was inside "two", yet the tag goes to the end of the
    // paragraph.
    EXPECT_EQ(Body().toStdString(), std::string("one\r\ntwo{S\\C2\\S}\r\nthree{S\\\\S}\r\nfour\r\n"));
    TAbschnitt format;
    Text().Pos2Abschnitt(At("one"), format);
    EXPECT_EQ(format.nSpalten, 2) << "the new section has the format the later one had";
    Text().Pos2Abschnitt(At("three"), format);
    EXPECT_NE(format.nSpalten, 2);

    // The paragraph already ends with a section tag: only the step.
    const QByteArray before = Body();
    // The call still reports success, although it adds no second tag.
    EXPECT_TRUE(W.InsertAbschnitt(At("two"), -1));
    EXPECT_EQ(Body(), before);
    // Not with a selection.
    EXPECT_FALSE(W.InsertAbschnitt(At("one"), At("one") + 2));
    EXPECT_EQ(Body(), before);
}

TEST_F(TTxtWndTest, ChapterIdentifierPlaces)
{
    TTxtWnd& W = Open("alpha beta{I\\note\\I} gamma delta\r\n");
    struct TCase {
        const char* name;
        const char* from;
        int32_t fromOffset;
        const char* to;  // null: no selection
        bool can;
    };
    // "ote" is found inside "note", so that selection ends within the margin. The one before it
    // has both ends in the text but takes in the whole margin, and is refused as well.
    const TCase cases[] = {
        {"caret in text", "alpha", 0, nullptr, true},
        {"caret in a margin", "note", 1, nullptr, false},
        {"selection in text", "gamma", 0, " delta", true},
        {"selection over a margin's opening", "alpha", 0, " gamma", false},
        {"selection ending in a margin", "alpha", 0, "ote", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t n = At(c.from) + c.fromOffset;
        EXPECT_EQ(W.CanInsertChapter(n, c.to != nullptr ? At(c.to) : -1), c.can);
    }
    // A negative position is refused too.
    EXPECT_FALSE(W.CanInsertChapter(-1, -1));

    // Given a string, InsertChapter writes a new identifier at the position, in a "Fv+" span of
    // its own; given a second position, it puts the chapter tags around the text already there.
    EXPECT_TRUE(W.InsertChapter(At("alpha"), QStringLiteral("I")));
    EXPECT_TRUE(Body().startsWith("{C\\{Fv+\\I\\F}\\C}alpha")) << Body().constData();
    EXPECT_TRUE(W.InsertChapter(At("gamma"), At(" delta")));
    EXPECT_TRUE(Body().contains("{C\\gamma\\C} delta")) << Body().constData();
    const int beeps = Fx.Context().UI().FBeeps;
    // The refusal inside the margin comes with exactly one beep.
    EXPECT_FALSE(W.InsertChapter(At("note") + 1, QStringLiteral("II")));
    EXPECT_EQ(Fx.Context().UI().FBeeps, beeps + 1);
}

TEST_F(TTxtWndTest, ChapterAndSectionCommandsCloseTheirSteps)
{
    TTxtWnd& W = Open("alpha beta\r\ngamma\r\n");
    // The chapter command asks for the identifier; the answer has to be queued before the command
    // runs.
    Fx.Context().UI().FInputs.push_back(QStringLiteral("1"));
    W.SetCaretMark(At("alpha"), -1);
    W.PerformCommand(41012, 0);
    EXPECT_TRUE(Body().startsWith("{C\\{Fv+\\1\\F}\\C}alpha")) << Body().constData();
    // Read directly after each command, this is the number of the step that command closed: 1146
    // for the chapter, 1152 for the section break.
    EXPECT_EQ(D->GetUndoID(0), 1146);
    W.SetCaretMark(At("beta"), -1);
    W.PerformCommand(41014, 0);
    EXPECT_TRUE(Body().contains("beta{S\\\\S}\r\n")) << Body().constData();
    EXPECT_EQ(D->GetUndoID(0), 1152);
}

TEST_F(TTxtWndTest, SynchronisationCommandsAreRenumberedAndCleared)
{
    TTxtWnd& W = Open("a{Q\\s:7\\Q} b{Q\\s\\Q} c{Q\\s+:\\Q} d{Q\\x:3\\Q} e{Q\\s:\\Q}\r\n");
    W.PerformCommand(41265, 0);
    // Old numbers do not count: 7 becomes 1, and the tag without a colon gets one with its number
    // 2. The "s+" tag keeps its form but changes the numbering behind it, so the last tag is 1-1
    // and not 3. Tags of the kind "x" are left alone.
    EXPECT_EQ(Body().toStdString(), std::string("a{Q\\s:1\\Q} b{Q\\s:2\\Q} c{Q\\s+:\\Q} d{Q\\x:3\\Q} e{Q\\s:1-1\\Q}\r\n"));
    EXPECT_EQ(D->GetUndoID(0), 1144);

    EXPECT_FALSE(W.RenumberSyncCommands(false)) << "nothing left to change";
    // With true the numbers are removed and the colon stays, so the tag that had no colon at first
    // now has one.
    EXPECT_TRUE(W.RenumberSyncCommands(true));
    EXPECT_EQ(Body().toStdString(), std::string("a{Q\\s:\\Q} b{Q\\s:\\Q} c{Q\\s+:\\Q} d{Q\\x:3\\Q} e{Q\\s:\\Q}\r\n"));
}

TEST_F(TTxtWndTest, ShiftReferencesQueuesTheWordChanges)
{
    TTxtWnd& W = Open("alpha beta gamma delta epsilon zeta eta theta\r\n");
    const int32_t b = Text().Pos2Wort(At("beta"));
    W.SetCaretMark(At("beta"), -1);
    W.ShiftReferences(3);
    ASSERT_EQ(D->ChangeWordQueue().size(), 1u);
    // Read as a move from b - 3 to b, a shift of +3 that waits in the queue.
    EXPECT_EQ(D->ChangeWordQueue()[0], (TChangeWord{b, b - 3, b}));

    // A negative shift over a selection: the end's change is applied
    // first, the start's stays queued.
    Open("alpha beta gamma delta epsilon zeta eta theta\r\n");
    // D now names the second document. Its text is the same, so b still holds; the first document
    // stays open until TearDown.
    TTxtWnd& W2 = dynamic_cast<TTxtWnd&>(TDChildFixture::Window(*D));
    const int32_t c = Text().Pos2Wort(At("delta"));
    // With beta as word 2, delta is 4 and e is 6. The entry at 7 goes to 9 by the end's change of
    // +2, and the start's change of -2 still in the queue makes up for it, so that words behind
    // the selection come out even.
    const int32_t e = 2 * c - b;
    App(1).NewReference(1, e + 1, e + 1, true, 0);
    W2.SetCaretMark(At("delta"), At("beta"));
    W2.ShiftReferences(-2);
    EXPECT_EQ(EntryWords(App(1)), (std::vector<int32_t>{e + 3}));
    ASSERT_EQ(D->ChangeWordQueue().size(), 1u);
    EXPECT_EQ(D->ChangeWordQueue()[0], (TChangeWord{b, b, b - 2}));
}

TEST_F(TTxtWndTest, SynchronizeMovesToTheWordAndHighlightsTheRange)
{
    TTxtWnd& W = Open("alpha beta{ A1\\\\ } gamma delta\r\n");
    const int32_t wAlpha = Text().Pos2Wort(At("alpha"));
    const int32_t wGamma = Text().Pos2Wort(At("gamma"));
    // The highlight does not end inside the mark after the second word.
    W.Synchronize(wAlpha, wAlpha + 1, false);
    EXPECT_EQ(W.GetPosCaret(), At("alpha"));
    // The caret is at the start of the range and the mark at its end. By blanks the second word is
    // "beta{", so its plain end would lie behind the opening brace; the highlight runs on past the
    // whole mark.
    EXPECT_EQ(W.GetPosMark(), At(" gamma"));

    // The word that starts right after a mark's opening: before the mark.
    W.Synchronize(Text().Pos2Wort(At("{ A1") + 2), -1, false);
    // The caret goes in front of the opening brace, two bytes before the word's first byte. The
    // missing second word leaves no highlight.
    EXPECT_EQ(W.GetPosCaret(), At("{ A1"));
    EXPECT_LT(W.GetPosMark(), 0);

    W.Synchronize(wGamma, wGamma, false);
    EXPECT_EQ(W.GetPosCaret(), At("gamma"));
    EXPECT_EQ(W.GetPosMark(), At(" delta"));
    // A word beyond the text changes nothing.
    W.Synchronize(wGamma + 100, -1, false);
    EXPECT_EQ(W.GetPosCaret(), At("gamma"));
}

TEST_F(TTxtWndTest, FailedMarkInsertionLeavesTheEntriesWhereTheyWere)
{
    Open("alpha beta gamma\r\n");
    const int32_t wGamma = Text().Pos2Wort(At("gamma"));
    App(1).NewReference(1, wGamma, wGamma, true, 0);
    const QByteArray before = Body();
    TMarkInsertion marks(*D, Text());
    // The position lies behind the end of the text, so the insertion throws. Body, entries and
    // queue must all be as before: a shift made ahead of the text change would leave the entry two
    // words too far on.
    EXPECT_THROW(marks.Insert(Text().PosLast() + 10, "{ A1\\\\ }"), EQrxError);
    EXPECT_EQ(Body(), before);
    EXPECT_EQ(EntryWords(App(1)), (std::vector<int32_t>{wGamma}));
    EXPECT_TRUE(D->ChangeWordQueue().empty());
}

TEST_F(TTxtWndTest, TableOfContentsIsRefusedInsideAnArea)
{
    TTxtWnd& W = Open("alpha{I\\note\\I} beta\r\n");
    const QByteArray before = Body();
    const int beeps = Fx.Context().UI().FBeeps;
    W.SetCaretMark(At("note") + 1, -1);
    W.PerformCommand(41029, 0);
    // Here only the mark is inside the note and the caret is in plain text; one end inside is
    // enough for the refusal.
    W.SetCaretMark(At("beta"), At("note") + 1);
    W.PerformCommand(41029, 0);
    EXPECT_EQ(Fx.Context().UI().FBeeps, beeps + 2);
    EXPECT_EQ(Body(), before);
}

TEST_F(TTxtWndTest, StatusBarShowsThePageOfTheCaret)
{
    TTxtWnd& W = Open("alpha beta\r\ngamma delta\r\n");
    // The pages are set by hand. A is where a page ends: page 4 runs up to "gamma" and page 5 to
    // the end of the text, which puts "beta" on 4 and "delta" on 5.
    D->Umbruch = std::make_unique<TUmbruch>(D);
    TUmbruchPage& first = D->Umbruch->GetPages(1);
    first.A = At("gamma");
    first.Page = 4;
    first.PTyp = 0;
    TUmbruchPage& second = D->Umbruch->GetPages(2);
    second.A = Text().PosLast();
    second.Page = 5;
    second.PTyp = 0;
    // Opening the window may have logged pages already; after this, what is found comes from the
    // caret moves below.
    Fx.Host().Log.clear();
    W.SetCaretMark(At("delta"), -1);
    // Asserted because last() must not be called on an empty list.
    ASSERT_FALSE(Fx.Host().Log.filter(QStringLiteral("page ")).isEmpty());
    EXPECT_EQ(Fx.Host().Log.filter(QStringLiteral("page ")).last(), QStringLiteral("page ") + second.FormattedPageNumber());
    EXPECT_EQ(second.FormattedPageNumber(), QStringLiteral("5"));
    W.SetCaretMark(At("beta"), -1);
    EXPECT_EQ(Fx.Host().Log.filter(QStringLiteral("page ")).last(), QStringLiteral("page 4"));
}

TEST_F(TTxtWndTest, CopyFootnoteReferenceGivesTheMarkAnIdAndCopiesAReference)
{
    // The recording clipboard has to be in use before the command copies.
    TRecordingClipboard& clipboard = Fx.Context().UseClipboard();
    TTxtWnd& W = Open("alpha beta{ A1|I1|Z1\\{F\\1\\F}\\ } gamma\r\n");
    W.SetCaretMark(At("alpha"), -1);
    // The caret is at "alpha" without a selection, and the mark further on is found. The call
    // returns true because it changed the text by adding the id.
    EXPECT_TRUE(W.CopyFootnoteReference(W.GetPosCaret(), -1));
    const QByteArray body = Body();
    const qsizetype idAt = body.indexOf("|D");
    ASSERT_GE(idAt, 0) << body.constData();
    // From "|Dab\" this takes "ab": two bytes are skipped and the backslash ends the id.
    const QByteArray id = body.mid(idAt + 2, body.indexOf('\\', idAt) - idAt - 2);
    EXPECT_FALSE(id.isEmpty());
    for (char c : id)
        EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) << id.constData();
    bool copied = false;
    // A single clipboard format must hold both the reference with the new id and the file path;
    // finding them in two different formats would not do.
    for (const QByteArray& data : clipboard.FData)
        copied = copied || (data.contains("{ R2|D" + id + "\\{F\\1\\F}\\ }") && data.contains("FilePath="));
    EXPECT_TRUE(copied);

    // A mark that has an id keeps it.
    EXPECT_FALSE(W.CopyFootnoteReference(At("alpha"), -1));
    EXPECT_EQ(Body(), body);

    // No mark in the range.
    EXPECT_FALSE(W.CopyFootnoteReference(At("gamma"), -1));
    ASSERT_FALSE(Fx.Context().UI().FBoxes.empty());
    EXPECT_EQ(Fx.Context().UI().FBoxes.back().text, QStringLiteral("No footnote found."));
    EXPECT_EQ(Fx.Context().UI().FBoxes.back().caption, QStringLiteral("No Footnote"));
}

namespace {

// Builds a chapter tag in which nothing but the line number is defined, so the tests can tell
// chapters apart by that one value.
QByteArray ChapterTag(int32_t lineNumber, const char* identifier)
{
    TChapter chapter;
    chapter.Undefine();
    chapter.LineNumber = lineNumber;
    QByteArray params;
    chapter.ToString(nullptr, params);
    return "{C" + params + "\\{Fv+\\" + identifier + "\\F}\\C}";
}

class TScriptedChapterDialog : public TMainTextDialogs {
public:
    explicit TScriptedChapterDialog(int32_t lineNumber) : FLineNumber(lineNumber) {}
    // Changes one field of the chapter it is given and confirms; the others go back as they came.
    bool ChapterDialog(TChapter& Chapter) override
    {
        Chapter.LineNumber = FLineNumber;
        return true;
    }

private:
    int32_t FLineNumber;
};

}  // namespace

TEST_F(TTxtWndTest, ChapterFormatsAreReadAndChanged)
{
    TTxtWnd& W = Open(ChapterTag(5, "I") + "alpha beta " + ChapterTag(7, "II") + "gamma " + ChapterTag(9, "III") +
                      "delta\r\n");
    TChapter format;
    // The governing chapter, then the tags inside a range.
    ASSERT_TRUE(W.GetChapterFormat(At("beta"), -1, format));
    EXPECT_EQ(format.LineNumber, 5);
    ASSERT_TRUE(W.GetChapterFormat(At("beta"), At("delta"), format));
    EXPECT_EQ(format.LineNumber, int32_t(0x80000001)) << "7 and 9 disagree";

    // Over a range, from the end backwards; Esc at the first tag and Yes
    // keep what was changed.
    SetCurrentEscapeCheck(std::make_unique<TEscapeAt>(std::vector<int32_t>{1}));
    // Answers the question that follows the Esc; it must be queued before the change starts.
    Fx.Context().UI().FAnswers.push_back(MsgBox::IdYes);
    TChapter eleven;
    eleven.Undefine();
    eleven.LineNumber = 11;
    // The tag in front of "delta" goes from 9 to 11, then the run stops and 7 is left. The result
    // is true because a change was kept.
    EXPECT_TRUE(W.ChangeChapters(At("beta"), At("delta"), eleven, false));
    // Puts back a check without a scripted Esc, so that the commands below are not stopped.
    SetCurrentEscapeCheck(std::make_unique<TPumpingEscapeCheck>());
    EXPECT_EQ(Fx.Context().UI().FBoxes.back().caption, QStringLiteral("Abort Formatting?"));
    EXPECT_EQ(Text().Pos2ChapterData(At("delta")).LineNumber, 11);
    EXPECT_EQ(Text().Pos2ChapterData(At("gamma")).LineNumber, 7);

    // The dialog on the chapter at the caret; the command is recorded.
    TMainTextDialogs::Install(std::make_unique<TScriptedChapterDialog>(3));
    W.SetCaretMark(At("beta"), -1);
    W.PerformCommand(41279, 0);
    // The dialog is removed here, so the replay below has to work from the format it is handed.
    TMainTextDialogs::Install(nullptr);
    EXPECT_EQ(Text().Pos2ChapterData(At("beta")).LineNumber, 3);
    EXPECT_EQ(D->GetUndoID(0), 1145);
    EXPECT_TRUE(Fx.Host().Recorded.filter(QStringLiteral("126")).size() == 1) << Fx.Host().Recorded.join(u'|').toStdString();

    // The command with a format, as macros replay it.
    W.SetCaretMark(At("gamma"), -1);
    W.WMCommand(126, eleven);
    EXPECT_EQ(Text().Pos2ChapterData(At("gamma")).LineNumber, 11);
}

TEST_F(TTxtWndTest, FormatChapterWithoutAChapterSaysSo)
{
    TTxtWnd& W = Open("alpha beta\r\n");
    EXPECT_FALSE(W.FormatChapter(At("beta"), -1));
    ASSERT_FALSE(Fx.Context().UI().FBoxes.empty());
    EXPECT_EQ(Fx.Context().UI().FBoxes.back().text, QStringLiteral("The present range does not include a chapter."));
    EXPECT_EQ(Fx.Context().UI().FBoxes.back().caption, QStringLiteral("No Chapter Found"));
}

TEST_F(TTxtWndTest, SectionFormatsAreChangedAndShared)
{
    TTxtWnd& W = Open("one\r\ntwo\r\nthree\r\n");
    TAbschnitt columns;
    // Undefined fields are left as they are in the text, so this changes the number of columns and
    // nothing else.
    columns.Undefine();
    columns.nSpalten = 2;
    W.SetCaretMark(At("two"), -1);
    EXPECT_TRUE(W.ChangeAbschnittFormat(At("two"), columns));
    TAbschnitt format;
    // Asked at "one" although the change was made at "two": without a break both belong to one
    // section.
    W.GetAbschnittFormat(At("one"), -1, format);
    EXPECT_EQ(format.nSpalten, 2);

    // A break after "one" makes two sections (the first takes the format
    // over); the common format of both keeps only what they share.
    EXPECT_TRUE(W.InsertAbschnitt(At("one"), -1));
    TAbschnitt three;
    three.Undefine();
    three.nSpalten = 3;
    EXPECT_TRUE(W.ChangeAbschnittFormat(At("two"), three));
    W.GetAbschnittFormat(At("one"), -1, format);
    EXPECT_EQ(format.nSpalten, 2);
    W.GetAbschnittFormat(At("two"), -1, format);
    EXPECT_EQ(format.nSpalten, 3);
    W.GetAbschnittFormat(At("one"), At("three"), format);
    // The two sections have 2 and 3 columns, so the common format must show neither value.
    EXPECT_NE(format.nSpalten, 2);
    EXPECT_NE(format.nSpalten, 3);

    // The command with a format over both sections.
    W.SetCaretMark(At("three"), At("one"));
    W.WMCommand(122, columns);
    W.GetAbschnittFormat(At("one"), At("three"), format);
    EXPECT_EQ(format.nSpalten, 2);
    EXPECT_EQ(D->GetUndoID(0), 1143);
}

TEST_F(TTxtWndTest, EditReferenceWithoutAFootnoteSaysSo)
{
    TTxtWnd& W = Open("alpha beta\r\n");
    W.SetCaretMark(At("beta"), -1);
    W.PerformCommand(41036, 0);
    ASSERT_FALSE(Fx.Context().UI().FBoxes.empty());
    EXPECT_EQ(Fx.Context().UI().FBoxes.back().text, QStringLiteral("There is no footnote to be formatted."));
    EXPECT_EQ(Fx.Context().UI().FBoxes.back().caption, QStringLiteral("No Footnote"));
}

namespace {

// The preferences as they were before the test changed them.
struct TPreferencesKept {
    // The copy is taken on construction and written back on destruction, so the preferences return
    // to their state even when a failed assertion leaves the test early.
    TPreferencesKept() : Saved(Preferences()) {}
    ~TPreferencesKept() { Preferences() = Saved; }
    TPreferences Saved;
};

// The queues the document's word-change undo records hold, oldest first.
std::vector<std::vector<TChangeWord>> WordChangeRecords(TDatei& D)
{
    // Copies the queues, so a list taken earlier is not altered by later commands. Records of
    // other kinds fail the cast and are passed over.
    std::vector<std::vector<TChangeWord>> queues;
    for (const std::unique_ptr<TUndo>& record : D.Undos->Records())
        if (auto* changes = dynamic_cast<TUndoWordChanges*>(record.get()))
            queues.push_back(changes->Changes);
    return queues;
}

}  // namespace

TEST_F(TTxtWndTest, CleanReferenceNumbersTheMarksOfTheSelectionOrToTheEnd)
{
    TTxtWnd& W = Open("alpha{ A1\\\\ } beta{ A1\\\\ } gamma{ A1\\\\ } delta\r\n");
    App(1).FootnoteStyle = 1;
    // The selection ends behind the second mark, so two of the three marks lie in it.
    W.SetCaretMark(At(" gamma"), At("alpha"));
    W.PerformCommand(41087, 0);
    EXPECT_TRUE(Body().contains("\\1\\F}\\ } beta")) << Body().constData();
    EXPECT_TRUE(Body().contains("\\2\\F}\\ } gamma")) << Body().constData();
    EXPECT_TRUE(Body().contains("gamma{ A1\\\\ } delta")) << "the mark after the selection stays";
    EXPECT_EQ(D->GetUndoID(0), 1138);

    // Without a selection the command runs from the caret to the end. The mark gets 3, as the
    // count takes in the two marks before the caret.
    W.SetCaretMark(At("gamma"), -1);
    W.PerformCommand(41087, 0);
    EXPECT_TRUE(Body().contains("\\3\\F}\\ } delta")) << Body().constData();
    const int32_t step = D->GetUndoID(0);
    const QByteArray before = Body();
    // With all numbers right the call returns false and leaves the text and the last undo step
    // untouched.
    EXPECT_FALSE(W.ClearReference(1, -1)) << "nothing left to refresh";
    EXPECT_EQ(Body(), before);
    EXPECT_EQ(D->GetUndoID(0), step);
}

TEST_F(TTxtWndTest, PasteWithNotesAppliesThePendingWordChangesFirst)
{
    TPreferencesKept kept;
    for (bool withNotes : {false, true}) {
        SCOPED_TRACE(withNotes);
        TTxtWnd& W = Open("alpha beta gamma delta\r\n");
        const int32_t wDelta = Text().Pos2Wort(At("delta"));
        App(1).NewReference(1, wDelta, wDelta, true, 0);
        D->ChangeWords({1, 1, 2});  // a repair still queued: the entry is word wDelta + 1 once applied
        Preferences().CopyPasteWithNotes = withNotes;
        W.SetCaretMark(At("alpha"), -1);
        // The text holds no blank and joins "alpha" to one word, so the paste shifts nothing
        // itself. The +1 seen with notes comes from the queued change alone; without notes the
        // entry keeps its old number.
        const QByteArray text = "new";
        TSchrift none;
        none.Undefine();
        EXPECT_TRUE(W.PasteData(ClipboardFormats::FormatName(ClipboardFormats::CF_UNICODETEXT), &text, 0, false, -1,
                                -1, none));
        EXPECT_TRUE(Body().startsWith("newalpha"));
        EXPECT_EQ(EntryWords(App(1)), (std::vector<int32_t>{withNotes ? wDelta + 1 : wDelta}));
        D->CloseWithoutSaving();
        TDChildFixture::Settle();
    }
}

// Undoing the command must give back the queue as it stood before it, so
// the first mark records it once; each mark's shift, applied at once,
// records its own queue.
TEST_F(TTxtWndTest, FirstMarkOfACommandRecordsThePendingWordChangesOnce)
{
    TTxtWnd& W = Open("alpha beta gamma delta epsilon\r\n");
    App(1).FootnoteStyle = 3;
    const TChangeWord repair{9, 8, 9};
    D->ChangeWords(repair);
    // Counted after the repair was queued, so records made by queueing it are not taken for the
    // command's own.
    const size_t before = WordChangeRecords(*D).size();
    W.SetCaretMark(At(" delta"), At("beta"));
    // The script for the chooser is empty and asking would cancel, so the parameter 1 has to name
    // the part.
    W.PerformCommand(41016, 1);
    const std::vector<std::vector<TChangeWord>> records = WordChangeRecords(*D);
    ASSERT_EQ(records.size(), before + 3) << "one for the command and one for each of the two marks";
    EXPECT_EQ(records[before], std::vector<TChangeWord>{repair});
    EXPECT_NE(std::find(records[before + 1].begin(), records[before + 1].end(), repair), records[before + 1].end())
        << "the end mark's shift joins the pending queue";
    // The end mark goes in first and applying its shift empties the queue, the repair included, so
    // nothing but the start mark's own shift is left for the last record.
    EXPECT_EQ(records[before + 2].size(), 1u) << "the start mark's shift alone";
    EXPECT_EQ(D->GetUndoID(0), 1139);
}

TEST_F(TTxtWndTest, SectionBreakGivesTheNewSectionTheHeaderAndFooterOfThePreviousOne)
{
    TTxtWnd& W = Open("one\r\ntwo\r\n");
    // Stays bound to the same header part, so the blocks can be read before and after the break.
    THdlFile& H = *D->Format->HdlFile();
    ASSERT_TRUE(HeaderBlock(H, 2).isEmpty()) << "one section to begin with";
    SetHeaderBlock(H, 1, {"head", "", "foot"});
    W.SetCaretMark(At("one") + 1, -1);
    EXPECT_TRUE(W.InsertAbschnitt(W.GetPosCaret(), -1));
    EXPECT_EQ(HeaderBlock(H, 1), (QList<QByteArray>{"head", "", "foot", "{S\\\\S}"}));
    // The break closes block 1 with a section tag and block 2 becomes a full copy, tag included.
    EXPECT_EQ(HeaderBlock(H, 2), HeaderBlock(H, 1));
}

TEST_F(TTxtWndTest, SynchronizeWithoutHighlightOnlyMovesTheCaret)
{
    TPreferencesKept kept;
    Preferences().HighlightSynchronized = false;
    TTxtWnd& W = Open("alpha beta gamma delta\r\n");
    // The range reaches from "beta" to "delta", but with the preference off the second word has no
    // effect.
    W.Synchronize(Text().Pos2Wort(At("beta")), Text().Pos2Wort(At("delta")), false);
    EXPECT_EQ(W.GetPosCaret(), At("beta"));
    EXPECT_LT(W.GetPosMark(), 0);
}

namespace {

// The part-number dialog: records the number it opens on, answers the
// next scripted choice.
class TScriptedPartDialog : public TLaunchedDialogs {
public:
    TScriptedPartDialog(std::deque<int32_t>& answers, std::vector<int32_t>& openedOn)
        : FAnswers(answers), FOpenedOn(openedOn)
    {
    }
    int32_t AppNotNrDialog(QWidget*, int32_t, int32_t, int32_t Selected) override
    {
        // Noted before the answer is given, so cancelled openings are listed too. An exhausted
        // script answers 0.
        FOpenedOn.push_back(Selected);
        const int32_t answer = FAnswers.empty() ? 0 : FAnswers.front();
        if (!FAnswers.empty())
            FAnswers.pop_front();
        return answer;
    }

private:
    std::deque<int32_t>& FAnswers;
    std::vector<int32_t>& FOpenedOn;
};

}  // namespace

TEST_F(TTxtWndTest, PartChooserOpensOnTheLastChoice)
{
    // Replaces the scripted chooser from SetUp, so that the remembering of the last choice is run
    // as well; the script moves one level down, to the dialog it opens.
    SetDocumentDialogs(std::make_unique<TWindowedDocumentDialogs>());
    std::vector<int32_t> openedOn;
    SetLaunchedDialogs(std::make_unique<TScriptedPartDialog>(Answers, openedOn));
    TTxtWnd& W = Open("alpha beta gamma\r\n");
    W.SetCaretMark(At("beta") + 1, -1);
    Answers = {2, 0, 1};
    for (int n = 0; n < 3; ++n)
        W.PerformCommand(41016, 0);
    // It opens on 1, and 2 is chosen; it opens on 2 and is cancelled; it opens on 2 again, and 1
    // is chosen. No part window is shown, so each of the three commands asks, and the cancelled
    // one leaves no entry in Targets.
    EXPECT_EQ(openedOn, (std::vector<int32_t>{1, 2, 2})) << "a cancelled choice leaves the last one";
    const int32_t w = Text().Pos2Wort(At("beta"));
    EXPECT_EQ(Targets, (QStringList{QStringLiteral("entry 2 %1 %1 -1").arg(w), QStringLiteral("entry 1 %1 %1 -1").arg(w)}));
}


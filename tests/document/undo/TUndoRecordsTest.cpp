/*
 * Checks the single kinds of undo record: text changes, window switches, queued word changes,
 * document format and sigla. The tests look at how a record folds into the one before it, what
 * undoing it does to the document, and whether the record written for the way back lets a redo
 * restore the later state. For text records the helpers Applied and InverseOf give the expected
 * result on plain strings, and N and M name the bytes on either side of the replaced range, not
 * part of it. Format and sigla records need a fixed order: Prepare1, the change, Prepare2, then
 * AddUndo.
 */
#include "tests/document/UndoTestSupport.h"
#include "document/TDatei.h"
#include "document/undo/TDocUndos.h"
#include "document/undo/TUndoDocumentFormat.h"
#include "document/undo/TUndoSigla.h"
#include "document/undo/TUndoWordChanges.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/store/TUndoActivation.h"
#include "document/text/store/TUndoFile.h"
#include "document/text/store/TUndoSteps.h"
#include "platform/Errors.h"
#include "support/TestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <stdexcept>

namespace {

// Copies the text records out of the store and leaves out other kinds. The copies stay as they are
// when a later change folds into the stored record, so a test has to fetch them again to see the
// new state.
std::vector<TUndoFile> FileRecords(TDocUndos& undos)
{
    std::vector<TUndoFile> records;
    for (const auto& record : undos.Records())
        if (auto* file = dynamic_cast<TUndoFile*>(record.get()))
            records.push_back(*file);
    return records;
}

// A record applied to a plain string: Txt between N and M.
QByteArray Applied(QByteArray text, const TUndoFile& r)
{
    // Here N and M count from 0, and the bytes strictly between them are replaced. N = 1 and M = 4
    // replace bytes 2 and 3, and M = N + 1 replaces nothing and only inserts.
    return text.replace(r.N + 1, r.M - r.N - 1, r.Txt);
}

// The inverse of replacing the bytes between N and M of text by PC.
TUndoFile InverseOf(const QByteArray& text, int32_t N, int32_t M, const QByteArray& PC)
{
    // M must be measured in the text after the change. Replacing between 1 and 4 of "abcdef" by
    // "XYZ" gives "abXYZef"; the inverse has N 1, M 1 + 3 + 1 = 5 and Txt "cd", and applying it
    // returns "abcdef".
    TUndoFile r;
    r.N = N;
    r.M = N + int32_t(PC.size()) + 1;
    r.Txt = text.mid(N + 1, M - N - 1);
    return r;
}

// Only four different letters are used, so equal neighbours and chance matches are frequent, which
// is where a delta or a merge could pick the wrong place.
QByteArray RandomText(std::mt19937& rng, int32_t n)
{
    QByteArray s;
    for (int32_t i = 0; i < n; ++i)
        s += char('a' + rng() % 4);
    return s;
}

// While it lives, format changes of a document reach the documents given.
struct TAssociation {
    // The list is copied into the function, but the documents in it are only pointed to and must
    // outlive this object.
    explicit TAssociation(std::vector<TDatei*> others)
    {
        TUndoDocumentFormat::OpenCombFiles() = [others](TDatei&) { return others; };
    }
    // Puts in a function that returns no documents, not the one found at the start, so only one
    // association can be in use at a time.
    ~TAssociation()
    {
        TUndoDocumentFormat::OpenCombFiles() = [](TDatei&) { return std::vector<TDatei*>(); };
    }
};

// A format change as a format dialog makes it.
template <class Fn>
void ChangeFormat(TDatei& D, int32_t nApp, int32_t nNot, Fn change)
{
    // Prepare1 has to see the format before the change and Prepare2 after it, since the record
    // holds the difference. The id given to AddUndo closes the step at once, so no SetUndo
    // follows. A count of -1 is passed for parts whose number stays the same.
    auto record = std::make_unique<TUndoDocumentFormat>();
    record->Prepare1(*D.Format, nApp, nNot);
    change(*D.Format);
    record->Prepare2(*D.Format, true);
    D.AddUndo(std::move(record), TUndoSteps::DocumentFormat);
}

// Fails as soon as a change of its part reaches it, which breaks off an undo in the middle of
// applying a record.
class TThrowingWindow : public TFakeWindow {
public:
    using TFakeWindow::TFakeWindow;
    void Insert(int32_t, int32_t, const char*) override { throw std::runtime_error("window failed"); }
};

}  // namespace

// ---- text changes ----

TEST(TUndoFile, TypedLettersFoldIntoOneRecord)
{
    // The letter at position 8 gives N 7 and M 9 with an empty Txt: undoing it replaces one byte
    // by nothing. The second letter only moves M to 10, although the step was closed in between,
    // and one undo then removes both.
    TUndoScene scene;
    const int32_t p = 8;
    scene.Type(p, "a");
    scene.Doc().SetUndo(TUndoSteps::Edit, false);
    std::vector<TUndoFile> records = FileRecords(scene.Undos());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].N, p - 1);
    EXPECT_EQ(records[0].M, p + 1);
    EXPECT_EQ(records[0].Txt, QByteArray());
    scene.Type(p + 1, "b");
    scene.Doc().SetUndo(TUndoSteps::Edit, false);
    records = FileRecords(scene.Undos());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].N, p - 1);
    EXPECT_EQ(records[0].M, p + 2);
    EXPECT_EQ(records[0].Txt, QByteArray());
    scene.Doc().Undo(false);
    EXPECT_EQ(MainText(scene.Doc()).left(10), QByteArray("Gallia est"));
}

TEST(TUndoFile, DeletingASelectionAndTypingOverIt)
{
    // A closed step takes in only a change of the same kind, and typing is not a deletion, so
    // closing in between gives two records. In an open step the kind does not matter and the
    // letter joins the deletion it touches.
    struct {
        const char* name;
        bool closeBetween;
        size_t wantRecords;
    } cases[] = {
        {"after a closed step: two records", true, 2},
        {"inside one open step: one record", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TUndoScene scene;
        scene.Change(im_Delete, 7, 13, "");  // "est o"
        if (c.closeBetween)
            scene.Doc().SetUndo(TUndoSteps::Delete, false);
        scene.Type(8, "X");
        scene.Doc().SetUndo(TUndoSteps::Edit, false);
        EXPECT_EQ(FileRecords(scene.Undos()).size(), c.wantRecords);
        EXPECT_EQ(MainText(scene.Doc()).left(15), QByteArray("Gallia Xmnis di"));
        // There are one or two steps to undo depending on the case, so the loop runs until none is
        // left.
        while (scene.Doc().CanUndo())
            scene.Doc().Undo(false);
        EXPECT_EQ(MainText(scene.Doc()).left(16), QByteArray("Gallia est omnis"));
    }
}

TEST(TUndoFile, AMergedRecordUndoesBothChanges)
{
    TTestContext test;
    TFakeDatei doc;
    int32_t merged = 0;
    for (uint32_t seed = 1; seed <= 2000; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        const QByteArray t0 = RandomText(rng, 12);
        // n1 is at most 10 and m1 at most 12, so the change stays inside the 12 bytes and replaces
        // up to three of them. With n1 = 10, m1 is 11 or 12 and at most the last byte goes.
        const int32_t n1 = int32_t(rng() % 11);
        const int32_t m1 = n1 + 1 + int32_t(rng() % uint32_t(std::min(4, 12 - n1)));
        const QByteArray pc1 = RandomText(rng, int32_t(rng() % 4));
        TUndoFile P = InverseOf(t0, n1, m1, pc1);
        const QByteArray t1 = QByteArray(t0).replace(n1 + 1, m1 - n1 - 1, pc1);
        ASSERT_EQ(Applied(t1, P), t0);
        // The second change starts between three bytes before the first one's N and four after it,
        // so that the two often touch or overlap. A start past the end of the shortened text is
        // skipped.
        const int32_t n2 = std::max(0, P.N - 3 + int32_t(rng() % 8));
        if (n2 >= int32_t(t1.size()))
            continue;
        const int32_t m2 = n2 + 1 + int32_t(rng() % uint32_t(std::min<int32_t>(4, int32_t(t1.size()) - n2)));
        const QByteArray pc2 = RandomText(rng, int32_t(rng() % 4));
        TUndoFile A = InverseOf(t1, n2, m2, pc2);
        const QByteArray t2 = QByteArray(t1).replace(n2 + 1, m2 - n2 - 1, pc2);
        ASSERT_EQ(Applied(t2, A), t1);
        // P is the older record and takes in the newer A. Afterwards P alone must lead from t2,
        // the text after both changes, straight to t0. Pairs that Merge refuses are left out.
        if (!P.Merge(doc, A))
            continue;
        ++merged;
        ASSERT_EQ(Applied(t2, P), t0) << "t0 " << t0.constData() << " t2 " << t2.constData();
    }
    // Without this count the test would also pass if Merge refused every pair.
    EXPECT_GT(merged, 500);
}

TEST(TUndoFile, AfterAClosedStepOnlyALikeChangeFolds)
{
    struct {
        const char* name;
        int32_t stop;
        bool macro;
        TInsertMode last;
        TInsertMode now;
        bool want;
    } cases[] = {
        {"typing on", TUndoSteps::Edit, false, im_Keyboard, im_Keyboard, true},
        {"while a macro plays", TUndoSteps::Edit, true, im_Keyboard, im_Keyboard, false},
        {"after a macro's step", TUndoSteps::Macro, false, im_Keyboard, im_Keyboard, false},
        {"a change of no kind", TUndoSteps::Edit, false, im_None, im_None, false},
        {"the kind changed", TUndoSteps::Edit, false, im_Keyboard, im_Delete, false},
        {"an open step takes any kind", 0, true, im_Keyboard, im_Delete, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TUndoScene scene;
        TUndoFile P;
        // P stands for a byte put in at 5 and A for the next one at 6, as when typing goes on. The
        // records touch in each case, so only the closing id, the macro and the two kinds decide.
        P.Fl = 0;
        P.N = 4;
        P.M = 6;
        P.Stop = c.stop;
        TUndoFile A;
        A.Fl = 0;
        A.N = 5;
        A.M = 7;
        scene.Text().LastInsertMode = c.last;
        scene.Text().InsertMode = c.now;
        MacroPlaying() = c.macro;
        EXPECT_EQ(P.Merge(scene.Doc(), A), c.want);
        // The macro flag is shared beyond this scene, so it is lowered again before the next case
        // and the following tests.
        MacroPlaying() = false;
    }
}

TEST(TUndoFile, APartThatTakesNoUndoBeepsAndTheRunGoesOn)
{
    TUndoScene scene;
    TDCFile& notes = *scene.Doc().Format->NotFile(1);
    const QByteArray notesBefore = PartContent(notes);
    scene.Change(im_Insert, 0, 1, "text ");
    // The insertion goes to the notes directly and not through the scene's Change, so its kind has
    // to be set here. It joins the same open step as the main text's insertion.
    notes.InsertMode = im_Insert;
    notes.Ins(0, 1, "note ");
    scene.Doc().SetUndo(TUndoSteps::InsertText, false);
    // From here on the notes refuse changes. The undo meets their record first, as the newest one,
    // beeps and still goes on to the main text's record.
    notes.InsMode = uiNever;
    scene.Doc().Undo(false);
    EXPECT_EQ(scene.UI().FBeeps, 1);
    EXPECT_EQ(PartContent(notes), "note " + notesBefore);
    EXPECT_EQ(MainText(scene.Doc()).left(6), QByteArray("Gallia"));
    // A record for redo may be written only for a change that was really taken back. One for the
    // notes would make a redo insert "note " a second time.
    int32_t textChanges = 0;
    for (const auto& record : StreamRecords(scene.Undos().R()))
        textChanges += record->ClassIndex() == TUndo::ciUndoFile ? 1 : 0;
    EXPECT_EQ(textChanges, 1) << "the main text's way back only";
}

TEST(TUndoFile, LongRunsAndMarkupRepaintTheWindowOnceAtTheEnd)
{
    struct {
        const char* name;
        int32_t records;
        bool markup;
        int32_t wantRepaints;
    } cases[] = {
        {"a short run repaints with each change", 3, false, 0},
        {"more than 20 records", 25, false, 1},
        {"markup in a record", 1, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TUndoScene scene;
        TFakeWindow window(scene.Text());
        // No word changes: their queue would have every window redrawn.
        static_cast<TTxtFile&>(scene.Text()).SetMonitorWords(false);
        // Each q leaves one old byte between itself and the one before: they land at 1, 3, 5 and
        // so on. Letters side by side would grow into a single record, and the run would never
        // pass 20.
        for (int32_t k = 0; k < c.records; ++k)
            scene.Change(k % 2 == 0 ? im_Insert : im_Paste, 2 * k, 2 * k + 1, "q");
        if (c.markup) {
            // One q stands in front, so the tag begins at 41 and the bytes 41 to 46 are deleted.
            // Undoing this brings markup back into the text, which calls for a full repaint even
            // in a run this short.
            const int32_t tag = int32_t(MainText(scene.Doc()).indexOf("{S")) + 1;
            scene.Change(im_Delete, tag - 1, tag + 6, "");
        }
        scene.Doc().SetUndo(TUndoSteps::Edit, false);
        // The edits may have repainted the window too, and only the undo's repaints are to be
        // counted.
        window.FRepaints = 0;
        scene.Doc().Undo(false);
        EXPECT_EQ(MainText(scene.Doc()).left(10), QByteArray("Gallia est"));
        EXPECT_EQ(window.FRepaints, c.wantRepaints);
        EXPECT_EQ(scene.Text().WindowUpdate, 0);
    }
}

TEST(TUndoFile, AnExceptionInApplyLeavesTheStoreIdleAndTheCountersLowered)
{
    TUndoScene scene;
    // Markup is deleted so that the undo holds back painting by raising WindowUpdate before it
    // applies the record. The window then throws while the counter is raised, and it must still
    // end at 0 with the one delayed repaint made.
    scene.Change(im_Delete, 39, 46, "");  // the span tag
    scene.Doc().SetUndo(TUndoSteps::Delete, false);
    // The window is created after the deletion, because the deletion itself would otherwise run
    // into its Insert.
    TThrowingWindow window(scene.Text());
    EXPECT_THROW(scene.Doc().Undo(false), std::runtime_error);
    EXPECT_FALSE(scene.Undos().Operating());
    EXPECT_FALSE(scene.Doc().UndoOperating());
    EXPECT_EQ(scene.Text().WindowUpdate, 0);
    EXPECT_EQ(window.FRepaints, 1);
    EXPECT_TRUE(scene.Doc().CanUndo());  // the record stays where it was
}

// ---- deltas ----

TEST(TUndoAnsiStrFormat, Deltas)
{
    TTestContext test;
    // A delta entry counts from 0 in the new text: the bytes after the first number up to and
    // including the second give way to the string. In "abXYef" the entry 1, 3, "cd" replaces bytes
    // 2 and 3. Two equal numbers replace nothing, so -1, -1 inserts at the very start.
    struct {
        const char* name;
        QByteArray old, now;
        TZKDiffA want;
    } cases[] = {
        {"two bytes changed", "abcdef", "abXYef", {{1, 3, "cd"}}},
        {"equal", "same", "same", {}},
        {"inserted at the start", "xyabc", "abc", {{-1, -1, "xy"}}},
        {"deleted at the end", "abc", "abcde", {{2, 4, ""}}},
        {"from nothing", "abc", "", {{-1, -1, "abc"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TZKDiffA delta = TUndoAnsiStrFormat::MakeDelta(c.old, c.now);
        EXPECT_EQ(delta, c.want);
        EXPECT_EQ(TUndoAnsiStrFormat::ApplyDelta(c.now, delta), c.old);
    }
    EXPECT_EQ(TUndoAnsiStrFormat::ApplyDelta("abc", {}), QByteArray("abc"));
    // The entry reaches to byte 7 of a text of three bytes. A delta that does not fit its text has
    // to be refused, since applying it in part would give a text that never existed.
    EXPECT_THROW(TUndoAnsiStrFormat::ApplyDelta("abc", {{1, 7, "x"}}), EQrxError);
}

TEST(TUndoAnsiStrFormat, ADeltaTurnsTheNewTextIntoTheOld)
{
    TTestContext test;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        const QByteArray old = RandomText(rng, int32_t(rng() % 40));
        QByteArray now = old;
        // Up to four changes are laid over one another, so the delta may need several entries or
        // none. An emptied text is changed at 0, as a modulo by its size would divide by zero.
        for (int32_t k = int32_t(rng() % 5); k > 0; --k) {
            const int32_t at = now.isEmpty() ? 0 : int32_t(rng() % uint32_t(now.size()));
            now.replace(at, int32_t(rng() % 4), RandomText(rng, int32_t(rng() % 4)));
        }
        ASSERT_EQ(TUndoAnsiStrFormat::ApplyDelta(now, TUndoAnsiStrFormat::MakeDelta(old, now)), old);
    }
}

// ---- window switches ----

TEST(TUndoActivation, UndoingASwitchGoesBackToTheLeftWindowAndItsCaret)
{
    TUndoScene scene;
    TDatei& D = scene.Doc();
    TDCFile& text = scene.Text();
    TDCFile& notes = *D.Format->NotFile(1);
    TFakeWindow a(text);
    TFakeWindow b(notes, TWindowClass::NotWnd);
    a.SetPosAtCaret(5);
    b.SetPosAtCaret(3);
    scene.Environment().FActive = &a;
    scene.Type(5);  // the edit begins the step the switch joins
    // Set again after typing, so that 5 is the caret which the switch record saves when the window
    // is left.
    a.SetPosAtCaret(5);
    D.AddUndo(std::make_unique<TUndoActivation>(&text, nullptr));  // A stops being active
    D.AddUndo(std::make_unique<TUndoActivation>(nullptr, &notes));  // B becomes active
    scene.Environment().FActive = &b;
    // Moves the caret after the switch was recorded. The 5 found after the undo can then only come
    // from the record and not from the window.
    a.SetPosAtCaret(9);
    // Leaving one window and entering the other come as two half records, each with one side
    // empty. They fold into a single record with both sides, so undoing the switch takes one move
    // and not two.
    std::unique_ptr<TUndoActivation> folded = LastUndoRecord<TUndoActivation>(scene.Undos());
    ASSERT_NE(folded, nullptr);
    EXPECT_EQ(CountUndoRecords(scene.Undos(), TUndo::ciUndoActivation), 1);
    EXPECT_EQ(folded->F1, text.DCFileIndex());
    EXPECT_EQ(folded->F2, notes.DCFileIndex());
    D.SetUndo(TUndoSteps::Edit, false);

    D.Undo(false);
    EXPECT_EQ(scene.Environment().FActive, &a);
    EXPECT_EQ(a.PosAtCaret(), 5);
    // The switch is the newest record of the step and is undone first, so its way back stands
    // first in the redo stream. It runs from the notes to the text and holds the caret 3 of the
    // window being left.
    const std::vector<std::unique_ptr<TUndo>> redo = StreamRecords(scene.Undos().R());
    ASSERT_FALSE(redo.empty());
    const auto& back = dynamic_cast<const TUndoActivation&>(*redo[0]);
    EXPECT_EQ(back.F1, notes.DCFileIndex());
    EXPECT_EQ(back.F2, text.DCFileIndex());
    EXPECT_EQ(back.Caret, 3);
    D.Undo(true);
    EXPECT_EQ(scene.Environment().FActive, &b);
}

// ---- word changes ----

TEST(TUndoWordChanges, UndoPutsTheQueueBackAndRedoEmptiesIt)
{
    TUndoScene scene;
    TDatei& D = scene.Doc();
    // The queue is given only to the record and never to the document. What the document holds
    // after the undo must therefore come from the record, and the second undo shows that it
    // survives the way through the redo stream.
    const std::vector<TChangeWord> queue = {{2, 3, 5}, {9, 9, 10}};
    D.AddUndo(std::make_unique<TUndoWordChanges>(queue), TUndoSteps::Edit);
    ASSERT_TRUE(D.ChangeWordQueue().empty());
    D.Undo(false);
    EXPECT_EQ(D.ChangeWordQueue(), queue);
    D.Undo(true);
    EXPECT_TRUE(D.ChangeWordQueue().empty());
    D.Undo(false);
    EXPECT_EQ(D.ChangeWordQueue(), queue);
}

// The queue after an undo or a redo is the one the step found or left,
// also with changes of an earlier step still queued: the text changes of
// the run itself queue nothing.
TEST(TUndoWordChanges, UndoAndRedoSetTheQueueTheStepFoundAndLeft)
{
    // Positions found by indexOf count from 0 and those of a part from 1. The letter thus lands
    // after the second letter of its word and gives "omqnis", " novem" goes in before the space,
    // and the deletion takes the seven bytes of "divisa ".
    struct {
        const char* name;
        std::function<void(TUndoScene&)> change;
    } cases[] = {
        {"a letter typed inside a word",
         [](TUndoScene& s) { s.Type(int32_t(MainText(s.Doc()).indexOf("omnis")) + 3, "q"); }},
        {"a word added",
         [](TUndoScene& s) {
             const int32_t at = int32_t(MainText(s.Doc()).indexOf(" tres"));
             s.Change(im_Insert, at, at + 1, " novem");
         }},
        {"a word deleted",
         [](TUndoScene& s) {
             const int32_t at = int32_t(MainText(s.Doc()).indexOf("divisa "));
             s.Change(im_Delete, at, at + 8, "");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TUndoScene scene;
        TDatei& D = scene.Doc();
        const QByteArray text0 = MainText(D);
        // This first step leaves its word changes in the queue on purpose. Undoing the second step
        // must return to this queue and not to an empty one.
        scene.Change(im_Insert, 0, 1, "Hic ");
        D.SetUndo(TUndoSteps::InsertText, false);
        const std::vector<TChangeWord> queue1 = D.ChangeWordQueue();
        const QByteArray text1 = MainText(D);
        ASSERT_FALSE(queue1.empty());
        c.change(scene);
        D.SetUndo(TUndoSteps::Edit, false);
        const std::vector<TChangeWord> queue2 = D.ChangeWordQueue();
        const QByteArray text2 = MainText(D);
        ASSERT_NE(queue2, queue1);

        D.Undo(false);
        EXPECT_EQ(MainText(D), text1);
        EXPECT_EQ(D.ChangeWordQueue(), queue1);
        D.Undo(true);
        EXPECT_EQ(MainText(D), text2);
        EXPECT_EQ(D.ChangeWordQueue(), queue2);
        // Two undos lead back past the first step, where nothing was queued yet. The two redos
        // then have to build up the queue of both steps again without adding anything from their
        // own text changes.
        D.Undo(false);
        D.Undo(false);
        EXPECT_EQ(MainText(D), text0);
        EXPECT_TRUE(D.ChangeWordQueue().empty());
        D.Undo(true);
        D.Undo(true);
        EXPECT_EQ(MainText(D), text2);
        EXPECT_EQ(D.ChangeWordQueue(), queue2);
    }
}

// ---- format and sigla changes ----

TEST(TUndoDocumentFormat, PartCountsAreReadFromTheFormatsOwnItems)
{
    // Items are divided by backslashes, and a key counts only as the whole name of an item. The
    // numbers passed in stay where an item is missing or is no number, so 5 and 4 show that
    // nothing was taken.
    struct {
        const char* name;
        QByteArray format;
        int32_t wantApp, wantNot;
    } cases[] = {
        {"both items", "\\Version=100400\\nNotes=2\\nApparatus=3", 3, 2},
        {"the key inside another value", "\\Index=nApparatus=9\\Description=nNotes=8\\nApparatus=2\\nNotes=1", 2, 1},
        {"a longer key", "\\xnApparatus=7\\nApparatusX=6", 5, 4},
        {"no items", "\\Version=100400", 5, 4},
        {"not a number", "\\nApparatus=many\\nNotes=-", 5, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t nApp = 5, nNot = 4;
        PartCountsOfFormat(c.format, nApp, nNot);
        EXPECT_EQ(nApp, c.wantApp);
        EXPECT_EQ(nNot, c.wantNot);
    }
}

// The old counts were read from the first "nApparatus=" anywhere in the
// format text, so a value holding that text (here the index setting) named
// the wrong count: redoing the removal then saved no part texts, and
// undoing it once more brought the parts back empty.
TEST(TUndoDocumentFormat, UndoingARemovalOfPartsBringsThemBackWithTextsAndWindows)
{
    for (const bool trap : {false, true}) {
        SCOPED_TRACE(trap ? "a value holding the key" : "plain format");
        TUndoScene scene;
        TDatei& D = scene.Doc();
        if (trap)
            D.Format->Index = "nApparatus=3";
        D.Format->SetNApp(3);
        D.Format->AppFile(2)->Append("");  // parts made; fill them without undo
        for (int32_t k = 2; k <= 3; ++k) {
            TDCFile& part = *D.Format->AppFile(k);
            // With uiNever the texts go in without an undo record. The mode is set back afterwards
            // so that the parts take part in undo again.
            part.InsMode = uiNever;
            part.Insert(0, 1, k == 2 ? "second apparatus " : "third apparatus ");
            part.InsMode = uiUndo;
        }
        // Marks the part as having an open window without creating one. The undo that brings the
        // part back must then create exactly one window.
        D.Format->AppFile(3)->WndOpen = true;
        const QByteArray second = PartContent(*D.Format->AppFile(2));
        const QByteArray third = PartContent(*D.Format->AppFile(3));
        // Leaves the removal as the only step, so that the undo below cannot reach anything done
        // while the parts were prepared.
        D.Undos->Clear();

        ChangeFormat(D, 1, -1, [](TDateiFormat& F) { F.SetNApp(1); });
        ASSERT_EQ(D.Format->nApp(), 1);
        const int32_t windowsBefore = scene.Environment().FCreated;
        D.Undo(false);
        ASSERT_EQ(D.Format->nApp(), 3);
        EXPECT_EQ(PartContent(*D.Format->AppFile(2)), second);
        EXPECT_EQ(PartContent(*D.Format->AppFile(3)), third);
        EXPECT_EQ(scene.Environment().FCreated, windowsBefore + 1);
        EXPECT_NE(D.Format->AppFile(3)->Wnd, nullptr);

        D.Undo(true);  // the redo record saved the parts again, through the stream
        EXPECT_EQ(D.Format->nApp(), 1);
        D.Undo(false);
        ASSERT_EQ(D.Format->nApp(), 3);
        EXPECT_EQ(PartContent(*D.Format->AppFile(3)), third);
    }
}

TEST(TUndoDocumentFormat, TwoChangesInARowUndoAsOneStep)
{
    TUndoScene scene;
    TDatei& D = scene.Doc();
    const int32_t pageTop = D.Format->PageTop;
    const uint8_t mirror = D.Format->Mirror;
    ChangeFormat(D, -1, -1, [](TDateiFormat& F) { F.PageTop = 1234; });
    // Changes another setting than the first call and flips it whatever its value was. The undo
    // then has to restore both settings, so a merge that kept only the later difference would
    // leave PageTop at 1234.
    ChangeFormat(D, -1, -1, [mirror](TDateiFormat& F) { F.Mirror = mirror == 0 ? 1 : 0; });
    EXPECT_EQ(scene.Undos().Records().size(), 1u);
    D.Undo(false);
    EXPECT_EQ(D.Format->PageTop, pageTop);
    EXPECT_EQ(D.Format->Mirror, mirror);
    EXPECT_FALSE(D.CanUndo());
    D.Undo(true);
    EXPECT_EQ(D.Format->PageTop, 1234);
    EXPECT_NE(D.Format->Mirror, mirror);
}

TEST(TUndoDocumentFormat, UndoReachesTheAssociatedDocumentsAsStepsOfTheirOwn)
{
    TUndoScene scene;
    TDatei& D = scene.Doc();
    TDatei* other = scene.OpenAnother("other.qrx");
    TDatei* third = scene.OpenAnother("third.qrx");
    D.Format->SetAssocOption(aoPropagateChanges, true);
    // Declared after the scene and so destroyed before it, which means the list never points to
    // documents that are already gone.
    TAssociation association({other, third});
    ChangeFormat(D, -1, -1, [](TDateiFormat& F) { F.PageTop = 1500; });
    ASSERT_EQ(other->Format->PageTop, 1500);
    // The change itself has reached both documents. Their stores are emptied so that the single
    // step found later is the one made by the undo.
    other->Undos->Clear();
    third->Undos->Clear();

    D.Undo(false);
    EXPECT_NE(D.Format->PageTop, 1500);
    // In these documents the undo counts as an ordinary change: it makes one step that can be
    // undone there and marks them as changed.
    for (TDatei* doc : {other, third}) {
        EXPECT_EQ(doc->Format->PageTop, D.Format->PageTop);
        EXPECT_EQ(doc->GetUndoID(0), TUndoSteps::DocumentFormat);
        EXPECT_EQ(doc->GetUndoID(1), -1);
        EXPECT_TRUE(doc->IsDirty);
    }
}

TEST(TUndoSigla, UndoReadsTheSiglaBack)
{
    TUndoScene scene;
    TDatei& D = scene.Doc();
    const QByteArray before = D.Format->SiglaToString();
    auto change = [&D](const QByteArray& sigla) {
        auto record = std::make_unique<TUndoSigla>();
        record->Prepare1(*D.Format);
        // The list is emptied before the string is read, so it holds just the sigla given. This is
        // why one siglum is expected at the end and not two.
        D.Format->Sigla.clear();
        D.Format->SiglaFromString(sigla, true);
        record->Prepare2(*D.Format);
        D.AddUndo(std::move(record), TUndoSteps::Sigla);
    };
    change("N|I1|TA|l0|S0|H0|P100|M");
    const QByteArray one = D.Format->SiglaToString();
    change("N|I1|TC|l0|S0|H0|P100|M");
    // The two strings must give different lists, or the second change would be none and the
    // folding below would prove nothing.
    ASSERT_NE(D.Format->SiglaToString(), one);
    EXPECT_EQ(scene.Undos().Records().size(), 1u);  // the second change folded in
    D.Undo(false);
    EXPECT_EQ(D.Format->SiglaToString(), before);
    D.Undo(true);
    EXPECT_NE(D.Format->SiglaToString(), before);
    EXPECT_EQ(D.Format->nSigla(), 1);
}

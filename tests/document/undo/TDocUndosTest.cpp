/*
 * Runs a document's undo store end to end: the framing of records in its streams, closing,
 * undoing, redoing and naming steps, cutting the stream back, and failing file operations. A
 * typical test builds a TUndoScene, changes the text through it, closes the step with SetUndo and
 * then calls Undo(false) to undo or Undo(true) to redo. Undo records stand in the stream U() and
 * the way back in R(); a Stop above 0 marks the record that closes a step. Results are compared as
 * text, step ids, caret and mark, and as the beep count that shows a refused undo.
 */
#include "document/undo/TDocUndos.h"

#include "tests/document/UndoTestSupport.h"
#include "core/files/TypedStream.h"
#include "document/TDatei.h"
#include "document/undo/TUndoDocumentFormat.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "document/text/store/TUndoActivation.h"
#include "document/text/store/TUndoFile.h"
#include "document/text/store/TUndoSteps.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

// A text change of the main text that touches nothing else: N far apart
// per record, so no two records fold.
std::unique_ptr<TUndoFile> BulkRecord(int32_t k, int32_t bytes)
{
    auto record = std::make_unique<TUndoFile>();
    // N fits an int32_t only while k is below 2148: k = 2147 gives 2147000000, and the next
    // product overflows. With M = N + 1 no byte lies between the two, so the record describes
    // deleted text that an undo would put back.
    record->N = k * 1000000;
    record->M = record->N + 1;
    record->Txt = QByteArray(bytes, 'a' + char(k % 26));
    return record;
}

// Gives the ids of the closed steps in stream order. Records inside a step have Stop 0 and are
// passed over, so a step of three records yields one id and an open step at the end yields none.
std::vector<int32_t> StepIDs(TDocUndoStream& stream)
{
    std::vector<int32_t> ids;
    for (const auto& record : StreamRecords(stream))
        if (record->Stop > 0)
            ids.push_back(record->Stop);
    return ids;
}

}  // namespace

// ---- framing ----

TEST(TDocUndos, FramingGoldenWalksBothWays)
{
    // A frame is length, Stop, class index, payload and the length again, all 32-bit numbers with
    // the low byte first, and the length counts the whole frame. For the text record that is 12
    // bytes of head, 20 for five numbers, 4 + 2 for the text and 4 at the end: 42, or 2a.
    TUndoScene scene;
    TUndoFile file;
    file.Fl = 0;
    file.N = 4;
    file.M = 6;
    file.Caret = 5;
    file.Mark = -1;
    file.Txt = "ab";
    TUndoActivation activation;
    activation.F1 = 0;
    activation.F2 = 3;
    activation.Caret = 9;
    activation.Mark = 2;
    activation.Stop = 1105;
    const QByteArray formatBytes = QByteArray::fromHex(
        "2e000000" "7c040000" "03000000"           // length 46, Stop 1148, TUndoDocumentFormat
        "01000000" "01000000" "03000000" "02000000" "6364"  // one run: IO1 1, IO2 3, "cd"
        "01000000"                                  // nAN
        "03000000" "01616200"                      // a part of 3 bytes and its end byte
        "2e000000");
    // Stop 1105 is 0x451 and so appears as 51 04 00 00, and a Mark of -1 appears as ffffffff. The
    // activation frame has 12 + 16 + 4 = 32 bytes, which is the 20 at both of its ends.
    const QByteArray want = QByteArray::fromHex(
        "2a000000" "00000000" "00000000"
        "00000000" "04000000" "06000000" "05000000" "ffffffff" "02000000" "6162"
        "2a000000"
        "20000000" "51040000" "02000000"
        "00000000" "03000000" "09000000" "02000000"
        "20000000") + formatBytes;

    // The format record is made by reading its bytes instead of setting fields. Framing it again
    // further down must give the same bytes, so reading and writing are held against each other.
    QBuffer read;
    read.setData(formatBytes);
    read.open(QIODevice::ReadOnly);
    std::unique_ptr<TUndo> format = TUndo::ReadRecord(read);
    ASSERT_NE(dynamic_cast<TUndoDocumentFormat*>(format.get()), nullptr);
    EXPECT_EQ(static_cast<TUndoDocumentFormat&>(*format).nAN, 1);
    EXPECT_EQ(static_cast<TUndoDocumentFormat&>(*format).Diff, TZKDiffA({{1, 3, "cd"}}));

    TDocUndoStream& stream = scene.Undos().U();
    stream.Append(TUndo::Framed(file) + TUndo::Framed(activation) + TUndo::Framed(*format));
    EXPECT_EQ(stream.ReadAt(0, stream.size()).toHex(), want.toHex());

    std::vector<int32_t> forwards;
    for (const auto& record : StreamRecords(stream))
        forwards.push_back(record->ClassIndex());
    std::vector<int32_t> backwards;
    stream.seek(stream.size());
    // SkipBack moves to the start of the record before the position, and ReadRecord moves forward
    // over it again. Without the seek back to start the loop would find the same record over and
    // over. The 100 marks a record with a Stop, so the activation, class index 2, gives 102.
    while (TUndo::SkipBack(stream, 1)) {
        backwards.insert(backwards.begin(), TUndo::PeekStop(stream) > 0 ? 100 : 0);
        const qint64 start = stream.pos();
        backwards.front() += TUndo::ReadRecord(stream)->ClassIndex();
        stream.seek(start);
    }
    EXPECT_EQ(forwards, std::vector<int32_t>({0, 2, 3}));
    EXPECT_EQ(backwards, std::vector<int32_t>({0, 102, 103}));
    // Index 0 is the newest step. The text record has no Stop and is no step by itself, so the
    // three records hold two steps and index 2 finds none.
    EXPECT_EQ(scene.Undos().GetUndoID(0), 1148);
    EXPECT_EQ(scene.Undos().GetUndoID(1), 1105);
    EXPECT_EQ(scene.Undos().GetUndoID(2), -1);
}

// The file is cut only when it holds more than the stream (a truncation per
// typed key is a metadata write); it must still give the space back every
// time the stream gets shorter, whichever way it was written.
TEST(TDocUndos, TheUndoFileIsNeverLongerThanItsStream)
{
    TUndoScene scene;
    TDocUndoStream& stream = scene.Undos().U();
    // The entries share one stream, so their order counts. The stream lengths run 100, 120, 50,
    // 25, 55, 40, 40, 12, 0 and 7; for instance ReplaceFrom(40, 80 bytes) drops what follows the
    // first 40 bytes and ends at 40 + 80 = 120.
    struct {
        const char* name;
        std::function<void()> change;
    } steps[] = {
        {"appended", [&] { stream.Append(QByteArray(100, 'a')); }},
        {"replaced longer", [&] { stream.ReplaceFrom(40, QByteArray(80, 'b')); }},
        {"replaced shorter", [&] { stream.ReplaceFrom(40, QByteArray(10, 'c')); }},
        {"replaced shorter again", [&] { stream.ReplaceFrom(20, QByteArray(5, 'd')); }},
        {"written through the device past the end",
         [&] {
             // This grows the file without Append or ReplaceFrom. A file length noted only by
             // those two would still be 25 here, and the next CutAt(40) would see nothing to cut
             // from the 55 bytes.
             stream.seek(stream.size());
             stream.write(QByteArray(30, 'e'));
         }},
        {"cut into what the device wrote", [&] { stream.CutAt(40); }},
        {"cut at its length", [&] { stream.CutAt(40); }},
        {"cut again", [&] { stream.CutAt(12); }},
        {"cleared", [&] { stream.Clear(); }},
        {"appended again", [&] { stream.Append(QByteArray(7, 'f')); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(QFileInfo(stream.FileName()).size(), stream.size());
    }
}

TEST(TDocUndos, AStreamWithoutALeadingLengthCountsAsEmpty)
{
    TUndoScene scene;
    // Fewer bytes than the four of a length field, so there is no record to step back to. Both the
    // read and the step name have to answer with nothing instead of failing.
    scene.Undos().U().Append("\x08\x00\x00");
    int64_t start = 0;
    EXPECT_EQ(scene.Undos().U().ReadLast(start), nullptr);
    EXPECT_EQ(scene.Undos().GetUndoID(0), -1);
}

// ---- steps ----

TEST(TDocUndos, Steps)
{
    // An id of -1 means that no step is there to undo or redo. The cases close their steps by
    // hand, since a change alone leaves its step open.
    struct {
        const char* name;
        std::function<void(TUndoScene&)> act;
        QByteArray wantText;
        int32_t wantUndoID;
        int32_t wantRedoID;
        bool wantCanRedo;
        int32_t wantBeeps;
    } cases[] = {
        {"two letters typed undo at once",
         [](TUndoScene& s) {
             // Type(1) puts the letter in front of the first byte, because positions in a part
             // count from 1. The second letter continues the first one's record although the step
             // was closed in between, so a single Undo removes both.
             s.Type(1, "a");
             s.Doc().SetUndo(TUndoSteps::Edit, false);
             s.Type(2, "b");
             s.Doc().SetUndo(TUndoSteps::Edit, false);
             s.Doc().Undo(false);
         },
         "Gallia est omnis divisa in partes tres.{S\\\\S}", -1, TUndoSteps::Edit, true, 0},
        {"closing twice renames the step",
         [](TUndoScene& s) {
             // The second SetUndo finds no open step, so it gives the newest closed one its new
             // id. No empty step is added, and the undo id becomes Paste.
             s.Type(1, "a");
             s.Doc().SetUndo(TUndoSteps::Edit, false);
             s.Doc().SetUndo(TUndoSteps::Paste, false);
         },
         "aGallia est omnis divisa in partes tres.{S\\\\S}", TUndoSteps::Paste, -1, false, 0},
        {"typing after two undos ends the redo history",
         [](TUndoScene& s) {
             // The two undos leave two steps to redo. The typed letter starts a new branch of the
             // history, and keeping those steps would let a redo apply positions that no longer
             // fit the text.
             s.Change(im_Insert, 0, 1, "one ");
             s.Doc().SetUndo(TUndoSteps::InsertText, false);
             s.Change(im_Paste, 10, 11, "two ");
             s.Doc().SetUndo(TUndoSteps::Paste, false);
             s.Doc().Undo(false);
             s.Doc().Undo(false);
             s.Type(1, "z");
             s.Doc().SetUndo(TUndoSteps::Edit, false);
         },
         "zGallia est omnis divisa in partes tres.{S\\\\S}", TUndoSteps::Edit, -1, false, 0},
        {"an open step goes back to the previous closing record",
         [](TUndoScene& s) {
             // The insertion and the deletion after the closed step are never closed themselves.
             // Undo takes both back and stops at the letter's closing record, and the unnamed step
             // is offered for redo under the id Edit.
             s.Type(1, "a");
             s.Doc().SetUndo(TUndoSteps::Edit, false);
             s.Change(im_Insert, 20, 21, "Q");
             s.Change(im_Delete, 30, 32, "");
             s.Doc().Undo(false);
         },
         "aGallia est omnis divisa in partes tres.{S\\\\S}", TUndoSteps::Edit, TUndoSteps::Edit, true, 0},
        {"nothing to undo beeps",
         [](TUndoScene& s) {
             s.Doc().Undo(false);
             s.Doc().Undo(true);
         },
         "Gallia est omnis divisa in partes tres.{S\\\\S}", -1, -1, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TUndoScene scene;
        c.act(scene);
        EXPECT_EQ(MainText(scene.Doc()), c.wantText + "\r\n");
        EXPECT_EQ(scene.Doc().GetUndoID(0), c.wantUndoID);
        EXPECT_EQ(scene.Doc().GetRedoID(0), c.wantRedoID);
        EXPECT_EQ(scene.Doc().CanRedo(), c.wantCanRedo);
        EXPECT_EQ(scene.UI().FBeeps, c.wantBeeps);
    }
}

// A window switch changes nothing: it joins a step an edit has begun and
// begins none, so it leaves the undo list, and the redo history, as it was.
TEST(TDocUndos, AWindowSwitchJoinsAnOpenStepAndBeginsNone)
{
    // The middle case undoes one of two steps, so that both an undo and a redo are on offer when
    // the switch arrives. A switch that began a step of its own would show up as an open step and
    // would end the redo history.
    struct {
        const char* name;
        std::function<void(TUndoScene&)> before;
        int32_t wantSwitches;
        bool wantOpen, wantCanUndo, wantCanRedo;
    } cases[] = {
        {"in a new document", [](TUndoScene&) {}, 0, false, false, false},
        {"after a closed step",
         [](TUndoScene& s) {
             s.Change(im_Insert, 0, 1, "one ");
             s.Doc().SetUndo(TUndoSteps::InsertText, false);
             s.Change(im_Paste, 10, 11, "two ");
             s.Doc().SetUndo(TUndoSteps::Paste, false);
             s.Doc().Undo(false);
         },
         0, false, true, true},
        {"inside an open step", [](TUndoScene& s) { s.Type(1, "a"); }, 1, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TUndoScene scene;
        c.before(scene);
        scene.Doc().AddUndo(std::make_unique<TUndoActivation>(nullptr, nullptr));
        EXPECT_EQ(CountUndoRecords(scene.Undos(), TUndo::ciUndoActivation), c.wantSwitches);
        EXPECT_EQ(scene.Doc().HasOpenUndoStep(), c.wantOpen);
        EXPECT_EQ(scene.Doc().CanUndo(), c.wantCanUndo);
        EXPECT_EQ(scene.Doc().CanRedo(), c.wantCanRedo);
    }
}

// The entries catching up with an edit outside any edit (a window opened,
// a save) are part of that edit's step: one undo takes both back.
TEST(TDocUndos, WordChangesAppliedOutsideAnEditJoinTheNewestStep)
{
    TUndoScene scene;
    TDatei& D = scene.Doc();
    scene.Change(im_Insert, 0, 1, "Hic ");
    D.SetUndo(TUndoSteps::InsertText, false);
    // The insertion queues word changes, and UpdateWordChanges works them off after the step was
    // closed. The record this makes must not open a step, or the undo below would take back only
    // the entries and leave the text changed.
    const std::vector<TChangeWord> queued = D.ChangeWordQueue();
    ASSERT_FALSE(queued.empty());
    D.UpdateWordChanges();
    ASSERT_TRUE(D.ChangeWordQueue().empty());
    EXPECT_FALSE(D.HasOpenUndoStep());
    EXPECT_EQ(D.GetUndoID(0), TUndoSteps::InsertText);
    EXPECT_EQ(D.GetUndoID(1), -1);
    D.Undo(false);
    EXPECT_FALSE(D.CanUndo());
    EXPECT_EQ(MainText(D), "Gallia est omnis divisa in partes tres.{S\\\\S}\r\n");
    // The redo applies the text and the catching up together, so the queue is empty afterwards, as
    // it was before the undo.
    D.Undo(true);
    EXPECT_EQ(D.GetUndoID(0), TUndoSteps::InsertText);
    EXPECT_TRUE(D.ChangeWordQueue().empty());
}

namespace {

// Reads the step names while a run changes its part, as the main window's
// captions do when a change repaints it.
class TCaptionReadingWindow : public TFakeWindow {
public:
    TCaptionReadingWindow(TDCFile& part, TDatei& D) : TFakeWindow(part), FD(D) {}
    void Insert(int32_t N, int32_t M, const char* PC) override
    {
        // The results are thrown away, because only the reading matters. If a name were kept for
        // later at this point, it would describe streams whose records are just being moved.
        FD.GetUndoID(0);
        FD.GetRedoID(0);
        TFakeWindow::Insert(N, M, PC);
    }

private:
    TDatei& FD;
};

}  // namespace

// The names offered after an undo or a redo are those of the steps left,
// also when they were read while the run went on.
TEST(TDocUndos, StepNamesReadDuringARunAreRightAfterIt)
{
    TUndoScene scene;
    TDatei& D = scene.Doc();
    // The window belongs to the part, so changes made by a run reach its Insert and read the names
    // half way. The checks after each run go through both steps down to -1 and up again, where a
    // name kept from inside the run would be one step off.
    TCaptionReadingWindow window(scene.Text(), D);
    scene.Type(1, "a");
    D.SetUndo(TUndoSteps::Edit, false);
    scene.Change(im_Paste, 5, 6, "pasted ");
    D.SetUndo(TUndoSteps::Paste, false);
    D.Undo(false);
    EXPECT_EQ(D.GetUndoID(0), TUndoSteps::Edit);
    EXPECT_EQ(D.GetRedoID(0), TUndoSteps::Paste);
    D.Undo(false);
    EXPECT_EQ(D.GetUndoID(0), -1);
    EXPECT_EQ(D.GetRedoID(0), TUndoSteps::Edit);
    D.Undo(true);
    EXPECT_EQ(D.GetUndoID(0), TUndoSteps::Edit);
    EXPECT_EQ(D.GetRedoID(0), TUndoSteps::Paste);
    D.Undo(true);
    EXPECT_EQ(D.GetUndoID(0), TUndoSteps::Paste);
    EXPECT_EQ(D.GetRedoID(0), -1);
}

TEST(TDocUndos, RedoOfTypedLettersNamesTheEditStep)
{
    // The two letters share one step although each was closed separately. The redo therefore
    // brings back both, and its caption has to carry the same name as the undo that follows.
    TUndoScene scene;
    scene.Type(1, "a");
    scene.Doc().SetUndo(TUndoSteps::Edit, false);
    scene.Type(2, "b");
    scene.Doc().SetUndo(TUndoSteps::Edit, false);
    scene.Doc().Undo(false);
    EXPECT_EQ(GetRedoCaption(scene.Doc().GetRedoID(0), false), QStringLiteral("&Redo: Edit"));
    scene.Doc().Undo(true);
    EXPECT_EQ(MainText(scene.Doc()).left(8), QByteArray("abGallia"));
    EXPECT_EQ(GetUndoCaption(scene.Doc().GetUndoID(0), false), QStringLiteral("&Undo: Edit"));
}

TEST(TDocUndos, Captions)
{
    TTestContext test;
    // An id of -1 or one without a name gives the bare word. Leaving out the ampersand concerns
    // only the one before Undo or Redo, so the name Drag&Drop keeps its own.
    struct {
        const char* name;
        bool redo;
        int32_t id;
        bool noAmpersand;
        QString want;
    } cases[] = {
        {"no step", false, -1, false, "&Undo"},
        {"unnamed step", true, 1, false, "&Redo"},
        {"named", false, TUndoSteps::Paste, false, "&Undo: Paste"},
        {"without the menu's ampersand", true, TUndoSteps::Edit, true, "Redo: Edit"},
        {"a step's own ampersand stays", false, TUndoSteps::DragDrop, true, "Undo: Drag&Drop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.redo ? GetRedoCaption(c.id, c.noAmpersand) : GetUndoCaption(c.id, c.noAmpersand), c.want);
    }
}

// ---- frozen sections ----

TEST(TDocUndos, FrozenSectionsReachBackOnlyToTheirStart)
{
    // The second change is a paste because a second insertion touching the first would fold into
    // its closed step. With two separate steps the undo leaves one on each side, and freezing must
    // then hide both.
    TUndoScene scene;
    TDatei& D = scene.Doc();
    scene.Change(im_Insert, 0, 1, "before ");
    D.SetUndo(TUndoSteps::InsertText, false);
    scene.Change(im_Paste, 0, 1, "redo ");
    D.SetUndo(TUndoSteps::Paste, false);
    D.Undo(false);
    ASSERT_TRUE(D.CanRedo());

    D.UndoFreeze();
    EXPECT_FALSE(D.CanUndo());
    EXPECT_FALSE(D.CanRedo());  // redo of steps from before the section is not offered
    D.Undo(false);
    EXPECT_EQ(scene.UI().FBeeps, 1);
    EXPECT_EQ(MainText(D).left(13), QByteArray("before Gallia"));
    D.UndoUnfreeze();
    EXPECT_FALSE(D.CanRedo());  // leaving a section empties the redo stream

    // A step left open across the section's start: undo stops there.
    scene.Change(im_Keyboard, 7, 8, "open ");
    // The section begins while the step of "open " is still open, so its start lies inside that
    // step. Undo in the section may remove "in " alone and must leave "open " in the text.
    D.UndoFreeze();
    scene.Change(im_Keyboard, 7, 8, "in ");  // touching the open step's record: still its own
    EXPECT_TRUE(D.CanUndo());
    D.Undo(false);
    EXPECT_EQ(MainText(D).left(18), QByteArray("before open Gallia"));
    EXPECT_FALSE(D.CanUndo());

    // Sections are counted, and ending the inner one hands its changes to the outer one. After the
    // undo of "inner " the outer section is empty again, and only its own end makes the step from
    // before it reachable.
    D.UndoFreeze();  // nested: the inner section ends first
    scene.Change(im_Insert, 0, 1, "inner ");
    D.SetUndo(TUndoSteps::InsertText, false);
    D.UndoUnfreeze();
    EXPECT_TRUE(D.CanUndo());  // the outer section holds the inner change
    D.Undo(false);
    EXPECT_FALSE(D.CanUndo());
    D.UndoUnfreeze();
    EXPECT_TRUE(D.CanUndo());
    D.Undo(false);
    EXPECT_EQ(MainText(D).left(13), QByteArray("before Gallia"));

    D.Undo(false);
    EXPECT_TRUE(D.CanRedo());
    // One beep has been counted in the first section already, so the later check compares with
    // this number and not with 0.
    const int32_t beeps = scene.UI().FBeeps;
    D.UndoUnfreeze();  // without a section: nothing changes
    EXPECT_TRUE(D.CanRedo());
    EXPECT_EQ(scene.UI().FBeeps, beeps);
}

// ---- size cap ----

TEST(TDocUndos, TheUndoStreamIsCutBackAtAStepBoundary)
{
    // Steps of three records make the cut's boundary visible, since a cut at any record would
    // leave one or two over. The counter k runs on through all steps, which keeps the records
    // apart and stops them from folding.
    TUndoScene scene;
    TDatei& D = scene.Doc();
    constexpr int32_t RecordBytes = 64 * 1024;
    int32_t k = 0;
    auto addStep = [&](int32_t id) {
        for (int32_t r = 0; r < 3; ++r)
            D.AddUndo(BulkRecord(k++, RecordBytes));
        D.SetUndo(id, false);
    };
    D.UndoFreeze();
    while (scene.Undos().U().size() <= TDocUndos::CapTrigger)
        addStep(TUndoSteps::Edit);
    EXPECT_GT(scene.Undos().U().size(), TDocUndos::CapTrigger);  // nothing is cut while frozen
    D.UndoUnfreeze();

    // The name is taken after the section has ended and before the next step. That the name
    // differs after addStep shows that the cut happens while the step is added, into a new file,
    // and that the old file is removed.
    const QString oldFile = scene.Undos().U().FileName();
    addStep(TUndoSteps::Paste);
    TDocUndoStream& U = scene.Undos().U();
    EXPECT_NE(U.FileName(), oldFile);
    EXPECT_FALSE(QFileInfo::exists(oldFile));
    EXPECT_TRUE(QFileInfo::exists(U.FileName()));
    EXPECT_LE(U.size(), TDocUndos::CapKeep);
    // A record takes 65536 bytes of text plus 40 for its frame and fields, so a step takes 196728.
    // Cutting at a step boundary can fall short of the limit by about one such step, and the bound
    // allows four slightly larger records.
    EXPECT_GT(U.size(), TDocUndos::CapKeep - 4 * (RecordBytes + 64));
    const std::vector<std::unique_ptr<TUndo>> records = StreamRecords(U);
    ASSERT_EQ(records.size() % 3, 0u);
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(records[i]->Stop > 0, i % 3 == 2) << i;  // whole steps only
    EXPECT_EQ(D.GetUndoID(0), TUndoSteps::Paste);
    EXPECT_EQ(D.GetUndoID(1), TUndoSteps::Edit);
}

// ---- model ----

namespace {

// One side of a step: the whole text together with the caret and mark that an undo or a redo has
// to bring back with it.
struct TSnapshot {
    QByteArray text;
    int32_t caret;
    int32_t mark;
};

// The edit area: the main text before its closing span tag.
int32_t EditEnd(TDCFile& text)
{
    // indexOf counts from 0 and positions in a part from 1, so the sum is the position of the tag
    // itself. In the fresh text 39 bytes stand before the tag and the result is 40.
    return int32_t(PartContent(text).indexOf("{S")) + 1;
}

// Plain lower case letters cannot form a tag, so the first "{S" stays the end of the edit area
// whatever is inserted.
QByteArray RandomLetters(std::mt19937& rng, int32_t n)
{
    QByteArray s;
    for (int32_t i = 0; i < n; ++i)
        s += char('a' + rng() % 26);
    return s;
}

// One change of the kind that changes the text; the window's caret and
// mark just before it go into state.
void RandomEdit(TUndoScene& scene, TFakeWindow& window, TInsertMode kind, std::mt19937& rng, TSnapshot& state)
{
    TDCFile& text = scene.Text();
    const QByteArray was = PartContent(text);
    // A paste may put in the very letters it takes out. Such a round is rolled again, caret and
    // mark included, so that an edit counts only when the text has really changed.
    do {
        const int32_t end = EditEnd(text);  // edits keep to 1..end-1
        // N lies between 0 and end - 2, which needs at least one byte before the tag. With end 40
        // and N 37 the room is 2, so at most bytes 38 and 39 are replaced and M is at most 40, the
        // tag's own position.
        const int32_t N = int32_t(rng() % uint32_t(end - 1));
        const int32_t room = end - 1 - N;
        const int32_t length = room > 0 ? 1 + int32_t(rng() % uint32_t(std::min(room, 6))) : 0;
        window.SetPosAtCaret(1 + int32_t(rng() % uint32_t(end - 1)));
        // Deleting with a selection keeps the caret where it was.
        window.SetPosAtMark(kind == im_Delete || rng() % 2 == 0 ? 1 + int32_t(rng() % uint32_t(end - 1)) : -1);
        // Both are read back from the window instead of taken from the random numbers, so the
        // snapshot holds what the change itself will find there.
        state.caret = window.PosAtCaret();
        state.mark = window.PosAtMark();
        if (kind == im_Keyboard)
            scene.Change(kind, N, N + 1, RandomLetters(rng, 1).constData());
        else if (kind == im_Delete)
            scene.Change(kind, N, N + length + 1, "");
        else if (kind == im_Paste)
            scene.Change(kind, N, N + length + 1, RandomLetters(rng, 1 + int32_t(rng() % 5)).constData());
        else
            scene.Change(kind, N, N + 1, RandomLetters(rng, 1 + int32_t(rng() % 4)).constData());
    } while (PartContent(text) == was);
}

}  // namespace

// A step's first change is of another kind than the last change before it,
// so it never folds into the closed step before (which it would do, as
// typing does, when of the same kind).
TEST(TDocUndos, ModelUndoAndRedoRestoreEveryStep)
{
    // The generator is seeded with the number shown in the trace, so a failing run can be repeated
    // exactly. Each run makes 25 steps of one to four edits, undoes them all and redoes them all.
    const TInsertMode kinds[] = {im_Keyboard, im_Delete, im_Paste, im_Insert};
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        TUndoScene scene;
        TDatei& D = scene.Doc();
        TFakeWindow window(scene.Text());
        std::vector<TSnapshot> before;  // text, caret and mark before each step
        std::vector<QByteArray> after;  // the text after each step
        TInsertMode last = im_None;
        for (int32_t step = 0; step < 25; ++step) {
            TSnapshot first{MainText(D), 0, 0};
            const int32_t group = 1 + int32_t(rng() % 4);
            for (int32_t e = 0; e < group; ++e) {
                TInsertMode kind = kinds[rng() % 4];
                while (e == 0 && kind == last)
                    kind = kinds[rng() % 4];
                TSnapshot state;
                RandomEdit(scene, window, kind, rng, state);
                // An undo returns to the moment before the whole step, so caret and mark count
                // only from its first edit. Those of the later edits in the group are dropped.
                if (e == 0) {
                    first.caret = state.caret;
                    first.mark = state.mark;
                }
                last = kind;
            }
            before.push_back(first);
            D.SetUndo(TUndoSteps::Edit, false);
            after.push_back(MainText(D));
        }
        // Caret and mark as they stand when each undo begins, which is what redoing that step must
        // restore. For the last step its edits left them there, for an earlier one the undo of the
        // step after it did.
        std::vector<TSnapshot> atUndo(before.size());
        for (size_t s = before.size(); s-- > 0;) {
            // These checks stop the test at the first mismatch, because after one wrong text the
            // following undos would only report the same error again.
            ASSERT_EQ(MainText(D), after[s]) << "before undoing step " << s;
            atUndo[s] = {after[s], window.PosAtCaret(), window.PosAtMark()};
            ASSERT_TRUE(D.CanUndo());
            D.Undo(false);
            ASSERT_EQ(MainText(D), before[s].text) << "after undoing step " << s;
            EXPECT_EQ(window.PosAtCaret(), before[s].caret) << "caret after undoing step " << s;
            EXPECT_EQ(window.PosAtMark(), before[s].mark) << "mark after undoing step " << s;
        }
        EXPECT_FALSE(D.CanUndo());
        for (size_t s = 0; s < before.size(); ++s) {
            ASSERT_TRUE(D.CanRedo());
            D.Undo(true);
            ASSERT_EQ(MainText(D), after[s]) << "after redoing step " << s;
            EXPECT_EQ(window.PosAtCaret(), atUndo[s].caret) << "caret after redoing step " << s;
            EXPECT_EQ(window.PosAtMark(), atUndo[s].mark) << "mark after redoing step " << s;
        }
        EXPECT_FALSE(D.CanRedo());
        EXPECT_EQ(scene.UI().FBeeps, 0);
    }
}

// ---- failures ----

namespace {

// What a failed operation is compared by: the closed steps of both streams and the main text.
// Caret and mark are not part of it.
struct TStoreState {
    std::vector<int32_t> undoSteps;
    std::vector<int32_t> redoSteps;
    QByteArray text;
};

TStoreState StateOf(TUndoScene& scene)
{
    return {StepIDs(scene.Undos().U()), StepIDs(scene.Undos().R()), MainText(scene.Doc())};
}

// Three closed steps, the last undone, then a step of two records.
void PrepareSteps(TUndoScene& scene)
{
    scene.Change(im_Insert, 0, 1, "one ");
    scene.Doc().SetUndo(TUndoSteps::InsertText, false);
    scene.Change(im_Paste, 4, 5, "two ");
    scene.Doc().SetUndo(TUndoSteps::Paste, false);
    scene.Change(im_Insert, 8, 9, "three ");
    scene.Doc().SetUndo(TUndoSteps::InsertText, false);
    scene.Doc().Undo(false);
    // Typing after the undo empties the redo stream. The failing operations therefore start with
    // the undo steps InsertText, Paste and Edit and with nothing to redo.
    scene.Type(5, "x");
    scene.Change(im_Delete, 20, 23, "");
    scene.Doc().SetUndo(TUndoSteps::Edit, false);
}

}  // namespace

// A failure inside a run may leave the step half moved; what is left in
// either stream still describes the document, so undoing everything still
// leads back to the text before all steps.
TEST(TDocUndos, AFailedWriteLeavesBothStreamsWithTheirSteps)
{
    struct {
        const char* name;
        bool whole;  // the operation writes once: all or nothing
        std::function<void(TUndoScene&)> op;
    } cases[] = {
        {"Add, folding", true, [](TUndoScene& s) { s.Change(im_Delete, 19, 21, ""); }},
        {"Add, appending", true, [](TUndoScene& s) { s.Change(im_Paste, 30, 32, "pasted"); }},
        {"SetUndo", true, [](TUndoScene& s) { s.Doc().SetUndo(TUndoSteps::Paste, false); }},
        {"Undo", false, [](TUndoScene& s) { s.Doc().Undo(false); }},
        {"Redo", false, [](TUndoScene& s) {
             s.Doc().Undo(false);
             s.Doc().Undo(true);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The operation is repeated with its first write failing, then its second, and so on,
        // until it gets through without reaching the failing one. That covers each point of
        // failure without knowing how many writes there are. A fresh scene is needed each time
        // because a failed run may have changed the old one.
        for (int failAt = 1;; ++failAt) {
            SCOPED_TRACE(failAt);
            TUndoScene scene;
            const QByteArray original = MainText(scene.Doc());
            PrepareSteps(scene);
            const TStoreState was = StateOf(scene);
            // The failing operations are put in only now, so that the writes of PrepareSteps are
            // not counted.
            auto& files = scene.Test().Test().UseFiles(
                std::make_unique<TFailingFileOps>(failAt, TFailingFileOps::kWrite));
            try {
                c.op(scene);
            } catch (const EFileError&) {
                // Working file operations come back before anything else is done, since the undos
                // below write to the streams themselves.
                scene.Test().Test().UseFiles(std::make_unique<TFileOps>());
                EXPECT_FALSE(scene.Undos().Operating());
                const TStoreState now = StateOf(scene);  // both streams read whole
                if (c.whole) {
                    EXPECT_EQ(now.undoSteps, was.undoSteps);
                    EXPECT_EQ(now.redoSteps, was.redoSteps);
                    EXPECT_EQ(now.text, was.text);
                }
                while (scene.Doc().CanUndo())
                    scene.Doc().Undo(false);
                EXPECT_EQ(MainText(scene.Doc()), original);
                continue;
            }
            EXPECT_FALSE(files.Fired());
            break;
        }
    }
}

TEST(TDocUndos, AFailedCutKeepsTheUndoStream)
{
    TUndoScene scene;
    TDatei& D = scene.Doc();
    int32_t steps = 0;
    D.UndoFreeze();  // holds the cut back until the stream is full
    while (scene.Undos().U().size() <= TDocUndos::CapTrigger) {
        // Each record is closed as a step of its own, so steps is at once the number for the next
        // record and the number of ids expected in the stream.
        D.AddUndo(BulkRecord(steps++, 256 * 1024));
        D.SetUndo(TUndoSteps::Edit, false);
    }
    D.UndoUnfreeze();
    const int64_t size = scene.Undos().U().size();
    const QString file = scene.Undos().U().FileName();
    for (int failAt = 1;; ++failAt) {
        SCOPED_TRACE(failAt);
        // Opening is made to fail as well as writing, because the cut moves what it keeps into a
        // new file.
        auto& files = scene.Test().Test().UseFiles(std::make_unique<TFailingFileOps>(
            failAt, TFailingFileOps::kWrite | TFailingFileOps::kOpen));
        try {
            scene.Undos().Constrain();
        } catch (const EFileError&) {
            scene.Test().Test().UseFiles(std::make_unique<TFileOps>());
            // Size, file name and step count together show that the old file is still in use and
            // whole. The next round relies on this, as it tries the cut again on the same scene.
            EXPECT_EQ(scene.Undos().U().size(), size);
            EXPECT_EQ(scene.Undos().U().FileName(), file);
            EXPECT_EQ(StepIDs(scene.Undos().U()).size(), size_t(steps));
            continue;
        }
        EXPECT_FALSE(files.Fired());
        break;
    }
    scene.Test().Test().UseFiles(std::make_unique<TFileOps>());
    EXPECT_LE(scene.Undos().U().size(), TDocUndos::CapKeep);
    EXPECT_EQ(D.GetUndoID(0), TUndoSteps::Edit);
}

// ---- temporary files ----

TEST(TDocUndos, TheStreamsLiveInTemporaryFilesAsLongAsTheDocumentIsShown)
{
    TUndoScene scene;
    // The names are copied while the document is open, so they can still be looked up after
    // closing. Both files exist before the first change is made.
    const QString u = scene.Undos().U().FileName();
    const QString r = scene.Undos().R().FileName();
    EXPECT_TRUE(QFileInfo(u).fileName().startsWith("QRX"));
    EXPECT_EQ(QFileInfo(u).absolutePath(), QFileInfo(scene.Test().Test().TempFolder() + "/temp").absoluteFilePath());
    EXPECT_TRUE(QFileInfo::exists(u));
    EXPECT_TRUE(QFileInfo::exists(r));
    scene.Doc().CloseWithoutSaving();
    EXPECT_FALSE(QFileInfo::exists(u));
    EXPECT_FALSE(QFileInfo::exists(r));
}

// Macros recorded and played on real document windows, with the real undo
// store.
#include "MacroTestSupport.h"
#include "NavigationTestSupport.h"

#include "document/MacroDateien.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/store/TUndo.h"
#include "document/text/store/TUndoSteps.h"
#include "editor/window/KeyCodes.h"
#include "editor/macros/MacroRecording.h"
#include "editor/window/TDChild.h"
#include "editor/macros/TRepeatMsg.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The test host with its macro seams on the program's recorder, as the
// main window's host has them.
class TRecorderHost : public TTestWindowHost {
public:
    // Takes the place of the window host installed before, so that calls from document windows
    // reach the recorder functions below.
    TRecorderHost() { TWindowHost::Install(this); }
    // The leading :: selects the global function; without it the method would call itself without
    // end.
    void StoreShiftState(uint32_t shiftState) override { ::StoreShiftState(shiftState); }
    void RecordKey(int32_t key, uint32_t shiftState) override { MacroRecordKey(key, shiftState); }
    bool MacroRecording() const override { return MacroIsRecording(); }
    void RecordCommand(int32_t command, int32_t param) override { MacroRecordCommand(command, param); }
    void RecordChar(int32_t message, uint32_t code, uint32_t shiftState) override
    {
        MacroRecordChar(message, code, shiftState);
    }
    void RecordText(int32_t message, const QString& text) override { MacroRecordText(message, text); }
    bool MacroPlaying() const override { return MacroIsPlaying(); }
};

// A document window on a fresh context whose host records.
class TMacroScene {
public:
    explicit TMacroScene(const QByteArray& text = "Hello world\r\nSecond line\r\n")
    {
        // The fixture and the recording host are members and exist before this body runs, so the
        // window is created with the recorder already in place.
        D = FFixture.MakeDocument(text);
    }
    // The host is released while the fixture, which holds the context and the documents, is still
    // alive. The order in which the two members are declared gives the same sequence.
    ~TMacroScene() { FHost.reset(); }
    TDChild& Window() { return TDChildFixture::Window(*D); }
    QByteArray Text() { return Bytes(*D->Format->TxtFile); }
    TDChildFixture& Fixture() { return FFixture; }

    TDatei* D = nullptr;

private:
    TDChildFixture FFixture;
    std::unique_ptr<TRecorderHost> FHost = std::make_unique<TRecorderHost>();
};

QStringList Captions(const TRepeatMsg& M)
{
    QStringList captions;
    for (int32_t i = 0; i < M.nMsg(); ++i)
        captions << M.Msg(i).Caption();
    return captions;
}

// What the user does in the recorded run: typing (with Shift), arrow keys,
// Delete, an inserted text.
void UserEdits(TDChild& w)
{
    // Eight inputs that give eight recorded messages, so a change here needs the same change in
    // the list of captions the recording test expects.
    QWidget* client = w.Client();
    QTest::keyClick(client, Qt::Key_A, Qt::ShiftModifier);
    QTest::keyClick(client, Qt::Key_B);
    QTest::keyClick(client, Qt::Key_Right);
    QTest::keyClick(client, Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(client, Qt::Key_Delete);
    // Fields of a saved macro line are separated by commas, so a text with a comma and Greek
    // letters tests that both survive saving and loading.
    w.InputWideString(QStringLiteral("ἀρχή, end"));
    QTest::keyClick(client, Qt::Key_Down);
    QTest::keyClick(client, Qt::Key_Space);
}

}  // namespace

TEST(MacroDocument, RecordedTypingPlaysAsOneUndoStepPerPlay)
{
    TMacroScene scene;
    TDChild& w = scene.Window();
    RepeatMsg().StartRecording(nullptr);
    // The recording types ab, steps left and types c, which leaves acb with the caret before the
    // b. A play inserts the same again at the caret: acb becomes acacbb.
    w.WMChar('a');
    w.WMChar('b');
    w.KeyDown(VK_LEFT, 0);
    w.WMChar('c');
    RepeatMsg().StopRecording();
    EXPECT_EQ(Captions(RepeatMsg()), QStringList({"Type a", "Type b", "LEFT", "Type c"}));
    const QByteArray recorded = scene.Text();

    ASSERT_TRUE(RepeatMsg().Play(1));
    const QByteArray once = scene.Text();
    ASSERT_TRUE(RepeatMsg().Play(1));
    EXPECT_NE(scene.Text(), once);
    // Index 0 is the newest undo step and 1 the one before it. Both being macro steps shows that
    // each play was closed as a step of its own.
    EXPECT_EQ(scene.D->GetUndoID(0), TUndoSteps::Macro);
    EXPECT_EQ(scene.D->GetUndoID(1), TUndoSteps::Macro);
    EXPECT_FALSE(MacroPlaying());
    EXPECT_FALSE(MacroDateienExist());

    // Each Undo takes back one whole play, all three characters at once; the typing done while
    // recording stays.
    scene.D->Undo(false);
    EXPECT_EQ(scene.Text(), once);
    scene.D->Undo(false);
    EXPECT_EQ(scene.Text(), recorded);
}

TEST(MacroDocument, NestedPlayClosesNoStepOfItsOwn)
{
    TMacroScene scene;
    TDChild& w = scene.Window();
    // Puts an ordinary undo step below the coming macro step, so the test can tell whether the two
    // plays leave one step or two.
    w.WMChar('z');
    const QByteArray before = scene.Text();
    const int32_t stepBefore = scene.D->GetUndoID(0);
    const QString inner = QDir(scene.Fixture().Context().TempFolder()).filePath("inner.qxm");
    QFile file(inner);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Each line holds message, wParam, lParam, the letter K and the shift keys, here none. The
    // codes 120 and 121 are x and y.
    file.write("258,120,0,K,\r\n258,121,0,K,\r\n");
    file.close();
    // The outer play's first pass plays the file, as a command 41301 would.
    SetCurrentEventPump(std::make_unique<TScriptedPump>([&](int32_t call) {
        // The first pump call comes before the outer play performs its own message, so the inner x
        // and y land before the a.
        if (call == 1)
            PlayMacroFile(inner);
    }));
    TRepeatMsg outer;
    outer.AddMsg(std::make_unique<TMacroMsg>(258, 'a', 0));
    ASSERT_TRUE(outer.Play(1));
    EXPECT_TRUE(scene.Text().contains("zxya")) << scene.Text().constData();
    EXPECT_EQ(scene.D->GetUndoID(0), TUndoSteps::Macro);
    // Directly below the macro step lies the typed z. Had the inner play closed the step, the
    // outer a would stand in a second macro step and this index would show Macro.
    EXPECT_EQ(scene.D->GetUndoID(1), stepBefore);
    scene.D->Undo(false);
    EXPECT_EQ(scene.Text(), before);
}

TEST(MacroDocument, FailedStepOfOneDocumentLeavesTheOthersTheirs)
{
    TMacroScene scene;
    TDatei* second = scene.Fixture().MakeDocument("Other\r\n");
    TDChild& w1 = scene.Window();
    TDChild& w2 = TDChildFixture::Window(*second);
    // Opens the macro bracket by hand, without a TRepeatMsg, so that the closing step can be made
    // to fail for one document.
    BeginMacroDateien();
    MacroPlaying() = true;
    w1.WMChar('a');
    w2.WMChar('b');
    // Typing while the playing flag is set enters a document in the list, in the order of the
    // first edit.
    EXPECT_EQ(MacroDateien(), std::vector<TDatei*>({scene.D, second}));
    MacroPlaying() = false;
    // Installed after the typing, so the failing write strikes while EndMacroDateien closes the
    // steps. The first document in the list meets it and gets no macro step, the second still
    // does, and the list is emptied all the same.
    auto& files = scene.Fixture().Context().UseFiles(std::make_unique<TFailingFileOps>(1, TFailingFileOps::kWrite));
    EndMacroDateien();
    EXPECT_TRUE(files.Fired());
    EXPECT_NE(scene.D->GetUndoID(0), TUndoSteps::Macro);
    EXPECT_EQ(second->GetUndoID(0), TUndoSteps::Macro);
    EXPECT_FALSE(MacroDateienExist());
}

// Recorded in one program run, saved, loaded in a fresh run and played on a
// fresh copy of the document: the same text.
TEST(MacroDocument, RecordSaveLoadPlayGivesTheSameText)
{
    const QByteArray text = "Hello world\r\nSecond line\r\nThird\r\n";
    // Declared outside both blocks, because the macro file has to outlive the first scene and its
    // context.
    QTemporaryDir folder;
    const QString path = folder.filePath("edits.qxm");
    QByteArray recordedResult;
    {
        TMacroScene scene(text);
        RepeatMsg().StartRecording(nullptr);
        UserEdits(scene.Window());
        RepeatMsg().StopRecording();
        recordedResult = scene.Text();
        EXPECT_EQ(Captions(RepeatMsg()), QStringList({"Type a", "Type b", "RIGHT", "RIGHT", "DELETE",
                                                      "InsertString", "DOWN", "Type  "}));
        // The shift state stands in the last field: S for Shift, C for Ctrl. The captions show
        // RIGHT twice, and only the line reveals that the second one, key 39, was pressed with
        // Ctrl.
        EXPECT_EQ(RepeatMsg().Msg(0).ToLine(), "258,97,0,K,S") << "typed with Shift";
        EXPECT_EQ(RepeatMsg().Msg(3).ToLine(), "256,39,0,K,C");
        ASSERT_TRUE(RepeatMsg().SaveMacro(path));
    }
    {
        TMacroScene scene(text);
        // Makes sure the fresh document differs from the recorded result; otherwise the final
        // comparison would pass without the macro doing anything.
        ASSERT_NE(scene.Text(), recordedResult);
        ASSERT_TRUE(RepeatMsg().LoadMacro(path));
        ASSERT_TRUE(RepeatMsg().Play(1));
        EXPECT_EQ(scene.Text(), recordedResult);
    }
}

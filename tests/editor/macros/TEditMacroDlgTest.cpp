/*
 * Tests the macro editor through real clicks and key presses on its list and buttons. A scene
 * fills a macro, opens the editor on it and frees both at its end. The editor works on its own
 * list: Rows shows that list, Captions the macro behind it, and the two differ until Apply or OK.
 * Recording goes through the one global recorder, which has to get its earlier macro back
 * afterwards. Playback and file dialogs are replaced by fakes that log what they are asked for.
 */
#include "tests/editor/MacroTestSupport.h"
#include "tests/editor/WidgetTestSupport.h"

#include "editor/macros/MacroIds.h"
#include "editor/macros/TEditMacroDlg.h"
#include "support/TTestContext.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace MacroIds;

namespace {

constexpr uint32_t Bold = 103, Italic = 104, Caps = 105, Find = CmdFind;

void Fill(TRepeatMsg& M, std::initializer_list<std::pair<uint32_t, uint32_t>> msgs)
{
    // Cleared first, so the same call can also replace the contents of the global recorder.
    M.Clear();
    for (const auto& [msg, wParam] : msgs)
        M.AddMsg(std::make_unique<TMacroMsg>(msg, wParam, 0));
}

// Includes the indentation by loop level, which the macro's own captions do not have.
QStringList Rows(const TEditMacroDlg& dlg)
{
    QStringList rows;
    for (int32_t i = 0; i < dlg.RowCount(); ++i)
        rows << dlg.RowText(i);
    return rows;
}

QStringList Captions(const TRepeatMsg& M)
{
    QStringList captions;
    for (int32_t i = 0; i < M.nMsg(); ++i)
        captions << M.Msg(i).Caption();
    return captions;
}

void Click(TEditMacroDlg& dlg, const char* button)
{
    // Sends mouse events instead of calling a slot, so a disabled button ignores it just as it
    // would for a user.
    QTest::mouseClick(dlg.Button(button), Qt::LeftButton);
}

// A fresh context with the editor open on a macro.
class TEditorScene {
public:
    explicit TEditorScene(std::initializer_list<std::pair<uint32_t, uint32_t>> msgs)
    {
        PrepareWidgetTests();
        // The macro must be filled before the dialog is made, since the dialog takes its rows from
        // it.
        Fill(Macro, msgs);
        Dialog = new TEditMacroDlg(nullptr, Macro);
        Dialog->show();
    }
    ~TEditorScene()
    {
        // If the editor was closed and freed already, the guarded pointer is null and deleting it
        // does nothing. The context and the macro are members and so outlive the dialog.
        delete Dialog.data();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TTestContext Context;
    TRepeatMsg Macro;
    // Becomes null by itself when the dialog is deleted, which is how a test can tell that closing
    // freed it.
    QPointer<TEditMacroDlg> Dialog;
};

}  // namespace

TEST(TEditMacroDlg, LoopRowsAreIndented)
{
    TEditorScene scene({{MsgStartLoop, 0}, {MsgCommand, Bold}, {MsgCommand, Italic}, {MsgEndLoop, 0},
                        {MsgCommand, Caps}});
    EXPECT_EQ(Rows(*scene.Dialog),
              QStringList({"START LOOP", " FontBold", " FontItalic", "END LOOP", "FontCaps"}));

    // The third END LOOP takes the level from 0 to -1, shown without indentation. The last START
    // LOOP only brings it back to 0, so "Find" after it is not indented, although it stands in a
    // loop.
    TEditorScene nested({{MsgStartLoop, 0}, {MsgCommand, Bold}, {MsgStartLoop, 0}, {MsgCommand, Italic},
                         {MsgEndLoop, 0}, {MsgEndLoop, 0}, {MsgEndLoop, 0}, {MsgCommand, Caps},
                         {MsgStartLoop, 0}, {MsgCommand, Find}});
    EXPECT_EQ(Rows(*nested.Dialog),
              QStringList({"START LOOP", " FontBold", " START LOOP", "  FontItalic", " END LOOP", "END LOOP",
                           "END LOOP", "FontCaps", "START LOOP", "Find"}))
        << "an END LOOP too many takes the level below 0";
}

TEST(TEditMacroDlg, DeletingRowsKeepsTheCurrentMessage)
{
    TEditorScene scene({{MsgCommand, Bold}, {MsgCommand, Italic}, {MsgCommand, Caps}, {MsgCommand, Find}});
    TEditMacroDlg& dlg = *scene.Dialog;
    // A selection would take precedence over the current row, so it is cleared to test deletion by
    // current row alone.
    dlg.Grid()->clearSelection();
    dlg.SetCurrentRow(2);
    QTest::keyClick(dlg.Grid(), Qt::Key_Delete);  // without a selection: the current row
    EXPECT_EQ(Rows(dlg), QStringList({"FontBold", "FontItalic", "Find"}));
    // The message that followed the deleted one becomes current, at the same row number 2.
    EXPECT_EQ(dlg.CurrentMsg()->WParam(), Find);

    // Selects rows 0 and 1 without moving the current row, which the next check makes sure of.
    // After the deletion "Find" has moved from row 2 to row 0 and must still be the current
    // message.
    dlg.Grid()->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 1), true);
    ASSERT_EQ(dlg.CurrentRow(), 2);
    QTest::keyClick(dlg.Grid(), Qt::Key_Delete);
    EXPECT_EQ(Rows(dlg), QStringList({"Find"}));
    EXPECT_EQ(dlg.CurrentMsg()->WParam(), Find) << "rows above the current one went";

    TEditorScene last({{MsgCommand, Bold}, {MsgCommand, Italic}, {MsgCommand, Caps}});
    // No row follows the last one, so the current row has to step back from 2 to 1.
    last.Dialog->SelectRows(2, 2);
    QTest::keyClick(last.Dialog->Grid(), Qt::Key_Delete);
    EXPECT_EQ(last.Dialog->CurrentRow(), 1);
    EXPECT_EQ(last.Dialog->CurrentMsg()->WParam(), Italic);
}

TEST(TEditMacroDlg, MovingRows)
{
    TEditorScene scene({{MsgCommand, Bold}, {MsgCommand, Italic}, {MsgCommand, Caps}, {MsgCommand, Find}});
    TEditMacroDlg& dlg = *scene.Dialog;
    const QStringList start = Rows(dlg);
    dlg.SelectRows(0, 0);
    Click(dlg, "BUp");
    EXPECT_EQ(Rows(dlg), start) << "the first row up";
    dlg.SelectRows(3, 3);
    Click(dlg, "BDown");
    EXPECT_EQ(Rows(dlg), start) << "the last row down";

    // The selected rows move as one block: the row above them, "FontBold", ends up below both. The
    // selection travels with the block, otherwise the next two clicks would move other rows.
    dlg.SelectRows(1, 2);
    Click(dlg, "BUp");
    EXPECT_EQ(Rows(dlg), QStringList({"FontItalic", "FontCaps", "FontBold", "Find"}));
    Click(dlg, "BDown");
    Click(dlg, "BDown");
    EXPECT_EQ(Rows(dlg), QStringList({"FontBold", "Find", "FontItalic", "FontCaps"}));
    // One step up and two down bring the block from row 1 to row 2, and the current row is its
    // first.
    EXPECT_EQ(dlg.CurrentRow(), 2);
}

TEST(TEditMacroDlg, LoopWrapsTheSelection)
{
    TEditorScene scene({{MsgCommand, Bold}, {MsgCommand, Italic}, {MsgCommand, Caps}, {MsgCommand, Find},
                        {MsgCommand, 106}});
    TEditMacroDlg& dlg = *scene.Dialog;
    // The start goes in before row 1 and the end after row 3, so five rows become seven and the
    // three between them gain one space.
    dlg.SelectRows(1, 3);
    Click(dlg, "BLoop");
    EXPECT_EQ(Rows(dlg), QStringList({"FontBold", "START LOOP", " FontItalic", " FontCaps", " Find", "END LOOP",
                                      "FontSmallCaps"}));
}

TEST(TEditMacroDlg, ChangingTheKeyRefreshesItsCaption)
{
    // The key stands inside a loop so that its indentation can be seen to go when the caption is
    // refreshed.
    TEditorScene scene({{MsgStartLoop, 0}, {MsgKeyDown, VkLeft}, {MsgEndLoop, 0}});
    TEditMacroDlg& dlg = *scene.Dialog;
    dlg.SetCurrentRow(1);
    // Relies on the field for the key code being the first line edit among the dialog's children.
    auto* wParam = dlg.findChildren<QLineEdit*>().at(0);
    ASSERT_TRUE(wParam->isVisibleTo(&dlg));
    EXPECT_EQ(wParam->text(), "37");
    // Typing replaces the selected "37"; without the selection the digits would be added to it.
    wParam->selectAll();
    QTest::keyClicks(wParam, "46");
    EXPECT_EQ(dlg.RowText(1), "DELETE") << "without indentation until the next change";
    EXPECT_EQ(dlg.RowMsg(1).WParam(), 46u);
    EXPECT_EQ(scene.Macro.Msg(1).WParam(), uint32_t(VkLeft)) << "the macro changes on Apply only";
}

TEST(TEditMacroDlg, SaveAfterApplyAsksForAName)
{
    TEditorScene scene({{MsgCommand, Bold}});
    TEditMacroDlg& dlg = *scene.Dialog;
    // Apply replaces the macro and drops its file name, so a later Save cannot silently overwrite
    // the old file and has to ask.
    scene.Macro.SetFilename(QStringLiteral("/old/name.qxm"));
    TFakeMacroFileDialogs& dialogs = UseFakeMacroDialogs();
    Click(dlg, "BApply");
    EXPECT_TRUE(scene.Macro.Filename().isEmpty());
    EXPECT_TRUE(dlg.isVisible()) << "Apply keeps the editor open";
    const QString name = QDir(scene.Context.TempFolder()).filePath("My Macro.qxm");
    // Queued before the click, because the fake dialog answers at once when Save asks for the
    // name.
    dialogs.Answers << name;
    Click(dlg, "BSave");
    EXPECT_EQ(dialogs.Asked.size(), 1);
    // One line for each message: the message number, then the command 103 for bold, then 0, ended
    // by CR and LF.
    EXPECT_EQ(FileBytes(name), "273,103,0\r\n");
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Edit Macro \"My Macro\""));
    EXPECT_EQ(scene.Macro.Filename(), name);

    Click(dlg, "BSave");
    EXPECT_EQ(dialogs.Asked.size(), 1) << "now it has a name";
}

TEST(TEditMacroDlg, CancelLeavesTheMacro)
{
    TEditorScene scene({{MsgCommand, Bold}, {MsgCommand, Italic}});
    TEditMacroDlg& dlg = *scene.Dialog;
    dlg.SelectRows(0, 0);
    QTest::keyClick(dlg.Grid(), Qt::Key_Delete);
    Click(dlg, "CancelBtn");
    // The dialog is deleted only when the event loop handles the deferred deletion, so it is
    // forced before the pointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(scene.Dialog.isNull()) << "closing frees the editor";
    EXPECT_EQ(Captions(scene.Macro), QStringList({"FontBold", "FontItalic"}));

    TEditorScene ok({{MsgCommand, Bold}, {MsgCommand, Italic}});
    ok.Dialog->SelectRows(0, 0);
    QTest::keyClick(ok.Dialog->Grid(), Qt::Key_Delete);
    // The same deletion as above, but confirmed, so now the macro loses its first message.
    Click(*ok.Dialog, "OKBtn");
    EXPECT_EQ(Captions(ok.Macro), QStringList({"FontItalic"}));
}

TEST(TEditMacroDlg, RecordingIntoTheList)
{
    TEditorScene scene({{MsgCommand, Bold}, {MsgCommand, Italic}});
    TEditMacroDlg& dlg = *scene.Dialog;
    // The recorder starts with a macro of its own, which makes it visible whether recording into
    // the editor gives it back.
    Fill(RepeatMsg(), {{MsgCommand, Caps}});
    dlg.SetCurrentRow(1);
    Click(dlg, "BRecord");
    EXPECT_TRUE(RepeatMsg().IsRecording());
    EXPECT_EQ(dlg.Button("BRecord")->text(), "S&top");
    EXPECT_EQ(dlg.RecordPicture(), 4);
    // The picture depends on the test clock, so 300 ms pass here without waiting and the button
    // changes from picture 4 to 3.
    scene.Context.Clock().Advance(300);
    EXPECT_EQ(dlg.RecordPicture(), 3) << "the button blinks";

    // Play is refused with a beep while a recording runs.
    Click(dlg, "BPlay");
    EXPECT_EQ(scene.Context.UI().FBeeps, 2) << "the record click's beep, then Play's";

    // Stands for a command the user gives during the recording; it goes to the recorder and
    // reaches the list only after Stop.
    RepeatMsg().RecordItem(MsgCommand, Find, 0);
    Click(dlg, "BRecord");
    EXPECT_FALSE(RepeatMsg().IsRecording());
    // The recorded message goes in before the current row 1, which pushes "FontItalic" down to row
    // 2.
    EXPECT_EQ(Rows(dlg), QStringList({"FontBold", "Find", "FontItalic"}));
    EXPECT_EQ(Captions(RepeatMsg()), QStringList({"FontCaps"})) << "the recorder has its old macro";
    EXPECT_EQ(dlg.Button("BRecord")->text(), "&Record");
}

TEST(TEditMacroDlg, ClosingWhileRecordingEndsTheRecording)
{
    TEditorScene scene({{MsgCommand, Bold}});
    Fill(RepeatMsg(), {{MsgCommand, Caps}});
    Click(*scene.Dialog, "BRecord");
    RepeatMsg().RecordItem(MsgCommand, Find, 0);
    scene.Dialog->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(RepeatMsg().IsRecording());
    // The recorder must let go of the editor on closing, or it would keep a pointer to a deleted
    // window. The recorded message is lost and the earlier macro returns.
    EXPECT_EQ(RepeatMsg().RecordFor(), nullptr);
    EXPECT_EQ(Captions(RepeatMsg()), QStringList({"FontCaps"}));
}

TEST(TEditMacroDlg, EmptyListAppliesPlaysAndSavesAsAnEmptyMacro)
{
    TEditorScene scene({{MsgCommand, Bold}});
    TEditMacroDlg& dlg = *scene.Dialog;
    TFakeMacroHost host;
    TFakeMacroFileDialogs& dialogs = UseFakeMacroDialogs();
    dlg.SelectRows(0, 0);
    QTest::keyClick(dlg.Grid(), Qt::Key_Delete);
    EXPECT_EQ(dlg.RowCount(), 0);
    EXPECT_EQ(dlg.CurrentMsg(), nullptr);
    // With no rows Play plays nothing, Save As asks for no name and Loop adds no empty pair. Only
    // Apply has an effect: it empties the macro.
    Click(dlg, "BPlay");
    Click(dlg, "BSaveAs");
    Click(dlg, "BLoop");
    Click(dlg, "BUp");
    Click(dlg, "BApply");
    EXPECT_EQ(scene.Macro.nMsg(), 0);
    EXPECT_TRUE(dialogs.Asked.isEmpty());
    EXPECT_TRUE(host.Window()->Log.isEmpty());
    EXPECT_EQ(dlg.RowCount(), 0);
}

TEST(TEditMacroDlg, PlayPlaysTheListOnce)
{
    TEditorScene scene({{MsgCommand, Bold}, {MsgKeyDown, VkLeft}});
    TFakeMacroHost host;
    Click(*scene.Dialog, "BPlay");
    EXPECT_EQ(host.Window()->Log, QStringList({"FontBold", "LEFT"}));
}

TEST(TEditMacroDlg, EditOpensTheEditorOnlyWithSomethingToEdit)
{
    PrepareWidgetTests();
    TTestContext context;
    TFakeMacroFileDialogs& dialogs = UseFakeMacroDialogs();
    TRepeatMsg M;
    // An empty macro leads to the file dialog, and as the fake has no answer queued, no editor
    // opens.
    EXPECT_FALSE(M.Edit(nullptr)) << "an empty macro and no file chosen";
    EXPECT_EQ(dialogs.Asked.size(), 1);

    Fill(M, {{MsgCommand, Bold}});
    ASSERT_TRUE(M.Edit(nullptr));
    EXPECT_EQ(dialogs.Asked.size(), 1) << "a macro with messages asks for no file";
    TEditMacroDlg* editor = nullptr;
    // Edit returns no pointer and does not wait for the editor, so the open window is looked up
    // among the top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = dynamic_cast<TEditMacroDlg*>(w); found != nullptr && found->isVisible())
            editor = found;
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->isModal());
    EXPECT_EQ(editor->RowCount(), 1);
    editor->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(TEditMacroDlg, FormatCommandsShowTheirSettingsInWords)
{
    PrepareWidgetTests();
    TTestContext context;
    TRepeatMsg macro;
    TAbsatz absatz;
    // Leaves every attribute unset, so the text can contain only the two alignments set next. The
    // first gives "Center" and the one at index 2 "Outer Margin: Right".
    absatz.Undefine();
    absatz.A[0].Align = 'C';
    absatz.A[2].Align = 'R';
    auto paragraph = std::make_unique<TMacroMsg>(MsgCommand, 120, 0);
    paragraph->SetAsAbsatz(absatz);
    macro.AddMsg(std::move(paragraph));
    TSchrift schrift = TSchrift::UndefinedInstance();
    schrift.SetFontStyle(TSchrift::fsBold, true);
    auto character = std::make_unique<TMacroMsg>(MsgCommand, 121, 0);
    character->SetAsSchrift(schrift);
    macro.AddMsg(std::move(character));
    // This editor lives on the stack and must not be closed here, since closing would delete it a
    // second time.
    TEditMacroDlg dlg(nullptr, macro);
    dlg.show();
    auto* settings = dlg.findChild<QPlainTextEdit*>();
    ASSERT_NE(settings, nullptr);
    dlg.SetCurrentRow(0);
    EXPECT_EQ(settings->toPlainText(), "Center, Outer Margin: Right");
    dlg.SetCurrentRow(1);
    EXPECT_EQ(settings->toPlainText(), "Bold");
}

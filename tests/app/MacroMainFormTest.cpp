// The main window's side of the macro recorder: RepeatMsgDo, and macro
// files handed to the program from outside.
#include "AppTestSupport.h"
#include "app/mainwindow/CommandTarget.h"
#include "app/mainwindow/TMainForm.h"
#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainFormHost.h"
#include "editor/macros/TRepeatMsg.h"
#include "platform/TUserInteraction.h"
#include "support/TTestContext.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QFile>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace {

// Each test gets a real main window whose only MDI child is a spy that logs the commands it
// receives, so FCommands shows what the window passed on.
class MacroMainForm : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        // The target is state shared beyond this fixture: one left over from an earlier test would
        // take the commands meant for FChild.
        CommandTargetForm() = nullptr;
        FForm = std::make_unique<TMainForm>();
        FForm->show();
        TWindowHost::Install(&MainFormHost());
        FChild = new TSpyTarget;
        FChild->FDocumentWindow = true;
        FForm->AddMDIChild(FChild)->show();
        FForm->ActivateMDIChild(FChild);
    }
    void TearDown() override
    {
        // The host is taken out before the form is destroyed, so that the form is not reached
        // through TWindowHost while it goes down.
        TWindowHost::Install(nullptr);
        FForm.reset();
        CommandTargetForm() = nullptr;
    }
    TTestContext FContext;
    std::unique_ptr<TMainForm> FForm;
    TSpyTarget* FChild = nullptr;  // owned by its sub-window
};

}  // namespace

TEST_F(MacroMainForm, RepeatMsgDoPerformsRecordsAndKeepsTheCommand)
{
    // One call has to do three things: perform the command on the active child, add it to the
    // recording and keep it as the message to repeat.
    RepeatMsg().StartRecording(nullptr);
    FForm->RepeatMsgDo(273, 103, rm_None, nullptr);
    RepeatMsg().StopRecording();
    EXPECT_EQ(FChild->FCommands, (std::vector<std::pair<int32_t, intptr_t>>{{103, 0}}));
    ASSERT_EQ(RepeatMsg().nMsg(), 1);
    EXPECT_EQ(RepeatMsg().Msg(0).ToLine(), "273,103,0");
    EXPECT_EQ(RepeatMsg().RepMsg().WParam(), 103u);

    TSpyTarget tool;  // a focused tool window is the command target
    tool.show();
    // An explicit target wins over the MDI child that was activated in SetUp. TearDown sets the
    // pointer back to null.
    CommandTargetForm() = &tool;
    FForm->RepeatMsgDo(273, 104, rm_None, nullptr);
    EXPECT_EQ(tool.FCommands, (std::vector<std::pair<int32_t, intptr_t>>{{104, 0}}));
}

// A macro file opened from outside the program's menus used to play at
// once; now the user is asked first, and No plays nothing.
TEST_F(MacroMainForm, MacroFileFromOutsideAsksBeforePlaying)
{
    const QString path = QDir(FContext.TempFolder()).filePath("received.qxm");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The line has the form that ToLine gives. The file must be closed before OpenFile reads it,
    // or the text could still sit in the buffer.
    file.write("273,41090,0\r\n");
    file.close();

    // The answer is queued first, because the question is asked and answered before OpenFile
    // returns.
    FContext.UI().FAnswers.push_back(MsgBox::IdNo);
    EXPECT_EQ(FForm->OpenFile(path), nullptr);
    ASSERT_EQ(FContext.UI().FBoxes.size(), 1u);
    EXPECT_TRUE(FContext.UI().FBoxes[0].text.contains(path));
    EXPECT_TRUE(FChild->FCommands.empty());

    // The same file by the hand-off route: the count of boxes goes from 1 to 2, and after Yes the
    // command reaches the child once.
    FContext.UI().FAnswers.push_back(MsgBox::IdYes);
    FForm->ReceiveHandOff(0, path);
    EXPECT_EQ(FContext.UI().FBoxes.size(), 2u);
    EXPECT_EQ(FChild->FCommands, (std::vector<std::pair<int32_t, intptr_t>>{{41090, 0}}));
}

TEST_F(MacroMainForm, MacroMenuRecordsAndPlays)
{
    QAction* record = MenuAction(*FForm, "MacroRecord");
    QAction* play = MenuAction(*FForm, "MacroPlay");
    ASSERT_NE(record, nullptr);
    ASSERT_NE(play, nullptr);
    // The menu is not really opened here, so its signal is sent by hand to bring the enabled state
    // of its items up to date.
    emit MenuAction(*FForm, "OptionsMacro")->menu()->aboutToShow();
    EXPECT_FALSE(play->isEnabled()) << "nothing to play";
    record->trigger();
    EXPECT_TRUE(RepeatMsg().IsRecording());
    EXPECT_EQ(record->text(), "Stop &recording");
    EXPECT_TRUE(FForm->RecordMark()->isVisibleTo(FForm.get())) << "the recording mark shows";
    FForm->RepeatMsgDo(273, 103, rm_None, nullptr);
    record->trigger();
    EXPECT_EQ(record->text(), "&Record");
    EXPECT_FALSE(FForm->RecordMark()->isVisibleTo(FForm.get()));
    EXPECT_TRUE(play->isEnabled());
    // Recording also performed the command on the child, so the log is emptied first. One play
    // then gives 1 entry, three more give 4, and 0 times leaves it at 4.
    FChild->FCommands.clear();

    play->trigger();
    FContext.UI().FInputs.push_back(QStringLiteral("3"));
    MenuAction(*FForm, "MacroPlayNTimes")->trigger();
    EXPECT_EQ(FChild->FCommands.size(), 4u);
    FContext.UI().FInputs.push_back(QStringLiteral("0"));
    MenuAction(*FForm, "MacroPlayNTimes")->trigger();
    EXPECT_EQ(FChild->FCommands.size(), 4u) << "0 times plays nothing";
}

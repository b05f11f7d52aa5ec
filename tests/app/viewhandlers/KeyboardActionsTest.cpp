// The Keyboard menu's and the status bar's handlers: overwrite and
// extended selection as the macro recorder sees them, the lamps, the
// status-line action and the keyboard launchers.
#include "tests/app/AppTestSupport.h"

#include "app/mainwindow/CommandTarget.h"
#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "app/mainwindow/TMainFormHost.h"
#include "app/mainwindow/TStatusClickEvent.h"
#include "app/menustate/TFontNameBox.h"
#include "app/menustate/TFormatBoxes.h"
#include "app/viewhandlers/TViewCommands.h"
#include "editor/macros/TRepeatMsg.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class KeyboardActions : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        CommandTargetForm() = nullptr;
        FForm = std::make_unique<TMainForm>();
        FForm->show();
        FForm->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(FForm.get()));
        TWindowHost::Install(&MainFormHost());
        FChild = new TSpyTarget;
        FChild->FDocumentWindow = true;
        FForm->AddMDIChild(FChild)->show();
        FForm->ActivateMDIChild(FChild);
    }
    void TearDown() override
    {
        if (RepeatMsg().IsRecording())
            RepeatMsg().StopRecording();
        TearDownMainForm(FForm);
    }
    // The menu state greys out what needs a document window; the handler
    // itself decides what it does without one.
    void Click(const char* item)
    {
        QAction* action = MenuAction(*FForm, item);
        action->setEnabled(true);
        action->trigger();
    }
    QLabel* Lamp(const char* name) const { return FForm->findChild<QLabel*>(QLatin1String(name)); }
    QStringList Recorded() const
    {
        QStringList lines;
        for (int32_t i = 0; i < RepeatMsg().nMsg(); ++i)
            lines << QString::fromLatin1(RepeatMsg().Msg(i).ToLine());
        return lines;
    }

    TTestContext FContext;
    std::unique_ptr<TMainForm> FForm;
    TSpyTarget* FChild = nullptr;  // owned by its sub-window
};

struct TCountingClick : TStatusClickEvent {
    int* clicks;
    explicit TCountingClick(int* c) : clicks(c) {}
    void DoClick() override { ++*clicks; }
};

}  // namespace

// Ins switches overwrite mode in the main window and only records the
// switch: replaying the macro sets the mode the recording had.
TEST_F(KeyboardActions, OverwriteRecords40975WithoutPerformingIt)
{
    ASSERT_FALSE(FForm->Overwrite());
    RepeatMsg().StartRecording(nullptr);
    Click("MenuOverwrite");
    EXPECT_TRUE(FForm->Overwrite());
    EXPECT_TRUE(Lamp("LOverwrite")->isEnabled());
    Click("MenuOverwrite");
    EXPECT_FALSE(FForm->Overwrite());
    EXPECT_FALSE(Lamp("LOverwrite")->isEnabled());
    EXPECT_EQ(Recorded(), (QStringList{"273,40975,-1", "273,40975,0"}));
    EXPECT_TRUE(FChild->FCommands.empty());
    EXPECT_EQ(MenuAction(*FForm, "MenuOverwrite")->shortcut(), QKeySequence(Qt::Key_Insert));

    QTest::mouseClick(Lamp("LOverwrite"), Qt::LeftButton);  // the lamp toggles without recording
    EXPECT_TRUE(FForm->Overwrite());
    EXPECT_TRUE(Lamp("LOverwrite")->isEnabled());
    EXPECT_EQ(RepeatMsg().nMsg(), 2);
}

TEST_F(KeyboardActions, ExpandSelectionKeeps41275AsTheRepeatableCommand)
{
    RepeatMsg().StartRecording(nullptr);
    Click("ExpandSelection1");
    EXPECT_TRUE(FForm->MarkierungErweitern());
    EXPECT_TRUE(Lamp("LExpand")->isEnabled());
    EXPECT_EQ(RepeatMsg().RepMsg().WParam(), 41275u);
    EXPECT_EQ(RepeatMsg().RepMsg().ToLine(), "273,41275,-1");

    QTest::mouseClick(Lamp("LExpand"), Qt::LeftButton);
    EXPECT_FALSE(FForm->MarkierungErweitern());
    EXPECT_EQ(RepeatMsg().RepMsg().ToLine(), "273,41275,0");
    EXPECT_EQ(Recorded(), (QStringList{"273,41275,-1", "273,41275,0"}));
    EXPECT_TRUE(FChild->FCommands.empty());

    RepeatMsg().StopRecording();  // not recording: still the repeatable command
    Click("ExpandSelection1");
    EXPECT_EQ(RepeatMsg().RepMsg().ToLine(), "273,41275,-1");
    EXPECT_EQ(RepeatMsg().nMsg(), 2);
}

TEST_F(KeyboardActions, StatusLineClickRunsTheAttachedAction)
{
    int clicks = 0;
    QLabel* info = FForm->findChild<QLabel*>(QStringLiteral("SLInfo"));
    QTest::mouseClick(info, Qt::LeftButton);
    FForm->SetStatusClickEvent(std::make_unique<TCountingClick>(&clicks));
    QTest::mouseClick(info, Qt::LeftButton);
    QTest::mouseClick(info, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    FForm->SetStatusLine(QStringLiteral("plain"));  // the action goes with a new text
    QTest::mouseClick(info, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
}

TEST_F(KeyboardActions, KeyboardItemsReachTheirLaunchers)
{
    QStringList calls;
    ViewCommands().KeyboardMap = [&calls](const QString& font) { calls << "map " + font; };
    ViewCommands().DontCombineNext = [&calls] { calls << QStringLiteral("don't combine"); };
    const QString font = FForm->FormatBoxes().FontNames()->currentText();
    Click("KeyboardShowMap");
    Click("DontCombine");
    EXPECT_EQ(calls, (QStringList{"map " + font, "don't combine"}));
    EXPECT_EQ(MenuAction(*FForm, "DontCombine")->shortcut(), QKeySequence(QStringLiteral("Ctrl+I")));

    // The CAPS lamp cannot press Caps Lock here: a click changes nothing.
    QTest::mouseClick(Lamp("LCaps"), Qt::LeftButton);
    EXPECT_FALSE(FForm->Overwrite());
    EXPECT_EQ(calls.size(), 2);
    EXPECT_TRUE(FChild->FCommands.empty());
}

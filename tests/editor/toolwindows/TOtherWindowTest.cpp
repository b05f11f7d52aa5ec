/*
 * Checks how a tool window routes commands, takes part in choosing the command target, and picks
 * up its translucency. The test window records each command that reaches its own handler, so a
 * test can tell whether the base class dealt with a command or passed it on. A counting host,
 * installed globally for each test, holds the command target and notes when focus is handed back.
 */
#include "editor/toolwindows/TOtherWindow.h"

#include "tests/editor/DChildTestSupport.h"
#include "tests/editor/WidgetTestSupport.h"
#include "core/TPreferences.h"
#include "support/TTestContext.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

constexpr int32_t CmCut = 24320, CmCopy = 24321, CmPaste = 24322, CmUndo = 24325;

// Its handler returns 7, while the clipboard commands are expected to return 1, so the return
// value alone shows which path a command took.
class TTestOtherWindow : public TOtherWindow {
public:
    TTestOtherWindow() : TOtherWindow(nullptr) {}
    std::vector<int32_t> FOwnCommands;

protected:
    intptr_t WindowCommand(int32_t id, intptr_t) override
    {
        FOwnCommands.push_back(id);
        return 7;
    }
};

// Counts the times the focus was handed back.
class TFocusHost : public TTestWindowHost {
public:
    void SetInputFocus() override { ++FocusGiven; }
    int FocusGiven = 0;
};

class OtherWindow : public testing::Test {
protected:
    // The host is installed as a plain pointer and stays owned by the fixture. TearDown therefore
    // uninstalls it before the member is destroyed.
    void SetUp() override
    {
        PrepareWidgetTests();
        FHostOwned = std::make_unique<TFocusHost>();
        TWindowHost::Install(FHostOwned.get());
    }
    void TearDown() override { TWindowHost::Install(nullptr); }
    TTestContext FContext;
    std::unique_ptr<TFocusHost> FHostOwned;  // made once the application is
    TFocusHost& Host() { return *FHostOwned; }
};

}  // namespace

// Each kind of control takes the four commands; the window's own commands
// see none of them.
TEST_F(OtherWindow, ClipboardCommandsGoToTheFocusedControl)
{
    struct {
        const char* name;
        // The control is created as a child of the window passed in, which deletes it at the end
        // of each round.
        std::function<QWidget*(QWidget&)> make;
        std::function<QString(QWidget*)> text;
        // Selecting everything is part of the setup because copy and cut act on the selection, and
        // the later checks expect the full text.
        std::function<void(QWidget*, const QString&)> setAllSelected;
    } controls[] = {
        {"edit box", [](QWidget& w) { return new QLineEdit(&w); },
         [](QWidget* c) { return static_cast<QLineEdit*>(c)->text(); },
         [](QWidget* c, const QString& s) {
             static_cast<QLineEdit*>(c)->setText(s);
             static_cast<QLineEdit*>(c)->selectAll();
         }},
        {"editable combo box",
         [](QWidget& w) {
             auto* combo = new QComboBox(&w);
             combo->setEditable(true);
             return combo;
         },
         [](QWidget* c) { return static_cast<QComboBox*>(c)->currentText(); },
         [](QWidget* c, const QString& s) {
             // A combo box has no selection of its own to set, so text and selection go to its
             // inner line edit, while the focus is given to the combo box itself.
             static_cast<QComboBox*>(c)->lineEdit()->setText(s);
             static_cast<QComboBox*>(c)->lineEdit()->selectAll();
         }},
        {"text box", [](QWidget& w) { return new QPlainTextEdit(&w); },
         [](QWidget* c) { return static_cast<QPlainTextEdit*>(c)->toPlainText(); },
         [](QWidget* c, const QString& s) {
             static_cast<QPlainTextEdit*>(c)->setPlainText(s);
             static_cast<QPlainTextEdit*>(c)->selectAll();
         }},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        TTestOtherWindow window;
        QWidget* control = c.make(window);
        window.show();
        control->setFocus();
        c.setAllSelected(control, QStringLiteral("Lorem"));
        // The steps build on each other: copy leaves the text selected for cut, cut empties the
        // control for paste, and undo then has the paste to take back.
        EXPECT_EQ(window.PerformCommand(CmCopy, 0), 1);
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Lorem"));
        EXPECT_EQ(window.PerformCommand(CmCut, 0), 1);
        EXPECT_EQ(c.text(control), QString());
        // After the cut the clipboard would still hold "Lorem". A different text proves that paste
        // reads the clipboard at that moment.
        QApplication::clipboard()->setText(QStringLiteral("ipsum"));
        EXPECT_EQ(window.PerformCommand(CmPaste, 0), 1);
        EXPECT_EQ(c.text(control), QStringLiteral("ipsum"));
        EXPECT_EQ(window.PerformCommand(CmUndo, 0), 1);
        // Only the disappearance of the pasted text is required, not which earlier text comes
        // back.
        EXPECT_NE(c.text(control), QStringLiteral("ipsum"));
        EXPECT_TRUE(window.FOwnCommands.empty());
        // A command outside the clipboard group, sent with the same control focused, must reach
        // the window's own handler and bring back its 7.
        EXPECT_EQ(window.PerformCommand(103, 0), 7);
        EXPECT_EQ(window.FOwnCommands, std::vector<int32_t>{103});
    }
}

// Copy counts as handled, with result 1, even when there is nothing to copy from. It neither
// overwrites the clipboard nor falls through to the window's own commands.
TEST_F(OtherWindow, WithoutAnEditCopyDoesNothing)
{
    TTestOtherWindow window;
    auto* button = new QPushButton(QStringLiteral("OK"), &window);
    window.show();
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    EXPECT_EQ(window.PerformCommand(CmCopy, 0), 1);  // no focus at all
    button->setFocus();
    EXPECT_EQ(window.PerformCommand(CmCopy, 0), 1);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
    EXPECT_TRUE(window.FOwnCommands.empty());
}

// Destroying the window hands the focus back in both cases, but clears the command target only if
// that target is the window itself.
TEST_F(OtherWindow, ActivationMakesItTheTargetAndItsEndGivesTheFocusBack)
{
    QWidget other;
    {
        auto window = std::make_unique<TTestOtherWindow>();
        window->show();
        QEvent activate(QEvent::WindowActivate);
        // The event is sent directly, so the result does not depend on the desktop really
        // activating the window.
        QApplication::sendEvent(window.get(), &activate);
        EXPECT_EQ(Host().CommandTarget(), window.get());
        window.reset();
        EXPECT_EQ(Host().CommandTarget(), nullptr);
        EXPECT_EQ(Host().FocusGiven, 1);
    }
    {
        auto window = std::make_unique<TTestOtherWindow>();
        Host().SetCommandTarget(&other);  // another window is the target: it stays
        window.reset();
        EXPECT_EQ(Host().CommandTarget(), &other);
        // The counter runs on from the first block, so 2 means one more hand-back.
        EXPECT_EQ(Host().FocusGiven, 2);
    }
}

TEST_F(OtherWindow, TranslucencyFollowsThePreference)
{
    for (int32_t mode : {0, 1}) {
        Preferences().ToolWndTransparency = mode;
        // Created after the preference is set and anew for each mode, so this covers the value a
        // window starts with, not a change while it is open.
        TTestOtherWindow window;
        EXPECT_EQ(window.TransparencyMode(), mode);
    }
}

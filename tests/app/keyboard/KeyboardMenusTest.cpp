/*
 * Drives the keyboard layout menus of a real main form, from choosing a layout to typing through
 * it and inserting from its map. The setup writes a small layout file first and then builds the
 * form, so the menus are filled from known definitions. A chosen layout becomes the global
 * keyboard, which the label, the search box and the keyboard map all follow. Spy windows stand in
 * for documents and record the commands and text sent to them. The command target is global as
 * well and is cleared before and after each test.
 */
#include "app/keyboard/KeyboardFiles.h"
#include "app/keyboard/TKeyboardMenus.h"
#include "app/keyboard/TKeymapDlg.h"
#include "app/mainwindow/CommandTarget.h"
#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "app/mainwindow/TMainFormHost.h"
#include "core/keyboard/TKeyboard.h"
#include "editor/TQRXUnicodeEdit.h"
#include "editor/search/TFindDlg.h"
#include "editor/window/TDChild.h"
#include "platform/storage/TSettingsLocations.h"
#include "support/TTestContext.h"
#include "tests/app/AppTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Command numbers as the main menu passes them on; the spy is expected to receive the copy number
// unchanged.
constexpr int32_t CmCopy = 24321, CmPaste = 24322;

// Seven layouts: two beyond the designed items. "SBL Font" is a font whose
// layout is Greek.
constexpr char Definitions[] =
    "[Keyboards]\nGreek=0\nHebrew=1\nSBL Font=2\nD=0\nE=0\nF=0\nG=0\n"
    "[Fonts]\nSBL Font=Greek\n"
    "[Greek.M]\na=´03B1\ns=´03C3´03C2\n"
    "[Greek.X]\n´03B1/=´03AC\n"
    "[Hebrew.M]\na=´05D0\n";

class KeyboardMenus : public testing::Test {
protected:
    // The layout file must be complete before the form is created, as the tests expect its layouts
    // in the menus without any reloading.
    void SetUp() override
    {
        EnsureApplication();
        // The user's configuration folder may not exist yet in a fresh test context, and opening a
        // file for writing does not create it.
        QDir().mkpath(UserConfigFolder());
        QFile file(QDir(UserConfigFolder()).filePath(QStringLiteral("Keyboar_.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The accent before each code is two bytes in UTF-8 but the single byte B4 in Latin-1. The
        // detour through QString converts the definitions from the one to the other.
        file.write(QString::fromUtf8(Definitions).toLatin1());
        // Closing flushes the text to disk, so the form cannot meet a half-written file.
        file.close();
        TWindowHost::Install(&MainFormHost());
        CommandTargetForm() = nullptr;
        FForm = std::make_unique<TMainForm>();
        FForm->show();
    }
    void TearDown() override
    {
        // A test may leave the map open. It is deleted while the main form still exists, and a
        // null pointer means that there is none.
        if (TKeymapDlg* map = KeymapDlg())
            delete map;
        TearDownMainForm(FForm);
        CommandTargetForm() = nullptr;
    }
    QAction* Item(const char* name) { return MenuAction(*FForm, name); }
    QString Label() { return FForm->findChild<QLabel*>(QStringLiteral("LKeyboard"))->text(); }
    // Adds a spy that passes for a document window and makes it the active child, so that commands
    // meant for the document end up in its FCommands and text in its FInput.
    TSpyTarget* AddChild()
    {
        auto* child = new TSpyTarget;
        child->FDocumentWindow = true;
        FForm->AddMDIChild(child)->show();
        FForm->ActivateMDIChild(child);
        return child;
    }
    // Sends a key press that carries just the text, with no key code, so the outcome depends on
    // the character alone. It is delivered directly and has been handled when this returns.
    static void Type(QWidget* w, const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(w, &press);
    }

    TTestContext FContext;
    std::unique_ptr<TMainForm> FForm;
};

}  // namespace

TEST_F(KeyboardMenus, MenuAndPanelListTheLayouts)
{
    const char* names[] = {"Greek", "Hebrew", "SBL Font", "D", "E"};
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        // The first five layouts take over the items that are already in the menu, in the order of
        // the file.
        QAction* item = Item(("Keyboard" + QByteArray::number(n)).constData());
        EXPECT_EQ(item->text(), QString::fromUtf8(names[n - 1]));
        EXPECT_TRUE(item->isVisible());
    }
    // Layouts 6 and 7 get items of their own under another name. Their number is kept as the
    // item's data, and they have no shortcut.
    for (int n : {6, 7}) {
        auto* item = FForm->findChild<QAction*>(QStringLiteral("MenuKeyboard%1").arg(n));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->data().toInt(), n);
        EXPECT_TRUE(item->shortcut().isEmpty());
    }
    QStringList popup;
    for (QAction* item : qobject_cast<QMenu*>(FForm->KeyboardPopupMenu())->actions())
        popup << item->text();
    // The popup offers "None" first and then all seven, so its entries stand one place further
    // down than the layout numbers.
    EXPECT_EQ(popup, (QStringList{"&None", "Greek", "Hebrew", "SBL Font", "D", "E", "F", "G"}));
    EXPECT_TRUE(FForm->KeyboardMenus().Panel()->isVisibleTo(FForm.get()));
    // No layout has been chosen at this point, so there is neither a map to show nor a keyboard to
    // switch.
    EXPECT_FALSE(Item("KeyboardShowMap")->isEnabled());
    EXPECT_FALSE(Item("SBKeyboard")->isEnabled());
    FForm->UpdateMenuItems();
    EXPECT_FALSE(Item("MITastovia")->isVisible());
}

TEST_F(KeyboardMenus, ChoosingALayoutShowsItAndTellsTheActiveChild)
{
    Item("Keyboard1")->trigger();
    EXPECT_EQ(Keyboard()->GetName(), QStringLiteral("Greek"));
    EXPECT_EQ(Label(), QStringLiteral("Greek"));
    EXPECT_TRUE(Item("SBKeyboard")->isEnabled());
    EXPECT_TRUE(Item("KeyboardShowMap")->isEnabled());

    TSpyTarget* child = AddChild();
    child->setFocus();
    Item("Keyboard2")->trigger();  // right to left
    EXPECT_EQ(Label(), QStringLiteral("Hebrew"));
    // The next lines read the last two entries, so there must be that many. Commands from before
    // the change of layout do not matter.
    ASSERT_GE(child->FCommands.size(), 2u);
    // The order counts: 123 with 0 has to arrive before 110 with 1.
    EXPECT_EQ(child->FCommands[child->FCommands.size() - 2], (std::pair<int32_t, intptr_t>{123, 0}));
    EXPECT_EQ(child->FCommands.back(), (std::pair<int32_t, intptr_t>{110, 1}));

    FForm->findChild<QAction*>(QStringLiteral("MenuKeyboard7"))->trigger();
    // Choosing a layout that defines no keys still succeeds and shows its name, although its map
    // stays disabled.
    EXPECT_EQ(Label(), QStringLiteral("G"));
    EXPECT_FALSE(Item("KeyboardShowMap")->isEnabled());  // G defines no keys

    qobject_cast<QMenu*>(FForm->KeyboardPopupMenu())->actions().first()->trigger();  // "None"
    EXPECT_EQ(Label(), QString());
    EXPECT_FALSE(Item("SBKeyboard")->isEnabled());
}

TEST_F(KeyboardMenus, DontCombineStopsTheNextCombination)
{
    // Sets alpha as the last character typed, as though a slash could now turn it into 03AC under
    // the Greek layout.
    TDChild::LastChar() = 0x3B1;
    Item("DontCombine")->trigger();
    // The remembered character is replaced by 1, with which no combination in the definitions
    // begins, so the next key stands for itself.
    EXPECT_EQ(TDChild::LastChar(), char32_t(1));
}

// The search box types through the layout, takes the main menu's Paste,
// and when the window goes the document window is the target again.
TEST_F(KeyboardMenus, FindWindowTypesThroughTheLayoutAndTakesTheEditCommands)
{
    TSpyTarget* child = AddChild();
    Item("Keyboard1")->trigger();
    child->FCommands.clear();  // told of the new layout
    TFindReplaceWnd& find = ShowFindWindow(FForm.get());
    // The activation is sent by hand, so the change of command target does not depend on the
    // window system giving the focus.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&find, &activate);
    EXPECT_EQ(CommandTargetForm(), &find);
    find.EFindWhat->setFocus();
    find.EFindWhat->clear();
    // The "a" becomes 03B1 through the Greek.M section. The slash then completes the pair 03B1/ of
    // Greek.X, and the alpha already in the box is replaced by 03AC, leaving one character and not
    // two.
    Type(find.EFindWhat, QStringLiteral("a"));
    Type(find.EFindWhat, QStringLiteral("/"));
    EXPECT_EQ(find.EFindWhat->text(), QStringLiteral("\u03AC"));

    QApplication::clipboard()->setText(QStringLiteral("ipsum"));
    EXPECT_TRUE(FForm->TryPassMenuClick(CmPaste));
    EXPECT_EQ(find.EFindWhat->text(), QStringLiteral("\u03ACipsum"));
    // The paste must reach the search box alone; a command noted here would mean that the document
    // had been changed too.
    EXPECT_TRUE(child->FCommands.empty());

    find.close();
    // Carries out deletions that Qt has put off until the event loop, which does not run here. The
    // checks below need the window to be really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CommandTargetForm(), nullptr);
    EXPECT_EQ(FForm->focusWidget(), child);
    // With no special target left, the command falls to the active child again.
    FForm->TryPassMenuClick(CmCopy);
    EXPECT_EQ(child->FCommands, (std::vector<std::pair<int32_t, intptr_t>>{{CmCopy, 0}}));
}

TEST_F(KeyboardMenus, KeyboardMapListsTheLayoutAndInserts)
{
    TSpyTarget* child = AddChild();
    Item("Keyboard1")->trigger();
    Item("KeyboardShowMap")->trigger();
    TKeymapDlg* map = KeymapDlg();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->windowTitle(), QStringLiteral("Keyboard Map: Greek"));
    ASSERT_EQ(map->LBChars->count(), 3);  // two keys, one combination

    // The entry is looked up by its character, so the test does not depend on the order of the
    // list; -1 means not found and stops the test below.
    int row = -1;
    for (int i = 0; i < map->LBChars->count(); ++i)
        if (Keyboard()->ListboxItemToUTF32(map->LBChars->item(i)->text()) == 0x3AC)
            row = i;
    ASSERT_GE(row, 0);
    map->LBChars->setCurrentRow(row);
    EXPECT_EQ(map->LUnicode->text(), QStringLiteral("U+03AC"));
    map->BInsert->click();
    EXPECT_EQ(child->FInput, QStringList{QStringLiteral("\u03AC")});
    map->LBChars->setCurrentRow(map->LBChars->count() - 1);  // sigma and final sigma
    // The s key stands for two characters, 03C3 and 03C2, so there is no single code to show and
    // the label is empty.
    EXPECT_EQ(map->LUnicode->text(), QString());

    // One notch is 120 units in Qt. The event carries the Control key and goes to the viewport,
    // the part of a list that receives the wheel.
    const auto wheel = [map](int notches) {
        QWheelEvent event(QPointF(5, 5), map->LBChars->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(),
                          QPoint(0, 120 * notches), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(map->LBChars->viewport(), &event);
    };
    // One notch up takes 22 to 24, and the size stays within 16 and 72. At either limit a further
    // notch changes nothing, and three notches down from 20 stop at 16.
    struct {
        int32_t from, notches, to;
    } steps[] = {{22, 1, 24}, {72, 1, 72}, {16, -1, 16}, {20, -3, 16}};
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.from << " " << s.notches);
        // Sets the starting size for each step, so no step depends on the result of the one
        // before.
        map->SetFontSize(s.from);
        wheel(s.notches);
        EXPECT_EQ(map->FontSize(), s.to);
    }
    Item("Keyboard2")->trigger();  // an open map follows the layout
    EXPECT_EQ(map->windowTitle(), QStringLiteral("Keyboard Map: Hebrew"));
    // The Hebrew layout defines a single key, so entries left over from the Greek list would show
    // in the count.
    EXPECT_EQ(map->LBChars->count(), 1);
}

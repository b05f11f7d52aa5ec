/*
 * Checks the main menu's row table from three sides: against a reviewed text list, against the
 * actions a built main form really holds, and by firing items and keys to see which command ids
 * reach a spy window. The fixture builds the form on first use, so a test can set preferences
 * beforehand. Tests that need a receiver add a spy child and make it active; those that press keys
 * also activate the window, and then compare the ids in the order received.
 */
#include "tests/app/AppTestSupport.h"
#include "app/mainwindow/CommandTarget.h"
#include "app/mainwindow/MainMenuTable.h"
#include "app/mainwindow/MainMenus.h"
#include "app/menustate/ShownShortCut.h"
#include "core/keyboard/TKeyboard.h"
#include "app/mainwindow/TMainForm.h"
#include "app/menustate/MenuFactsOf.h"
#include "core/TPreferences.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace {

using TCommands = std::vector<std::pair<int32_t, intptr_t>>;

// One item as the built tree shows it.
struct TSeen {
    QString caption;
    int32_t id;
    // Stays an invalid QVariant for a row whose tag is negative; a tag of 0 is a real value and is
    // stored.
    QVariant tag;
    QKeySequence keys;
    QString parent;
    bool hidden;
};

// Entries are keyed by object name, so two actions sharing a name leave one entry. The count in
// BuiltTreeIsTheTable then falls short of the table's.
void Record(QAction* a, const QString& parent, std::map<QString, TSeen>& seen)
{
    // An action without the commandId property records 0, the value a row without an id holds.
    seen[a->objectName()] = {a->text(), a->property("commandId").toInt(), a->data(), ShownShortCut(*a), parent,
                             !a->isVisible()};
}

// Goes depth first and names the containing menu as parent. A submenu must therefore bear the same
// object name as its own row, or its items would not match the Parent column.
void Walk(QMenu* menu, std::map<QString, TSeen>& seen)
{
    for (QAction* a : menu->actions()) {
        Record(a, menu->objectName(), seen);
        if (a->menu() != nullptr)
            Walk(a->menu(), seen);
    }
}

// Everything reachable from the menu bar, the hidden menu, the pop-up
// menus and the window's own actions.
std::map<QString, TSeen> BuiltTree(TMainForm& form)
{
    std::map<QString, TSeen> seen;
    for (QAction* top : form.menuBar()->actions()) {
        Record(top, "MainMenu", seen);
        // Walk reads the menu without a null check, so each entry of the menu bar has to carry
        // one.
        Walk(top->menu(), seen);
    }
    // This menu is not reached through the bar, so it is looked up by name and entered as if it
    // stood there, which is the parent its row gives.
    QMenu* hidden = form.findChild<QMenu*>("Hidden1");
    Record(hidden->menuAction(), "MainMenu", seen);
    Walk(hidden, seen);
    for (const char* popup : {"ChildPopupMenu", "PMParaVorl", "PMFontVorl"})
        Walk(form.findChild<QMenu*>(popup), seen);
    // The form's own actions come last: one already met in a menu keeps that menu as its parent,
    // and only the rest are put under ActionList.
    for (QAction* a : form.actions())
        if (seen.find(a->objectName()) == seen.end())
            Record(a, "ActionList", seen);
    return seen;
}

// The number a row shows in the reviewed list: its id, else a tag above 0.
QString ShownNumber(const TMenuRow& row)
{
    // Id 41060 gives "41060" whatever the tag; id 0 with tag 2 gives "2"; id 0 with tag 0 or -1
    // gives an empty string, which equals the empty capture of a list line without a number.
    if (row.Id != 0)
        return QString::number(row.Id);
    return row.Tag > 0 ? QString::number(row.Tag) : QString();
}

}  // namespace

// Reads the list and the table in step: each item line consumes the next row, so order counts as
// much as content. A line of neither known form ends the test, as the rows after it could no
// longer be paired.
TEST(MainMenuTable, MatchesTheReviewedList)
{
    const QStringList lines = QString::fromUtf8(ReadAll(TestData("app/menus-reviewed.txt"))).split(u'\n');
    const QRegularExpression heading(R"(^\*\*(.+)\*\*$)");
    // The groups are indent, name, action, caption, number and shortcut. Action, number and
    // shortcut may be missing and then compare as empty. The caption match is lazy but grows until
    // the rest of the line fits, so a quotation mark inside a caption does no harm.
    const QRegularExpression item(R"re(^( *)- `(\w+)`(?: \(`(\w+)`\))? "(.*?)"(?: (\d+))?(?: (\S+))?$)re");
    QString root;
    QStringList parents;
    qsizetype at = 0;
    const auto rows = MainMenuRows();
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        if (const auto h = heading.match(line); h.hasMatch()) {
            root = h.captured(1) == "actions not in menus" ? "ActionList" : h.captured(1);
            parents.clear();
            continue;
        }
        const auto m = item.match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        // Two spaces make one level. An indent of four cuts the stack to the two outer names, and
        // the last of them is the direct parent; no indent empties it, and the heading's root is
        // the parent.
        parents.resize(m.captured(1).size() / 2);
        ASSERT_LT(at, qsizetype(rows.size()));
        const TMenuRow& row = rows[size_t(at++)];
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(QLatin1String(row.Root), root);
        EXPECT_EQ(QLatin1String(row.Name), m.captured(2));
        EXPECT_EQ(QLatin1String(row.Action), m.captured(3));
        EXPECT_EQ(QString::fromUtf8(row.Caption), m.captured(4));
        EXPECT_EQ(ShownNumber(row), m.captured(5));
        EXPECT_EQ(QLatin1String(row.ShortCut), m.captured(6));
        EXPECT_EQ(QLatin1String(row.Parent), parents.isEmpty() ? root : parents.last());
        parents.append(m.captured(2));
    }
    // Catches rows left over at the table's end, which the loop over the list would not notice.
    EXPECT_EQ(at, qsizetype(rows.size()));
}

TEST(MainMenuTable, ShortCutNames)
{
    // "Shift+Ctrl++" is the awkward case: the last plus is the key itself and not a separator.
    struct { const char* text; QKeySequence want; } cases[] = {
        {"", QKeySequence()},
        {"Ctrl+Z", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {"Shift+Ctrl+F3", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F3)},
        {"Shift+Ctrl++", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Plus)},
        {"Shift+Ctrl+.", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Period)},
        {"Ctrl+/", QKeySequence(Qt::CTRL | Qt::Key_Slash)},
        {"Alt+Backspace", QKeySequence(Qt::ALT | Qt::Key_Backspace)},
        {"Shift+Alt+F12", QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_F12)},
        {"Alt+0", QKeySequence(Qt::ALT | Qt::Key_0)},
        {"Ins", QKeySequence(Qt::Key_Insert)},
        {"Ctrl+Del", QKeySequence(Qt::CTRL | Qt::Key_Delete)},
        {"Alt+Left", QKeySequence(Qt::ALT | Qt::Key_Left)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ShortCutOf(c.text), c.want);
    }
    // An unknown key or modifier name throws, so a misspelt table entry shows up instead of
    // leaving an item without its key.
    EXPECT_THROW(ShortCutOf("Ctrl+F13"), std::invalid_argument);
    EXPECT_THROW(ShortCutOf("Meta+A"), std::invalid_argument);
}

class MainMenus : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        CommandTargetForm() = nullptr;
    }
    void TearDown() override
    {
        // The form is destroyed before the global target is cleared, so the next test starts with
        // neither a live form nor a pointer to a dead one.
        FForm.reset();
        CommandTargetForm() = nullptr;
    }
    // Built on the first call and kept until reset. Preferences meant to shape the menus must be
    // set before that call.
    TMainForm& Form()
    {
        if (!FForm) {
            FForm = std::make_unique<TMainForm>();
            FForm->show();
        }
        return *FForm;
    }
    // A document child, active; the menus take it for a main-text window.
    TSpyTarget* AddChild()
    {
        auto* child = new TSpyTarget;
        child->FDocumentWindow = true;
        child->setProperty(WindowKindProperty, WindowKind::Text);
        Form().AddMDIChild(child)->show();
        Form().ActivateMDIChild(child);
        return child;
    }
    void Activate()
    {
        // Window shortcuts fire only while their window is active, so key tests call this first.
        // The assertion leaves just this helper: on failure the calling test is marked failed but
        // runs on.
        Form().activateWindow();
        QApplication::setActiveWindow(&Form());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Form()));
    }
    // Fires a row's item as a click on it would; the item is enabled first,
    // as the menus enable by the window's kind and every id must pass here.
    static void Fire(TMainForm& form, const TMenuRow& row)
    {
        // An item with a submenu is fired through the menu's aboutToShow signal, as opening it
        // would do; the others are triggered.
        QAction* action = MenuAction(form, row.Name);
        action->setEnabled(true);
        if (action->menu() != nullptr)
            emit action->menu()->aboutToShow();
        else
            action->trigger();
    }
    TTestContext FContext;
    std::unique_ptr<TMainForm> FForm;
};

TEST_F(MainMenus, BuiltTreeIsTheTable)
{
    const std::map<QString, TSeen> seen = BuiltTree(Form());
    // Equal counts, together with finding each row's name below, rule out extra actions as well as
    // absent ones.
    EXPECT_EQ(seen.size(), MainMenuRows().size());
    // The designed keyboard items name the program's layouts; those beyond
    // the layouts hide.
    const QStringList layouts = Keyboard()->Keyboards();
    for (const TMenuRow& row : MainMenuRows()) {
        SCOPED_TRACE(row.Name);
        const auto found = seen.find(QLatin1String(row.Name));
        ASSERT_NE(found, seen.end());
        const TSeen& s = found->second;
        // The record item names what it does now: the recorder is idle.
        const bool recordItem = QLatin1String(row.Name) == QLatin1String("MacroRecord");
        const QString name = QLatin1String(row.Name);
        // "Keyboard3" yields 3. A name without a number after the prefix yields 0 and is treated
        // as no layout item. With two layouts, the second item shows layouts[1], while the third
        // keeps its designed caption and is expected hidden.
        const int layout = name.startsWith(QLatin1String("Keyboard")) ? name.mid(8).toInt() : 0;
        QString caption = recordItem ? QStringLiteral("&Record") : QString::fromUtf8(row.Caption);
        if (layout > 0 && layout <= layouts.size())
            caption = layouts[layout - 1];
        EXPECT_EQ(s.caption, caption);
        EXPECT_EQ(s.id, row.Id);
        EXPECT_EQ(s.tag, row.Tag >= 0 ? QVariant(row.Tag) : QVariant());
        EXPECT_EQ(s.keys, ShortCutOf(row.ShortCut));
        EXPECT_EQ(s.parent, QLatin1String(row.Parent));
        // The recent-file items show only the entries of the list, empty here.
        const bool recentItem = QLatin1String(row.Name).startsWith(QLatin1String("FileFile"));
        // Without a window the settings item and the header reference show
        // only when enabled, which they are not.
        const bool shownWhenEnabled = QLatin1String(row.Name) == QLatin1String("EditSettings") ||
                                      QLatin1String(row.Action) == QLatin1String("AReferencesHeaderReference");
        // The outside keyboard program's item: there is no such program here.
        const bool noProgram = name == QLatin1String("MITastovia");
        // Without a single layout the menu that holds these items hides too.
        const bool noLayout = layout > layouts.size() || (name == QLatin1String("MenuKeyboard") && layouts.isEmpty());
        EXPECT_EQ(s.hidden, row.Hidden || recentItem || shownWhenEnabled || noProgram || noLayout);
    }
}

// Two actions with one key let neither fire: each key has one holder, the
// first in the order the main menu, the action list, the pop-up menus.
TEST_F(MainMenus, EachKeyHasOneHolder)
{
    std::map<QString, QStringList> holders;
    // The search takes in nested children, and only window-wide shortcuts count, since those are
    // the ones that would compete within the form.
    for (QAction* a : Form().findChildren<QAction*>())
        if (!a->shortcut().isEmpty() && a->shortcutContext() == Qt::WindowShortcut)
            holders[a->shortcut().toString()] << a->objectName();
    for (const auto& [keys, names] : holders)
        EXPECT_EQ(names.size(), 1) << keys.toStdString() << ": " << names.join(' ').toStdString();
    // The keys are spelled as QKeySequence::toString writes them, with Ctrl before Shift, unlike
    // the "Shift+Ctrl" of the table's names.
    struct { const char* keys; const char* holder; } cases[] = {
        {"Ctrl+Z", "Undo1"},          {"Ctrl+U", "MIUndoRedo"},     {"F5", "MIInsertAppRef"},
        {"Ctrl+Shift+F7", "FindCrossreference"}, {"Ctrl+Shift+J", "MacroRecord"}, {"Alt+3", "Insert3"},
    };
    // For a key nobody holds, the map's operator[] supplies an empty list, so the comparison fails
    // with the key named.
    for (const auto& c : cases)
        EXPECT_EQ(holders[QLatin1String(c.keys)], QStringList{c.holder}) << c.keys;
}

// The ids run with the digits: Alt+0 sends 41060 and Alt+9 sends 41069.
TEST_F(MainMenus, AltDigitsInsertTheirCommands)
{
    TSpyTarget* child = AddChild();
    Activate();
    for (int32_t i = 0; i <= 9; ++i)
        QTest::keyClick(&Form(), Qt::Key(Qt::Key_0 + i), Qt::AltModifier);
    TCommands want;
    for (int32_t i = 0; i <= 9; ++i)
        want.push_back({41060 + i, 0});
    EXPECT_EQ(child->FCommands, want);
}

TEST_F(MainMenus, KeysReachTheirCommands)
{
    TSpyTarget* child = AddChild();
    Activate();
    QTest::keyClick(&Form(), Qt::Key_F5);                                      // a main menu item
    QTest::keyClick(&Form(), Qt::Key_Z, Qt::ControlModifier);                 // the hidden menu
    QTest::keyClick(&Form(), Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);  // a format action
    QTest::keyClick(&Form(), Qt::Key_E, Qt::ControlModifier);                 // an action of its own
    // Comparing the whole list also catches a key that fires twice or sets off a second command.
    EXPECT_EQ(child->FCommands, (TCommands{{41016, 0}, {24325, 0}, {41103, 0}, {41083, 0}}));
}

TEST_F(MainMenus, KeysOpenTheViewAndToolsMenus)
{
    AddChild();
    Activate();
    QTest::keyClick(&Form(), Qt::Key_W, Qt::AltModifier);
    EXPECT_EQ(Form().menuBar()->activeAction(), MenuAction(Form(), "MenuView"));
    // The open pop-up would take the next key press, so it is closed, the bar's active item is
    // cleared and the form is activated again before Alt+O.
    MenuAction(Form(), "MenuView")->menu()->close();
    Form().menuBar()->setActiveAction(nullptr);
    Activate();
    QTest::keyClick(&Form(), Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(Form().menuBar()->activeAction(), MenuAction(Form(), "MenuTools"));
}

TEST_F(MainMenus, EveryIdReachesTheTargetUnchanged)
{
    TSpyTarget* child = AddChild();
    TCommands want;
    for (const TMenuRow& row : MainMenuRows()) {
        // Rows with id 0 have no command to send, so they are neither fired nor expected.
        if (row.Id == 0)
            continue;
        Fire(Form(), row);
        want.push_back({row.Id, 0});
    }
    EXPECT_EQ(child->FCommands, want);
}

// The text traces the route: copy fills the clipboard, cut empties the edit, two pastes from
// different items give "LoremLorem", and undo takes back one of them. Both spies must stay empty,
// the document child and the tool window around the edit.
TEST_F(MainMenus, ClipboardIdsGoToAFocusedEditNeverTheDocument)
{
    TSpyTarget* child = AddChild();
    TToolWindow tool;
    tool.edit->setText("Lorem");
    tool.edit->selectAll();
    MenuAction(Form(), "MIEditCopy")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QString("Lorem"));
    MenuAction(Form(), "Cut1")->trigger();
    EXPECT_EQ(tool.edit->text(), QString());
    MenuAction(Form(), "CPEditPaste")->trigger();
    MenuAction(Form(), "MIEditPaste1")->trigger();
    EXPECT_EQ(tool.edit->text(), QString("LoremLorem"));
    MenuAction(Form(), "MIEditUndo")->trigger();
    EXPECT_EQ(tool.edit->text(), QString("Lorem"));
    EXPECT_TRUE(child->FCommands.empty());
    EXPECT_TRUE(tool.window.FCommands.empty());
}

// Macros keep ids: replayed into freshly built menus they are the same
// commands, and each item still carries the id it carried.
TEST_F(MainMenus, RecordedIdsReplayAfterARebuild)
{
    std::map<QString, int32_t> idsBefore;
    TCommands recorded;
    {
        // The inner scope ends the use of this child along with its form; the commands are copied
        // out before the reset because the child may go with the window.
        TSpyTarget* child = AddChild();
        for (const TMenuRow& row : MainMenuRows())
            if (row.Id != 0) {
                Fire(Form(), row);
                idsBefore[QLatin1String(row.Name)] = MenuAction(Form(), row.Name)->property("commandId").toInt();
            }
        recorded = child->FCommands;
        FForm.reset();
    }
    TSpyTarget* child = AddChild();
    // Only the id is replayed. The comparison below still covers the second value, so the replay
    // must deliver the same one the click did.
    for (const auto& [id, lParam] : recorded)
        Form().TryPassMenuClick(id);
    EXPECT_EQ(child->FCommands, recorded);
    for (const auto& [name, id] : idsBefore)
        EXPECT_EQ(MenuAction(Form(), name.toLatin1().constData())->property("commandId").toInt(), id)
            << name.toStdString();
}

TEST_F(MainMenus, ItemsShowThePreferences)
{
    // Set before the first call of Form(), so the menus are built with these values in place.
    Preferences().CopyPasteWithNotes = true;
    Preferences().ShowInactiveCarets = false;
    Preferences().SearchWithin = 0;
    Preferences().Tester = 2;
    EXPECT_TRUE(MenuAction(Form(), "MIEditWithNotes")->isChecked());
    EXPECT_FALSE(MenuAction(Form(), "WindowsShowAllCarets")->isChecked());
    EXPECT_TRUE(MenuAction(Form(), "OptionsPopupGraphics")->isChecked());
    EXPECT_TRUE(MenuAction(Form(), "SearchWithinWindow")->isChecked());
    EXPECT_FALSE(MenuAction(Form(), "SearchWithinAssociated")->isChecked());
    EXPECT_TRUE(MenuAction(Form(), "MIWindowsSize")->isVisible());
    // The three search ranges exclude one another: choosing this one must take the check mark from
    // the window item, which had it for SearchWithin 0.
    MenuAction(Form(), "SearchWithinAll")->trigger();
    EXPECT_FALSE(MenuAction(Form(), "SearchWithinWindow")->isChecked());
}

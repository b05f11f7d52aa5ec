// The main window's menus and tool bar on the real windows: a document
// opened from the sample, typed into, its context menu, the show-commands
// items and the format boxes.
#include "tests/app/AppTestSupport.h"

#include "app/TWindowedPartEnvironment.h"
#include "app/TWindowedShell.h"
#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "app/mainwindow/TMainFormHost.h"
#include "app/menustate/TFontNameBox.h"
#include "app/menustate/TFontSizeBox.h"
#include "app/menustate/TFormatBoxes.h"
#include "app/menustate/TTemplateBox.h"
#include "core/TPreferences.h"
#include "core/files/TQRXIniFile.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDocumentCommandHost.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/commands/TEditorCommandHost.h"
#include "editor/commands/TEditorCommandOps.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/window/TDChild.h"
#include "layout/TLayoutPreferences.h"
#include "platform/TAppContext.h"
#include "support/TTestContext.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <array>
#include <gtest/gtest.h>

namespace {

// Fixture over a real TMainForm. The form is not made in SetUp: each test calls MakeForm itself,
// so ShowCommandsItems can write a stored setting first and build several forms in turn. After
// that a test drives widgets and actions by object name and reads their state back.
class MainFormMenuState : public testing::Test {
protected:
    // The application object has to exist before any widget is created, and the shell, part
    // environment and command hosts are put in place before MakeForm builds a form that may call
    // on them. They are handed over as unique_ptr, so the receiver owns them; the window host is
    // passed as a plain pointer to what MainFormHost returns.
    void SetUp() override
    {
        EnsureApplication();
        SetDateiShell(std::make_unique<TWindowedShell>());
        TPartEnvironment::Install(std::make_unique<TWindowedPartEnvironment>());
        TWindowHost::Install(&MainFormHost());
        TDChildCommandOps::Install(std::make_unique<TEditorCommandOps>());
        SetDocumentCommandHost(std::make_unique<TEditorCommandHost>());
    }
    void TearDown() override
    {
        TearDownMainForm(FForm);
    }
    void MakeForm()
    {
        FForm = std::make_unique<TMainForm>();
        FForm->show();
    }
    // Works on a copy in the test's temporary folder, so typing never touches the shared sample.
    // QFile::copy does not overwrite an existing target, so a second call within the same test
    // would fail its first expectation. MakeForm must have run, because the new child is activated
    // in FForm.
    TDChild& OpenSample()
    {
        const QString path = FContext.TempFolder() + QStringLiteral("/Sample.qrx");
        EXPECT_TRUE(QFile::copy(SamplePath(), path));
        // QFile::copy carries the permissions over as well; a sample that is read-only in the
        // source tree would otherwise give a read-only copy.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        TDatei* D = Dateien().Get(path, true, nullptr);
        EXPECT_NE(D, nullptr);
        auto* W = dynamic_cast<TDChild*>(D->Format->TxtFile->Wnd);
        // The menu tests below pass no window to UpdateMenuItems, so the opened child is made the
        // active one here.
        FForm->ActivateMDIChild(W);
        return *W;
    }
    QMenu* Menu(const char* name) { return FForm->findChild<QMenu*>(QLatin1String(name)); }
    QAction* Item(const char* name) { return MenuAction(*FForm, name); }

    // Declared before FForm and therefore destroyed after it: members go in reverse order, so the
    // context outlives a form that is still held.
    TTestContext FContext;
    std::unique_ptr<TMainForm> FForm;
};

}  // namespace

TEST_F(MainFormMenuState, TypingShowsTheUndoCaptionAndHidingRemovesDisabledItems)
{
    MakeForm();
    TDChild& W = OpenSample();
    // The mark of -1 leaves the caret without a selection, which the copy checks below rely on.
    W.SetCaretMark(W.PosFirst(), -1);
    W.InputWideString(QStringLiteral("Novum "));
    FForm->UpdateMenuItems(Menu("MenuEdit"));
    EXPECT_EQ(Item("MIEditUndo")->text(), "&Undo: Insert text");  // a text put in, not typed keys
    EXPECT_TRUE(Item("MIEditUndo")->isEnabled());
    EXPECT_FALSE(Item("MIEditCopy")->isEnabled());  // no selection
    EXPECT_TRUE(Item("MIEditCopy")->isVisible());   // greyed while the preference is off

    // Only the preference changes between the two updates; the same form and the same menu must
    // follow it at the next UpdateMenuItems, without being rebuilt.
    Preferences().MenuHideDisabled = true;
    FForm->UpdateMenuItems(Menu("MenuEdit"));
    // Separators are exempt. For the rest, an enabled item that is hidden would also pass, so the
    // two lines after the loop pin one item that must go and one that must stay.
    for (QAction* a : Menu("MenuEdit")->actions())
        EXPECT_TRUE(a->isSeparator() || !a->isVisible() || a->isEnabled()) << a->objectName().toStdString();
    EXPECT_FALSE(Item("MIEditCopy")->isVisible());
    EXPECT_TRUE(Item("MIEditUndo")->isVisible());
}

TEST_F(MainFormMenuState, WithoutChildTheEditMenuGoesAndTheContextMenuHidesDisabledItems)
{
    MakeForm();
    // With no menu given and no child open, the update reaches the top-level entries: MenuEdit is
    // greyed while the preference is off and disappears once it is on.
    FForm->UpdateMenuItems(nullptr);
    EXPECT_FALSE(Item("MenuEdit")->isEnabled());
    EXPECT_TRUE(Item("MenuEdit")->isVisible());
    EXPECT_TRUE(Item("FontBold")->isEnabled());
    Preferences().MenuHideDisabled = true;
    FForm->UpdateMenuItems(nullptr);
    EXPECT_FALSE(Item("MenuEdit")->isVisible());
    // The action list of a menu bar also holds hidden actions, so this proves that MenuFile still
    // belongs to the bar, not that it is visible.
    EXPECT_TRUE(FForm->menuBar()->actions().contains(Item("MenuFile")));

    // The context menu hides its disabled items whatever the preference.
    Preferences().MenuHideDisabled = false;
    TDChild& W = OpenSample();
    W.SetCaretMark(W.PosFirst(), -1);
    QMenu* popup = Menu("ChildPopupMenu");
    FForm->UpdateMenuItems(popup);
    // Stricter than the loop over the edit menu: visible and enabled must agree in both
    // directions, so a hidden item that is still enabled fails too.
    for (QAction* a : popup->actions())
        EXPECT_EQ(a->isVisible(), a->isEnabled()) << a->objectName().toStdString();
    EXPECT_FALSE(Item("CPEditCopy")->isVisible());       // nothing selected
    EXPECT_FALSE(Item("CPCopyfromprevioussection")->isVisible());  // a header window's
    EXPECT_TRUE(Item("CPApparatusreference")->isVisible());
    EXPECT_TRUE(Item("MIEditCopy")->isVisible());        // the main menu still shows it greyed
}

TEST_F(MainFormMenuState, ShowCommandsItems)
{
    // The layout preferences belong to the application context and not to a form, so one reference
    // taken here stays good while forms come and go below.
    TLayoutPreferences& layout = TAppContext::Current().Global<TLayoutPreferences>();
    // "+" shows every kind and "-" none; in both, the items for single kinds are greyed. Letters
    // name the kinds that are switched off: "H" leaves HTML out while index and reference stay
    // shown. The html column is the tick and showHtml the effect, and they can differ: under "-"
    // the item is still ticked though nothing is shown.
    struct {
        const char* stored;
        bool all, none, html, kindsEnabled;
        bool showHtml, showIndex, showRef;
    } cases[] = {
        {"+", true, false, true, false, true, true, true},
        {"-", false, true, true, false, false, false, false},
        {"H", false, false, false, true, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Settings().WriteString(QStringLiteral("Preferences"), QStringLiteral("ShowCommands"), QLatin1String(c.stored));
        MakeForm();
        EXPECT_EQ(Item("ShowCommandsAll")->isChecked(), c.all);
        EXPECT_EQ(Item("ShowCommandsNone")->isChecked(), c.none);
        EXPECT_EQ(Item("ShowCommandsH")->isChecked(), c.html);
        EXPECT_TRUE(Item("ShowCommandsR")->isChecked());  // at every start
        EXPECT_EQ(Item("ShowCommandsI")->isEnabled(), c.kindsEnabled);
        // The last element is the inverse of ShowNone, so for "-" all four values on each side are
        // false.
        EXPECT_EQ((std::array{layout.ShowHtml, layout.ShowIndex, layout.ShowReference, !layout.ShowNone}),
                  (std::array{c.showHtml, c.showIndex, c.showRef, !c.none}));
        // Without this, the next MakeForm would construct the new form before the assignment
        // destroyed the old one, and two main forms would exist at once.
        FForm.reset();
    }

    // Clicks: None excludes All, a kind item toggles itself.
    Settings().WriteString(QStringLiteral("Preferences"), QStringLiteral("ShowCommands"), QStringLiteral("+"));
    MakeForm();
    Item("ShowCommandsNone")->trigger();
    EXPECT_FALSE(Item("ShowCommandsAll")->isChecked());
    EXPECT_TRUE(Item("ShowCommandsNone")->isChecked());
    EXPECT_FALSE(layout.ShowSync);
    // A second click takes None back, which makes the single kinds available again; only then can
    // the click on ShowCommandsS have an effect, as a disabled action ignores trigger().
    Item("ShowCommandsNone")->trigger();
    EXPECT_TRUE(Item("ShowCommandsS")->isEnabled());
    Item("ShowCommandsS")->trigger();
    EXPECT_FALSE(Item("ShowCommandsS")->isChecked());
    EXPECT_FALSE(layout.ShowSync);
    EXPECT_TRUE(layout.ShowXml);
    // Closing the form is the step after which the setting is read: with sync as the only kind
    // off, "+" has become "S".
    FForm->close();
    EXPECT_EQ(Settings().ReadString(QStringLiteral("Preferences"), QStringLiteral("ShowCommands"), QString()), "S");
}

TEST_F(MainFormMenuState, FormatBoxesShowTheDocumentAndTheCaret)
{
    MakeForm();
    TDChild& W = OpenSample();
    TFormatBoxes& boxes = FForm->FormatBoxes();
    TDatei* D = W.Document();
    QStringList names;
    QList<int32_t> ids;
    D->Format->ParaVorlagenToStrings(names, ids, 0, false);
    // One more than the document's paragraph templates, for the empty entry at index 0.
    ASSERT_EQ(boxes.ParaTemplates()->count(), names.size() + 1);
    EXPECT_EQ(boxes.ParaTemplates()->itemText(0), "");
    QStringList fontNames;
    D->Format->FontVorlagenToStrings(fontNames, ids, 0, false);
    EXPECT_EQ(boxes.FontTemplatePanelShown(), !fontNames.isEmpty());

    // Moving the caret is followed by an explicit UpdateAbsatz, after which the font boxes are
    // expected to show the format at the new position.
    W.SetCaretMark(W.PosFirst() + 1, -1);
    W.UpdateAbsatz();
    EXPECT_FALSE(boxes.FontNames()->currentText().isEmpty());
    EXPECT_EQ(boxes.FontNames()->currentIndex(), 0);  // moved to the top of the recent fonts
    EXPECT_FALSE(boxes.FontSizes()->currentText().isEmpty());
    EXPECT_TRUE(boxes.FontNames()->isEnabled());

    // The flag is set straight on the format, so UpdateToolbar is called by hand to carry it to
    // the boxes.
    D->Format->RestrictedFormatting = true;
    FForm->UpdateToolbar(D, false);
    EXPECT_FALSE(boxes.FontNames()->isEnabled());
    EXPECT_FALSE(boxes.FontSizes()->isEnabled());
    // Without a document the box loses even its empty entry, hence 0 and not 1.
    FForm->UpdateToolbar(nullptr, false);
    EXPECT_EQ(boxes.ParaTemplates()->count(), 0);
}

TEST_F(MainFormMenuState, ShortcutActionsLeaveAHiddenToolBarAlone)
{
    MakeForm();
    TFormatBoxes& boxes = FForm->FormatBoxes();
    // view() is the drop-down list of a combo box, so its visibility tells whether the shortcut
    // opened the list although the tool bar holding the boxes is hidden.
    FForm->findChild<QToolBar*>(QStringLiteral("SpeedPanel"))->hide();
    Item("FontName")->trigger();
    Item("FontSize")->trigger();
    EXPECT_FALSE(boxes.FontNames()->view()->isVisible());
    EXPECT_FALSE(boxes.FontSizes()->view()->isVisible());
}

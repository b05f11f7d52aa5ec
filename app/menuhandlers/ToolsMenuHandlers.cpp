/*
 * Ties the Tools menu's items to the handlers that carry them out. WireToolsMenuHandlers makes one
 * command object, which the connected lambdas share and keep alive. Items that open a window or
 * dialog go through MenuWindows, and work on documents goes through MenuRoutines. A switch flips
 * its value in the main window or the preferences, sets the item's check mark to match and then
 * refreshes what depends on it, if anything does. The marks of the two synchronisation switches
 * are also read back from the main window whenever the menu is about to open.
 */
#include "app/menuhandlers/ToolsMenuHandlers.h"

#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "app/menuhandlers/MenuCommandRunner.h"
#include "app/menuhandlers/TMenuDocumentRoutines.h"
#include "app/menuhandlers/TMenuWindows.h"
#include "app/startup/Preferences.h"
#include "core/TPreferences.h"
#include "editor/ruler/TLineal.h"
#include "editor/window/TCaret.h"
#include "editor/window/TDChild.h"

#include <QAction>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <memory>

namespace {

constexpr int32_t CmSyncDocs = 41096;

}  // namespace

void TToolsMenuCommands::Navigator()
{
    RememberToolWindow(FForm, MenuWindows().Navigator(&FForm));
}

void TToolsMenuCommands::GraphicsViewer()
{
    RunReporting([this] { MenuWindows().NewGraphicsViewer(FForm); });
}

void TToolsMenuCommands::ManualCollation()
{
    // Without an active document the item does nothing. The lambda captures D by reference, so it
    // has to run before this method returns.
    if (TDatei* D = MenuRoutines().Active())
        RunReporting([&] { RememberToolWindow(FForm, MenuWindows().ManualCollation(&FForm, *D)); });
}

void TToolsMenuCommands::AutotextEditor()
{
    RunReporting([this] { MenuWindows().AutotextEditor(&FForm); });
}

// Switched on, the windows show at once what the switch keeps in step.
void TToolsMenuCommands::ToggleSyncWindowsAlways()
{
    const bool on = !FForm.SyncWindowsAlways();
    FForm.SetSyncWindowsAlways(on);
    CheckMenuItem(FForm, "WindowsSyncAlways", on);
    if (on)
        RedrawAll();
}

void TToolsMenuCommands::ToggleSyncDocsAlways()
{
    const bool on = !FForm.SyncDocsAlways();
    FForm.SetSyncDocsAlways(on);
    CheckMenuItem(FForm, "WindowsSyncDocsAlways", on);
    // Switching on also passes the command on at once, so the documents need not wait for the next
    // occasion; switching off passes nothing.
    if (on)
        FForm.TryPassMenuClick(CmSyncDocs);
}

void TToolsMenuCommands::ToggleShowInactiveCarets()
{
    // A reference into the preferences: flipping it changes the preference itself, and the loop
    // below uses the new value.
    bool& show = Preferences().ShowInactiveCarets;
    show = !show;
    CheckMenuItem(FForm, "WindowsShowAllCarets", show);
    QWidget* active = FForm.ActiveMDIChild();
    // The MDI area also holds children that are not document windows; the cast skips them. The
    // active window's caret is left as it is. When no child is active, the comparison excludes
    // nothing and every document window is set.
    for (QMdiSubWindow* sub : FForm.MdiArea()->subWindowList())
        if (auto* window = dynamic_cast<TDChild*>(sub->widget()); window != nullptr && window != active)
            window->GetCaret().SetVisible(show);
    MenuRoutines().UpdateAll();
}

void TToolsMenuCommands::TogglePopupGraphics()
{
    // Only the preference and the check mark change; no window is redrawn here.
    bool& popup = Preferences().PopupGraphics;
    popup = !popup;
    CheckMenuItem(FForm, "OptionsPopupGraphics", popup);
}

void TToolsMenuCommands::GeneralOptions()
{
    RunReporting([this] {
        // The choices are stored before the redraw. Any other result than Accepted stores nothing
        // and redraws nothing.
        if (MenuWindows().Preferences(&FForm) == QDialog::Accepted) {
            StorePreferenceChoices();
            RedrawAll();
        }
    });
}

// The dialog changes how every document breaks its words: no window lays
// out anew until it has closed.
void TToolsMenuCommands::HyphenationMechanisms()
{
    TMenuDocumentRoutines& routines = MenuRoutines();
    // This +1 must be matched by the -1 at the end, which follows a cancelled dialog as well as an
    // accepted one. The redraw after acceptance is asked for while updates are still held, so the
    // release has to come last.
    routines.IncWindowUpdates(1);
    RunReporting([&] {
        if (MenuWindows().HyphenationMechanisms(&FForm) == QDialog::Accepted)
            routines.UpdateAll();
    });
    routines.IncWindowUpdates(-1);
}

void TToolsMenuCommands::ShowSwitches()
{
    // Covers the two switches whose values the main window keeps; the caret and picture switches,
    // kept in the preferences, are marked in their own toggles.
    CheckMenuItem(FForm, "WindowsSyncAlways", FForm.SyncWindowsAlways());
    CheckMenuItem(FForm, "WindowsSyncDocsAlways", FForm.SyncDocsAlways());
}

void TToolsMenuCommands::RedrawAll()
{
    MenuRoutines().UpdateAll();
    // The ruler is brought up to date separately from the documents; a main window without one
    // skips this step.
    if (TLineal* ruler = FForm.Lineal())
        ruler->UpdateChild();
}

void WireToolsMenuHandlers(TMainForm& form)
{
    // Each lambda holds a copy of the shared pointer, so the commands live until the last
    // connection is gone. They keep a reference to the form, which must therefore outlive them.
    auto commands = std::make_shared<TToolsMenuCommands>(form);
    OnMenuItem(form, "MIDocNavigator", [commands] { commands->Navigator(); });
    OnMenuItem(form, "MIGraphicsviewer", [commands] { commands->GraphicsViewer(); });
    OnMenuItem(form, "MIManualCollation", [commands] { commands->ManualCollation(); });
    OnMenuItem(form, "OptionsStemma", [] { OnActiveDocument(&TMenuDocumentRoutines::Stemma); });
    OnMenuItem(form, "OptionsShortcuts", [commands] { commands->AutotextEditor(); });
    OnMenuItem(form, "WindowsSyncAlways", [commands] { commands->ToggleSyncWindowsAlways(); });
    OnMenuItem(form, "WindowsSyncDocsAlways", [commands] { commands->ToggleSyncDocsAlways(); });
    OnMenuItem(form, "WindowsShowAllCarets", [commands] { commands->ToggleShowInactiveCarets(); });
    OnMenuItem(form, "OptionsPopupGraphics", [commands] { commands->TogglePopupGraphics(); });
    OnMenuItem(form, "OptionsPreferences", [commands] { commands->GeneralOptions(); });
    OnMenuItem(form, "OptionHyphenation", [commands] { commands->HyphenationMechanisms(); });
    // Reading the values again at each opening shows changes made elsewhere than through these
    // items. With the form as context, the connection ends when the form is destroyed.
    if (QAction* menu = MenuAction(form, "MenuTools"); menu != nullptr && menu->menu() != nullptr)
        QObject::connect(menu->menu(), &QMenu::aboutToShow, &form, [commands] { commands->ShowSwitches(); });
    commands->ShowSwitches();
}

/*
 * Connects the find and location-history actions, and installs the hooks through which the find
 * windows reach the main window, the search limit and the histories. The hooks are set before the
 * actions that open those windows are connected.
 */
#include "app/mainwindow/FindActions.h"

#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "app/startup/ShellGlobals.h"
#include "editor/search/TFindDlg.h"
#include "editor/search/TLocationHistory.h"
#include "editor/search/TReplaceDlg.h"
#include "editor/textops/SearchUntil.h"

#include <QAction>
#include <functional>

namespace {

void FindActionsOn(TMainForm& form, const char* name, std::function<void()> handler)
{
    if (QAction* action = MenuAction(form, name))
        QObject::connect(action, &QAction::triggered, &form, std::move(handler));
}

void InstallFindWindowHooks()
{
    TFindWindowHooks& hooks = FindWindowHooks();
    hooks.SetSearchUntil = [] {
        // The main form is looked up at each call, so the hook does nothing when there is none.
        if (MainForm() != nullptr)
            MainForm()->SetSearchUntil();
    };
    hooks.ClearSearchUntil = [] { ::SearchUntil() = -1; };
    hooks.FindHistory = []() -> TFindHistory& {
        if (ShellGlobals().Made())
            return ShellGlobals().Histories().FindHistory;
        // Static because a reference is returned. It is a separate history: once the shell's
        // histories are made, later calls return those instead.
        static TFindHistory before;  // the global initialisation has not run
        return before;
    };
    hooks.ReplaceHistory = []() -> TReplaceHistory& {
        if (ShellGlobals().Made())
            return ShellGlobals().Histories().ReplaceHistory;
        static TReplaceHistory before;
        return before;
    };
}

}  // namespace

void WireFindActions(TMainForm& form)
{
    InstallFindWindowHooks();
    // Find and replace share FindReplaceWnd, so it names whichever was opened last.
    FindActionsOn(form, "MFindFind", [&form] { form.FindReplaceWnd = &ShowFindWindow(&form); });
    FindActionsOn(form, "MFindReplace", [&form] { form.FindReplaceWnd = &ShowReplaceWindow(&form); });
    FindActionsOn(form, "FindGoBack", [] { LocationHistory().Back(); });
    FindActionsOn(form, "FindGoForward", [] { LocationHistory().Forward(); });
}

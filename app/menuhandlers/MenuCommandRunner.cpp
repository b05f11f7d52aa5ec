#include "app/menuhandlers/MenuCommandRunner.h"

#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "app/menuhandlers/TMenuDocumentRoutines.h"

#include <QAction>
#include <algorithm>

void OnActiveDocument(TDocumentRoutine routine)
{
    TMenuDocumentRoutines& routines = MenuRoutines();
    if (TDatei* D = routines.Active())
        RunReporting([&] { (routines.*routine)(*D); });
}

void OnActiveMaster(TDocumentRoutine routine)
{
    TMenuDocumentRoutines& routines = MenuRoutines();
    if (TDatei* D = routines.ActiveMaster())
        RunReporting([&] { (routines.*routine)(*D); });
}

void RememberToolWindow(TMainForm& form, QWidget* window)
{
    if (window == nullptr)
        return;
    auto& windows = form.ToolWindows;
    windows.erase(std::remove_if(windows.begin(), windows.end(), [](const QPointer<QWidget>& w) { return w.isNull(); }),
                  windows.end());
    if (std::find(windows.begin(), windows.end(), window) == windows.end())
        windows.emplace_back(window);
}

void CheckMenuItem(TMainForm& form, const char* name, bool checked)
{
    if (QAction* item = MenuAction(form, name)) {
        item->setCheckable(true);
        item->setChecked(checked);
    }
}

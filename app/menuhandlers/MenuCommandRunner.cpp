#include "app/menuhandlers/MenuCommandRunner.h"

#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "app/menuhandlers/TMenuDocumentRoutines.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

#include <QAction>
#include <algorithm>

void OnMenuItem(TMainForm& form, const char* name, std::function<void()> handler)
{
    if (QAction* action = MenuAction(form, name))
        QObject::connect(action, &QAction::triggered, &form, std::move(handler));
}

void RunReporting(const std::function<void()>& command)
{
    try {
        command();
    } catch (const ESilentAbort&) {
    } catch (const std::exception& e) {
        TAppContext::Current().UI().MessageBox(QString::fromLocal8Bit(e.what()), QStringLiteral("Error"),
                                               MsgBox::Ok | MsgBox::IconError);
    }
}

void OnActiveDocument(TDocumentRoutine routine)
{
    TMenuDocumentRoutines& routines = MenuRoutines();
    if (TDatei* D = routines.Active())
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

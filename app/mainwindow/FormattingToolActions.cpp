#include "app/mainwindow/FormattingToolActions.h"

#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "app/menuhandlers/TMenuDocumentRoutines.h"
#include "document/TDatei.h"
#include "editor/formattool/TFrmExtFormat.h"

#include <QAction>
#include <algorithm>
#include <functional>

namespace {

void On(TMainForm& form, const char* name, std::function<void()> handler)
{
    if (QAction* action = MenuAction(form, name))
        QObject::connect(action, &QAction::triggered, &form, std::move(handler));
}

// Tool windows hide around message boxes with the main window's others.
void Register(TMainForm& form, QWidget* window)
{
    if (window == nullptr)
        return;
    auto& windows = form.ToolWindows;
    windows.erase(std::remove_if(windows.begin(), windows.end(), [](const QPointer<QWidget>& w) { return w.isNull(); }),
                  windows.end());
    if (std::find(windows.begin(), windows.end(), window) == windows.end())
        windows.emplace_back(window);
}

}  // namespace

void WireFormattingToolActions(TMainForm& form)
{
    On(form, "FormatToolWindow", [&form] { Register(form, TFrmExtFormat::Show()); });
    On(form, "MIShowUsedFormats", [] {
        TMenuDocumentRoutines& routines = MenuRoutines();
        if (TDatei* D = routines.Active())
            routines.M_ShowUsedFormats(*D);
    });
}

/*
 * Connects menu actions to handler functions and turns what a handler throws into a message box,
 * or into nothing for a silent abort.
 */
#include "app/mainwindow/MenuItemHandler.h"

#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

#include <QAction>

void RunReporting(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const ESilentAbort&) {
    } catch (const std::exception& e) {
        TAppContext::Current().UI().MessageBox(QString::fromStdString(e.what()), QStringLiteral("Error"),
                                               MsgBox::Ok | MsgBox::IconError);
    }
}

QAction* OnMenuItem(TMainForm& form, const char* name, std::function<void()> handler)
{
    QAction* action = MenuAction(form, name);
    // The window is the connection's context, so the handler, held in the lambda, is no longer
    // called once the window is gone.
    if (action != nullptr)
        QObject::connect(action, &QAction::triggered, &form, [handler = std::move(handler)] { RunReporting(handler); });
    return action;
}

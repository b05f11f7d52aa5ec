#include "app/mainwindow/OutputActions.h"

#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "app/menuhandlers/TMenuDocumentRoutines.h"
#include "document/TDatei.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

#include <QAction>

#include <functional>

namespace {

// Runs a document command of the active master from a menu item; what the
// command raises is shown, never lost in the event loop.
void WireMasterCommand(TMainForm& form, const char* name, std::function<void(TDatei&)> command)
{
    QAction* action = MenuAction(form, name);
    if (action == nullptr)
        return;
    QObject::connect(action, &QAction::triggered, &form, [command = std::move(command)] {
        TDatei* D = MenuRoutines().ActiveMaster();
        if (D == nullptr)
            return;
        try {
            command(*D);
        } catch (const ESilentAbort&) {
        } catch (const std::exception& e) {
            TAppContext::Current().UI().MessageBox(QString::fromLocal8Bit(e.what()), QStringLiteral("Error"),
                                                   MsgBox::Ok | MsgBox::IconError);
        }
    });
}

} // namespace

void WirePrintAction(TMainForm& form)
{
    WireMasterCommand(form, "FilePrint", [](TDatei& D) { MenuRoutines().M_Print(D); });
}

void WireMakePDFAction(TMainForm& form)
{
    WireMasterCommand(form, "FileMakePDF", [](TDatei& D) { MenuRoutines().M_MakePDF(D); });
}

void WirePrintPreviewAction(TMainForm& form)
{
    WireMasterCommand(form, "FilePrintPreview", [](TDatei& D) { MenuRoutines().M_PrintPreview(D); });
}

#include "app/mainwindow/OutputActions.h"

#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

#include <QAction>

void WirePrintAction(TMainForm& form)
{
    QAction* action = MenuAction(form, "FilePrint");
    if (action == nullptr)
        return;
    QObject::connect(action, &QAction::triggered, &form, [] {
        TDatei* D = Dateien().Active();
        if (D == nullptr)
            return;
        try {
            D->M_Print();
        } catch (const ESilentAbort&) {
        } catch (const std::exception& e) {
            TAppContext::Current().UI().MessageBox(QString::fromLocal8Bit(e.what()), QStringLiteral("Error"),
                                                   MsgBox::Ok | MsgBox::IconError);
        }
    });
}

void WireMakePDFAction(TMainForm& form)
{
    if (QAction* action = MenuAction(form, "FileMakePDF"))
        QObject::connect(action, &QAction::triggered, &form, [] {
            if (TDatei* D = Dateien().ActiveMaster())
                D->M_MakePDF();
        });
}

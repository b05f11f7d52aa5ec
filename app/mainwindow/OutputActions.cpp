#include "app/mainwindow/OutputActions.h"

#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "document/TDatei.h"
#include "document/TDateien.h"

#include <QAction>

void WireMakePDFAction(TMainForm& form)
{
    if (QAction* action = MenuAction(form, "FileMakePDF"))
        QObject::connect(action, &QAction::triggered, &form, [] {
            if (TDatei* D = Dateien().ActiveMaster())
                D->M_MakePDF();
        });
}

#include "app/mainwindow/OutputActions.h"

#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "document/TDatei.h"
#include "document/TDateien.h"

#include <QAction>

void WirePrintPreviewAction(TMainForm& form)
{
    QAction* action = MenuAction(form, "FilePrintPreview");
    if (action == nullptr)
        return;
    QObject::connect(action, &QAction::triggered, &form, [] {
        if (TDatei* D = Dateien().ActiveMaster())
            D->M_PrintPreview();
    });
}

#include "app/mainwindow/ReferenceActions.h"

#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "app/menuhandlers/TMenuDocumentRoutines.h"
#include "document/TDatei.h"

#include <QAction>

void WireReferenceActions(TMainForm& form)
{
    // The group is the master's: the update of any of its documents lays
    // out and updates them all.
    if (QAction* action = MenuAction(form, "EditUpdateAllReferences"))
        QObject::connect(action, &QAction::triggered, &form, [] {
            TMenuDocumentRoutines& routines = MenuRoutines();
            if (TDatei* master = routines.ActiveMaster())
                routines.M_UpdReferences(*master, true);
        });
}

/*
 * Connects two menu items to the formatting tool window and the used-formats window. The first is
 * also remembered by the main form; the second does nothing without an active document.
 */
#include "app/mainwindow/FormattingToolActions.h"

#include "app/mainwindow/TMainForm.h"
#include "app/menuhandlers/MenuCommandRunner.h"
#include "app/menuhandlers/TMenuDocumentRoutines.h"
#include "document/TDatei.h"
#include "editor/formattool/TFrmExtFormat.h"

void WireFormattingToolActions(TMainForm& form)
{
    OnMenuItem(form, "FormatToolWindow", [&form] { RememberToolWindow(form, TFrmExtFormat::Show()); });
    OnMenuItem(form, "MIShowUsedFormats", [] {
        TMenuDocumentRoutines& routines = MenuRoutines();
        if (TDatei* D = routines.Active())
            routines.M_ShowUsedFormats(*D);
    });
}

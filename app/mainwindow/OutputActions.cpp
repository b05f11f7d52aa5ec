/*
 * Ties the print, PDF and print preview items to the document routines through OnMenuItem; the
 * active master is sought at each click, inside the handler, not at wiring.
 */
#include "app/mainwindow/OutputActions.h"

#include "app/menuhandlers/MenuCommandRunner.h"
#include "app/menuhandlers/TMenuDocumentRoutines.h"

void WirePrintAction(TMainForm& form)
{
    OnMenuItem(form, "FilePrint", [] { OnActiveMaster(&TMenuDocumentRoutines::M_Print); });
}

void WireMakePDFAction(TMainForm& form)
{
    OnMenuItem(form, "FileMakePDF", [] { OnActiveMaster(&TMenuDocumentRoutines::M_MakePDF); });
}

void WirePrintPreviewAction(TMainForm& form)
{
    OnMenuItem(form, "FilePrintPreview", [] { OnActiveMaster(&TMenuDocumentRoutines::M_PrintPreview); });
}

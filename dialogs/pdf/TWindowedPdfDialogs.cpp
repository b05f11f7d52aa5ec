/*
 * Runs PDF jobs on one reused dialog; the guarded pointer turns null when its owner window deletes
 * it.
 */
#include "dialogs/pdf/TWindowedPdfDialogs.h"

#include "dialogs/pdf/TMakePDFDlg.h"

#include <QApplication>

bool TWindowedPdfDialogs::ExecuteMakePDFDlg(TMakePDFSettings& Settings, const std::function<void()>& ChooseFile)
{
    if (FDlg.isNull())
        FDlg = new TMakePDFDlg(QApplication::activeWindow());
    return FDlg->Execute(Settings, ChooseFile);
}

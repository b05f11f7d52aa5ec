#include "dialogs/launchers/DialogLaunchers.h"

#include <QDialog>

// The section, reference-options and margin-template dialogs come with their
// own work; until then their launchers cancel and change nothing. Remove a
// launcher here when its dialog brings the real one.

int32_t ExecuteAbschnittDlg(QWidget*, TAbschnitt&, TDateiFormat&, TDCFile*, uint8_t)
{
    return QDialog::Rejected;
}

int32_t ExecuteReferenceFlgDlg(QWidget*, uint32_t&, uint32_t)
{
    return QDialog::Rejected;
}

bool ExecuteMarginDataDlg(QWidget*, TDatei&, TMargin&)
{
    return false;
}

#include "dialogs/launchers/DialogLaunchers.h"

#include <QDialog>

// The part settings and margin-template dialogs come with their
// own work; until then their launchers cancel and change nothing. Remove a
// launcher here when its dialog brings the real one.

int32_t ExecuteAppNotSetDlg(QWidget*, TAppNotFile&)
{
    return QDialog::Rejected;
}

bool ExecuteMarginDataDlg(QWidget*, TDatei&, TMargin&)
{
    return false;
}

#include "dialogs/launchers/DialogLaunchers.h"
#include "dialogs/launchers/RunModal.h"
#include "dialogs/referenceflags/TLineReferenceFlgDlg.h"
#include "dialogs/referenceflags/TReferenceFlgDlg.h"

#include <QDialog>

// Both words are written only on OK; the dialogs point at the caller's.
int32_t ExecuteReferenceFlgDlg(QWidget* Owner, uint16_t& Flags, uint16_t& Raster)
{
    return RunModal<TReferenceFlgDlg>(Owner, &Flags, &Raster) ? QDialog::Accepted : QDialog::Rejected;
}

int32_t ExecuteLineReferenceFlgDlg(QWidget* Owner, uint16_t& Flags, uint16_t& Raster)
{
    return RunModal<TLineReferenceFlgDlg>(Owner, &Flags, &Raster) ? QDialog::Accepted : QDialog::Rejected;
}

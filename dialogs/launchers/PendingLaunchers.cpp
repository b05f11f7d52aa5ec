#include "dialogs/launchers/DialogLaunchers.h"

#include <QDialog>

// The reference-options and margin-template dialogs come with their own
// work; until then their launchers cancel and change nothing. Remove a
// launcher here when its dialog brings the real one.

int32_t ExecuteReferenceFlgDlg(QWidget*, uint32_t&, uint32_t)
{
    return QDialog::Rejected;
}

bool ExecuteMarginDataDlg(QWidget*, TDatei&, TMargin&)
{
    return false;
}

// The windows and dialogs of the main window's menus that come with later
// work: until then nothing opens.

int32_t ExecutePreferencesDlg(QWidget*)
{
    return QDialog::Rejected;
}

int32_t ExecuteHyphMechanDlg(QWidget*)
{
    return QDialog::Rejected;
}

QWidget* ShowFileSearchDlg(QWidget*)
{
    return nullptr;
}

bool IsFileSearchDlg(const QWidget*)
{
    return false;
}

QWidget* ShowFindMssWnd(QWidget*)
{
    return nullptr;
}

QWidget* ShowDocNavigation(QWidget*)
{
    return nullptr;
}

QWidget* ShowManualCollation(QWidget*, TDatei&)
{
    return nullptr;
}

void ExecuteUndoDlg(QWidget*, QPoint, TDatei&, bool) {}

int32_t ExecuteCollateDlg(QWidget*, TDatei&)
{
    return QDialog::Rejected;
}

int32_t ExecuteStatisticsDlg(QWidget*, TDatei&)
{
    return QDialog::Rejected;
}

int32_t ExecuteIndexDlg(QWidget*, TDatei&)
{
    return QDialog::Rejected;
}

#include "dialogs/launchers/DialogLaunchers.h"

#include "resources/NotAvailable.h"

#include <QDialog>

// The dialogs and windows that come with later work. Until then each
// launcher says that its command is not available and cancels, changing
// nothing. Remove a launcher here when its dialog brings the real one.

namespace {

int32_t RefuseModal()
{
    SayNotAvailable();
    return QDialog::Rejected;
}

QWidget* RefuseWindow()
{
    SayNotAvailable();
    return nullptr;
}

}  // namespace

int32_t ExecuteTastoviaDlg(QWidget*, QString&, bool&)
{
    return RefuseModal();
}

void ExecuteUndoDlg(QWidget*, QPoint, TDatei&, bool)
{
    SayNotAvailable();
}

// The file-search window is asked about before it is opened: no window is
// one, and asking says nothing.
QWidget* ShowFileSearchDlg(QWidget*)
{
    return RefuseWindow();
}

bool IsFileSearchDlg(const QWidget*)
{
    return false;
}

QWidget* ShowManualCollation(QWidget*, TDatei&)
{
    return RefuseWindow();
}

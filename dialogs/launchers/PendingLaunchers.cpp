#include "dialogs/launchers/DialogLaunchers.h"

#include "resources/NotAvailable.h"

#include <QDialog>

// The dialogs and windows that come with later work. Until then each
// launcher says that its command is not available and cancels, changing
// nothing. Remove a launcher here when its dialog brings the real one.

namespace {

bool Refuse()
{
    SayNotAvailable();
    return false;
}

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

int32_t ExecuteReferenceFlgDlg(QWidget*, uint32_t&, uint32_t)
{
    return RefuseModal();
}

int32_t ExecuteLineReferenceFlgDlg(QWidget*, uint8_t&, uint8_t)
{
    return RefuseModal();
}

bool ExecuteFootnoteDlg(QWidget*, TFootnote&)
{
    return Refuse();
}

int32_t ExecuteChapterDlg(QWidget*, TChapter&)
{
    return RefuseModal();
}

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

QWidget* ShowDocNavigation(QWidget*)
{
    return RefuseWindow();
}

QWidget* ShowManualCollation(QWidget*, TDatei&)
{
    return RefuseWindow();
}

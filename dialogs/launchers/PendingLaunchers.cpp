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

}  // namespace

int32_t ExecuteTastoviaDlg(QWidget*, QString&, bool&)
{
    return RefuseModal();
}

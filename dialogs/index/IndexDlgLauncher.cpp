#include "dialogs/index/TIndexDlg.h"
#include "dialogs/launchers/DialogLaunchers.h"

// The File menu's index: a dialog of its own, freed when it closes.
int32_t ExecuteIndexDlg(QWidget* Owner, TDatei& D)
{
    auto* dialog = new TIndexDlg(Owner, &D, nullptr, true);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return dialog->exec();
}

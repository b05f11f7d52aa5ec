#include "dialogs/launchers/DialogLaunchers.h"
#include "dialogs/statistics/TStatisticsDlg.h"

// The File menu's statistics: a dialog of its own, freed when it closes.
int32_t ExecuteStatisticsDlg(QWidget* Owner, TDatei& D)
{
    auto* dialog = new TStatisticsDlg(Owner, D);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return dialog->exec();
}

/*
 * Passes the tab stop dialog's arguments to RunModal and returns its result.
 */
#include "dialogs/launchers/DialogLaunchers.h"
#include "dialogs/launchers/RunModal.h"
#include "dialogs/tabstops/TTabulatorDlg.h"

bool ExecuteTabulatorDlg(QWidget* Owner, TAbsatz& Absatz, bool DelTabs)
{
    return RunModal<TTabulatorDlg>(Owner, Absatz, DelTabs);
}

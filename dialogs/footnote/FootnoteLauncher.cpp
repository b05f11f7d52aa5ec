/*
 * Runs the footnote style dialog modally on the caller's record and returns RunModal's result.
 */
#include "dialogs/footnote/TFootnoteDlg.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "dialogs/launchers/RunModal.h"

bool ExecuteFootnoteDlg(QWidget* Owner, TFootnote& Footnote)
{
    return RunModal<TFootnoteDlg>(Owner, Footnote);
}

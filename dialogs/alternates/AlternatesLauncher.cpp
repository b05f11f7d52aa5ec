/*
 * Runs the alternates list through RunModal, lending it Alt's address, which only a choice writes.
 */
#include "dialogs/alternates/TAlternatesDlg.h"
#include "dialogs/launchers/RunModal.h"

bool ExecuteAlternatesDlg(QWidget* Owner, QPoint Posi, const TSchrift& Schrift, const QString& Str, int32_t otTable,
                          int32_t& Alt)
{
    return RunModal<TAlternatesDlg>(Owner, Posi, Schrift, Str, otTable, &Alt);
}

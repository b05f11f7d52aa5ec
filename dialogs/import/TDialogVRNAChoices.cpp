/*
 * Runs the number dialog modally, which writes its answers straight into the fields of choice.
 */
#include "dialogs/import/TDialogVRNAChoices.h"

#include "dialogs/import/TVRNANrDlg.h"
#include "dialogs/launchers/RunModal.h"

#include <QApplication>

bool TDialogVRNAChoices::Ask(TVRNAChoice& choice)
{
    return RunModal<TVRNANrDlg>(QApplication::activeWindow(), choice.Nr, choice.AddSpaces, choice.FZitat);
}

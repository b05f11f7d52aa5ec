/*
 * Runs the part-number dialog modally; an accepted dialog gives the local 16-bit number widened
 * again, any other outcome gives 0.
 */
#include "app/TWindowedLaunchedDialogs.h"

#include "dialogs/partsettings/TAppNotNrDlg.h"

#include <QPointer>

int32_t TWindowedLaunchedDialogs::AppNotNrDialog(QWidget* Owner, int32_t Count, int32_t Kind, int32_t Selected)
{
    int16_t result = int16_t(Selected);
    QPointer<TAppNotNrDlg> dialog = new TAppNotNrDlg(Owner, Kind, result);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return dialog->exec() == QDialog::Accepted ? int32_t(result) : 0;
}

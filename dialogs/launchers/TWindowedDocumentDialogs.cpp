#include "dialogs/launchers/TWindowedDocumentDialogs.h"

#include "dialogs/launchers/DialogLaunchers.h"

#include <QApplication>

int32_t TWindowedDocumentDialogs::ExecuteAppNotNrDlg(int32_t Count, int32_t Kind)
{
    return ::ExecuteAppNotNrDlg(QApplication::activeWindow(), Count, Kind);
}

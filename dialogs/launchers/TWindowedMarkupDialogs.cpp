#include "dialogs/launchers/TWindowedMarkupDialogs.h"

#include "dialogs/launchers/DialogLaunchers.h"

#include <QApplication>

bool TWindowedMarkupDialogs::TagDialog(QString& Tag, int32_t Kind)
{
    return ExecuteSGMLTagDlg(QApplication::activeWindow(), Tag, Kind);
}

#include "dialogs/launchers/TWindowedMarkupDialogs.h"

#include "dialogs/launchers/DialogLaunchers.h"

#include <QApplication>

bool TWindowedMarkupDialogs::TagDialog(QString& Tag, int32_t Kind)
{
    return ExecuteSGMLTagDlg(QApplication::activeWindow(), Tag, Kind);
}

bool TWindowedMarkupDialogs::LocationDialog(QString& Caption, int32_t& Line)
{
    return ExecuteLocationDlg(QApplication::activeWindow(), Caption, Line);
}

#include "dialogs/launchers/TWindowedMarkupDialogs.h"

#include "dialogs/indexentry/TIndexEntryDlg.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "document/TDateien.h"

#include <QApplication>

bool TWindowedMarkupDialogs::TagDialog(QString& Tag, int32_t Kind)
{
    return ExecuteSGMLTagDlg(QApplication::activeWindow(), Tag, Kind);
}

bool TWindowedMarkupDialogs::LocationDialog(QString& Caption, int32_t& Line)
{
    return ExecuteLocationDlg(QApplication::activeWindow(), Caption, Line);
}

bool TWindowedMarkupDialogs::IndexEntryDialog(QString& Text, int32_t& Number, bool& Range)
{
    return ExecuteIndexEntryDlg(QApplication::activeWindow(), Dateien().Active(), Text, Number, Range);
}

/*
 * Hands the markup commands' dialog requests to their launchers with the active window as owner;
 * results come back through the reference arguments.
 */
#include "dialogs/launchers/TWindowedMarkupDialogs.h"

#include "dialogs/indexentry/TIndexEntryDlg.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "document/TDateien.h"

#include <QApplication>
#include <QDialog>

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

// This launcher answers with a modal result, not a bool, hence the comparison: a plain conversion
// would take any non-zero code for OK.
bool TWindowedMarkupDialogs::LineReferenceDialog(uint16_t& Flags, uint16_t& Mask)
{
    return ExecuteLineReferenceFlgDlg(QApplication::activeWindow(), Flags, Mask) == QDialog::Accepted;
}

/*
 * Runs the numbering dialog and returns true only after OK. A counter whose GetDatei yields no
 * TDatei gets no list of font templates.
 */
#include "dialogs/counters/TWindowedCounterDialog.h"

#include "dialogs/counters/TCounterDlg.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "editor/counters/TCounter.h"

#include <QApplication>

bool TWindowedCounterDialog::Execute(TCounter& Counter)
{
    auto* D = dynamic_cast<TDatei*>(Counter.GetDatei());
    TCounterDlg dialog(QApplication::activeWindow(), Counter, D != nullptr ? D->Format.get() : nullptr);
    return dialog.exec() == QDialog::Accepted;
}

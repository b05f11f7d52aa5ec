/*
 * Inserts a counter set up in the numbering dialog and keeps the dialog object in use.
 * InsertCounter checks the place first, lets the dialog fill a counter that is not yet in the
 * text, and changes the part only after OK.
 */
#include "editor/counters/TCounterDialog.h"

#include "core/SystemHelpers.h"
#include "document/text/part/TDCFile.h"
#include "document/text/part/TDateiBasic.h"
#include "editor/counters/TCounter.h"
#include "platform/TAppContext.h"

#include <algorithm>

namespace {

// Kept in the program's context, so that a dialog installed for the run
// goes with it.
struct TInstalledCounterDialog {
    std::unique_ptr<TCounterDialog> FDialog = std::make_unique<TCounterDialog>();
};

bool CounterFits(TDCFile& F, int32_t A)
{
    return A >= 1 && F.Pos2Flag(A).IsText();
}

}  // namespace

TCounterDialog& TCounterDialog::Current()
{
    return *TAppContext::Current().Global<TInstalledCounterDialog>().FDialog;
}

void TCounterDialog::Install(std::unique_ptr<TCounterDialog> dialog)
{
    // Null is replaced by a default object, so Current can dereference without a test. The
    // previous dialog is destroyed here; a reference obtained from Current must not be kept across
    // this call.
    TAppContext::Current().Global<TInstalledCounterDialog>().FDialog =
        dialog ? std::move(dialog) : std::make_unique<TCounterDialog>();
}

bool InsertCounter(TDCFile& F, int32_t A1, int32_t A2)
{
    if (A2 < 0)
        A2 = A1;
    if (A1 > A2)
        std::swap(A1, A2);
    if (!CounterFits(F, A1) || (A2 != A1 && !CounterFits(F, A2))) {
        BeepWarning();
        return false;
    }
    TCounter counter(&F, -1);
    // The dialog starts with one level, as a counter without levels would show no number.
    counter.AddLevel();
    if (!counter.Dialog(nullptr))
        return false;
    counter.InsertNew(F, A1, A2);
    if (TDateiBasic* D = F.Datei())
        D->SetUndo(TCounter::UndoFormat, false);
    return true;
}

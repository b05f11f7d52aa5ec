#pragma once

#include "print/printing/TPrintRange.h"

#include <QPrinter>
#include <memory>

// The print settings of the program run: the printer with its page
// range, copies and collate setting, and the program's own choices of
// sides (Pages) and order (Reverse). Made on the first print request and
// kept, so that each job starts from the settings of the last one.
class TQRXPrintDialog {
public:
    static constexpr int32_t MinPage = 1;
    static constexpr int32_t MaxPage = 9999;
    static constexpr int32_t HelpContext = 215;

    TQRXPrintDialog();

    QPrinter& Printer() { return FPrinter; }
    // The range chosen for a job whose selection is SelStart..SelEnd.
    TPrintRange Range(int32_t SelStart, int32_t SelEnd) const;
    // Shows the dialog through the installed shell; false on Cancel.
    bool Execute();
    // What the printer's own options asked for (last page first, odd or
    // even pages) is taken into Reverse and Pages and switched off there,
    // so that the program applies each filter exactly once.
    void TakePrinterOptions();

    TQRXPrintDialogPages Pages = TQRXPrintDialogPages::All;
    bool Reverse = false;

private:
    QPrinter FPrinter;
};

// The dialog of the run; null before the first print request.
TQRXPrintDialog* QRXPrintDialog();
// Makes it when missing; null when no printer is installed.
TQRXPrintDialog* MakeQRXPrintDialog();
// For tests: a dialog set up beforehand (a PDF file as printer).
void SetQRXPrintDialog(std::unique_ptr<TQRXPrintDialog> dialog);

#pragma once

#include "print/printing/TPrintDialogShell.h"

// The print dialog of the windowed program: the platform's print dialog
// on the kept printer, with the program's "Pages" page added.
class TQtPrintDialogShell : public TPrintDialogShell {
public:
    bool Execute(TQRXPrintDialog& D) override;
};

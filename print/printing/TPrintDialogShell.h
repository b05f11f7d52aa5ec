#pragma once

#include <memory>

class TQRXPrintDialog;

// What printing asks of the platform's printing: whether any printer is
// installed, and the print dialog. The headless base knows the installed
// printers and answers the dialog with Cancel; the windowed program
// installs the real dialog, tests a recording one.
class TPrintDialogShell {
public:
    virtual ~TPrintDialogShell() = default;
    virtual bool HasPrinter();
    // Edits D's settings; false on Cancel.
    virtual bool Execute(TQRXPrintDialog& D) { return false; }

    static TPrintDialogShell& Current();
    static void Install(std::unique_ptr<TPrintDialogShell> shell);
};

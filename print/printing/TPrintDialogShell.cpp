/*
 * Keeps the installed print dialog shell in the application context, starting with the headless
 * base, and asks Qt for the printers.
 */
#include "print/printing/TPrintDialogShell.h"

#include "platform/TAppContext.h"

#include <QPrinterInfo>

namespace {

struct TInstalledShell {
    std::unique_ptr<TPrintDialogShell> FShell = std::make_unique<TPrintDialogShell>();
};

}  // namespace

bool TPrintDialogShell::HasPrinter()
{
    return !QPrinterInfo::availablePrinters().isEmpty();
}

TPrintDialogShell& TPrintDialogShell::Current()
{
    return *TAppContext::Current().Global<TInstalledShell>().FShell;
}

void TPrintDialogShell::Install(std::unique_ptr<TPrintDialogShell> shell)
{
    // A null shell is ignored, so Current() has an object to dereference.
    if (shell)
        TAppContext::Current().Global<TInstalledShell>().FShell = std::move(shell);
}

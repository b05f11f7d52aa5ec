/*
 * Holds the installed header dialogs and hands out a built-in fallback while there are none.
 */
#include "editor/header/THeaderDialogs.h"

#include "resources/NotAvailable.h"

namespace {

std::unique_ptr<THeaderDialogs>& InstalledHeaderDialogs()
{
    static std::unique_ptr<THeaderDialogs> dialogs;
    return dialogs;
}

}  // namespace

THeaderDialogs& THeaderDialogs::Current()
{
    static THeaderDialogs fallback;
    return InstalledHeaderDialogs() ? *InstalledHeaderDialogs() : fallback;
}

void THeaderDialogs::Install(std::unique_ptr<THeaderDialogs> dialogs)
{
    // This destroys the dialogs installed before, so a reference from Current must not be kept
    // across the call.
    InstalledHeaderDialogs() = std::move(dialogs);
}

bool THeaderDialogs::HeaderReferenceDialog(QWidget*, TDateiFormat&, QByteArray&)
{
    SayNotAvailable();
    return false;
}

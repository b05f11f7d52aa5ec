#include "editor/header/THeaderDialogs.h"

#include "resources/NotAvailable.h"

namespace {

std::unique_ptr<THeaderDialogs>& Installed()
{
    static std::unique_ptr<THeaderDialogs> dialogs;
    return dialogs;
}

}  // namespace

THeaderDialogs& THeaderDialogs::Current()
{
    static THeaderDialogs fallback;
    return Installed() ? *Installed() : fallback;
}

void THeaderDialogs::Install(std::unique_ptr<THeaderDialogs> dialogs)
{
    Installed() = std::move(dialogs);
}

bool THeaderDialogs::HeaderReferenceDialog(QWidget*, TDateiFormat&, QByteArray&)
{
    SayNotAvailable();
    return false;
}

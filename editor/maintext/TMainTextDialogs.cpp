#include "editor/maintext/TMainTextDialogs.h"

namespace {

std::unique_ptr<TMainTextDialogs>& Installed()
{
    static std::unique_ptr<TMainTextDialogs> dialogs;
    return dialogs;
}

}  // namespace

TMainTextDialogs& TMainTextDialogs::Current()
{
    static TMainTextDialogs fallback;
    return Installed() ? *Installed() : fallback;
}

void TMainTextDialogs::Install(std::unique_ptr<TMainTextDialogs> dialogs)
{
    Installed() = std::move(dialogs);
}

#include "editor/formatting/TFormatDialogs.h"

namespace {

std::unique_ptr<TFormatDialogs>& Installed()
{
    static std::unique_ptr<TFormatDialogs> dialogs = std::make_unique<TFormatDialogs>();
    return dialogs;
}

}  // namespace

TFormatDialogs& TFormatDialogs::Current()
{
    return *Installed();
}

void TFormatDialogs::Install(std::unique_ptr<TFormatDialogs> dialogs)
{
    Installed() = dialogs ? std::move(dialogs) : std::make_unique<TFormatDialogs>();
}

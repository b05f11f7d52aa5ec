#include "editor/markup/TMarkupDialogs.h"

namespace {

std::unique_ptr<TMarkupDialogs>& Installed()
{
    static std::unique_ptr<TMarkupDialogs> dialogs;
    return dialogs;
}

}  // namespace

TMarkupDialogs& TMarkupDialogs::Current()
{
    static TMarkupDialogs fallback;
    return Installed() ? *Installed() : fallback;
}

void TMarkupDialogs::Install(std::unique_ptr<TMarkupDialogs> dialogs)
{
    Installed() = std::move(dialogs);
}

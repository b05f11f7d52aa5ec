#include "editor/textops/TTextOpsDialogs.h"

namespace {

std::unique_ptr<TTextOpsDialogs>& Installed()
{
    static std::unique_ptr<TTextOpsDialogs> dialogs = std::make_unique<TTextOpsDialogs>();
    return dialogs;
}

}  // namespace

TTextOpsDialogs& TTextOpsDialogs::Current()
{
    return *Installed();
}

void TTextOpsDialogs::Install(std::unique_ptr<TTextOpsDialogs> dialogs)
{
    Installed() = dialogs ? std::move(dialogs) : std::make_unique<TTextOpsDialogs>();
}

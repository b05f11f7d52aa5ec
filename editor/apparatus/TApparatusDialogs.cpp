#include "editor/apparatus/TApparatusDialogs.h"

namespace {

std::unique_ptr<TApparatusDialogs>& Installed()
{
    static std::unique_ptr<TApparatusDialogs> dialogs;
    return dialogs;
}

}  // namespace

TApparatusDialogs& TApparatusDialogs::Current()
{
    static TApparatusDialogs fallback;
    return Installed() ? *Installed() : fallback;
}

void TApparatusDialogs::Install(std::unique_ptr<TApparatusDialogs> dialogs)
{
    Installed() = std::move(dialogs);
}

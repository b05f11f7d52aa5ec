/*
 * Keeps the installed dialogs in a global of the current TAppContext, which starts with the
 * default object and is never left empty by Install, so Current dereferences it unchecked.
 */
#include "reference/biblio/TBiblioDialogs.h"

#include "platform/TAppContext.h"

namespace {

struct TInstalledBiblioDialogs {
    std::unique_ptr<TBiblioDialogs> FDialogs = std::make_unique<TBiblioDialogs>();
};

}  // namespace

TBiblioDialogs& TBiblioDialogs::Current()
{
    return *TAppContext::Current().Global<TInstalledBiblioDialogs>().FDialogs;
}

void TBiblioDialogs::Install(std::unique_ptr<TBiblioDialogs> dialogs)
{
    TAppContext::Current().Global<TInstalledBiblioDialogs>().FDialogs =
        dialogs ? std::move(dialogs) : std::make_unique<TBiblioDialogs>();
}

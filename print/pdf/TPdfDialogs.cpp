/*
 * Keeps one dialog object in the application context; Install destroys the one it replaces, so a
 * reference from Current must not be held across it.
 */
#include "print/pdf/TPdfDialogs.h"

#include "platform/TAppContext.h"

namespace {

struct TInstalledPdfDialogs {
    std::unique_ptr<TPdfDialogs> FDialogs = std::make_unique<TPdfDialogs>();
};

}  // namespace

TPdfDialogs& TPdfDialogs::Current()
{
    return *TAppContext::Current().Global<TInstalledPdfDialogs>().FDialogs;
}

void TPdfDialogs::Install(std::unique_ptr<TPdfDialogs> dialogs)
{
    TAppContext::Current().Global<TInstalledPdfDialogs>().FDialogs =
        dialogs ? std::move(dialogs) : std::make_unique<TPdfDialogs>();
}

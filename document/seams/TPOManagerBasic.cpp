/*
 * Holds the page-layout manager in the application context, at first the base, whose GetPO returns
 * null.
 */
#include "document/seams/TPOManagerBasic.h"

#include "platform/TAppContext.h"

namespace {

struct TInstalledManager {
    std::unique_ptr<TPOManagerBasic> FManager = std::make_unique<TPOManagerBasic>();
};

}  // namespace

TPOManagerBasic& TPOManagerBasic::Current()
{
    return *TAppContext::Current().Global<TInstalledManager>().FManager;
}

void TPOManagerBasic::Install(std::unique_ptr<TPOManagerBasic> manager)
{
    // A null manager is ignored and the present one stays, so Current() can dereference without a
    // check.
    if (manager)
        TAppContext::Current().Global<TInstalledManager>().FManager = std::move(manager);
}

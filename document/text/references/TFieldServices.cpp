/*
 * Keeps the replaceable field services in the application context, starting with the base class;
 * Install ignores null, so Current has an object to return.
 */
#include "document/text/references/TFieldServices.h"

#include "platform/TAppContext.h"

namespace {

struct TInstalledServices {
    std::unique_ptr<TFieldServices> FServices = std::make_unique<TFieldServices>();
};

}  // namespace

TFieldServices& TFieldServices::Current()
{
    return *TAppContext::Current().Global<TInstalledServices>().FServices;
}

void TFieldServices::Install(std::unique_ptr<TFieldServices> services)
{
    if (services)
        TAppContext::Current().Global<TInstalledServices>().FServices = std::move(services);
}

/*
 * Keeps one environment in the application context, starting with the base class, whose calls do
 * nothing.
 */
#include "document/text/part/TPartEnvironment.h"

#include "platform/TAppContext.h"

namespace {

struct TInstalledEnvironment {
    std::unique_ptr<TPartEnvironment> FEnvironment = std::make_unique<TPartEnvironment>();
};

}  // namespace

TPartEnvironment& TPartEnvironment::Current()
{
    return *TAppContext::Current().Global<TInstalledEnvironment>().FEnvironment;
}

void TPartEnvironment::Install(std::unique_ptr<TPartEnvironment> environment)
{
    // Replacing the environment frees the old one, so no reference from Current may be kept across
    // Install.
    if (environment)
        TAppContext::Current().Global<TInstalledEnvironment>().FEnvironment = std::move(environment);
}

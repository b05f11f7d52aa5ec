/*
 * Chooses the connector for an online library, with a maker kept in the application context taking
 * precedence over the built-in choice.
 */
#include "reference/biblio/sources/RemoteLibrary.h"

#include "platform/TAppContext.h"
#include "reference/biblio/sources/TZoteroLibrary.h"

namespace {

struct TInstalledRemoteLibraryMaker {
    RemoteLibrary::TMaker FMaker;
};

}  // namespace

std::unique_ptr<RemoteLibrary> RemoteLibrary::Create(int32_t sourceType, TBiblioAuthStore& store)
{
    // An installed maker answers for every source type, and its result is returned without falling
    // back.
    if (const TMaker& maker = TAppContext::Current().Global<TInstalledRemoteLibraryMaker>().FMaker)
        return maker(sourceType, store);
    if (sourceType == 3)
        return std::make_unique<TZoteroLibrary>(store);
    // Mendeley offers no connection without a client registered with it.
    throw EQrxError("no connector for this library");
}

void RemoteLibrary::Install(TMaker maker)
{
    // An empty maker tests false in Create.
    TAppContext::Current().Global<TInstalledRemoteLibraryMaker>().FMaker = std::move(maker);
}

bool RemoteLibrary::HasMaker()
{
    return bool(TAppContext::Current().Global<TInstalledRemoteLibraryMaker>().FMaker);
}

/*
 * Keeps the road-map maker in the application context's global state and builds maps through it.
 * With no maker installed, Create shows a message and returns null, so a caller must test the
 * result first.
 */
#include "document/text/entries/TFrmRoadmap.h"

#include "platform/TAppContext.h"
#include "resources/NotAvailable.h"

namespace {

struct TInstalledRoadmapMaker {
    TFrmRoadmap::TMaker FMaker;
};

}  // namespace

std::unique_ptr<TFrmRoadmap> TFrmRoadmap::Create(TAppFile& part)
{
    const TMaker& maker = TAppContext::Current().Global<TInstalledRoadmapMaker>().FMaker;
    if (!maker) {
        SayNotAvailable();
        return nullptr;
    }
    return maker(part);
}

void TFrmRoadmap::Install(TMaker maker)
{
    TAppContext::Current().Global<TInstalledRoadmapMaker>().FMaker = std::move(maker);
}

bool TFrmRoadmap::HasMaker()
{
    return bool(TAppContext::Current().Global<TInstalledRoadmapMaker>().FMaker);
}

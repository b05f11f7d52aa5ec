#include "document/text/entries/TFrmRoadmap.h"

#include "platform/TAppContext.h"

namespace {

struct TInstalledRoadmapMaker {
    TFrmRoadmap::TMaker FMaker;
};

}  // namespace

std::unique_ptr<TFrmRoadmap> TFrmRoadmap::Create(TAppFile& part)
{
    const TMaker& maker = TAppContext::Current().Global<TInstalledRoadmapMaker>().FMaker;
    return maker ? maker(part) : nullptr;
}

void TFrmRoadmap::Install(TMaker maker)
{
    TAppContext::Current().Global<TInstalledRoadmapMaker>().FMaker = std::move(maker);
}

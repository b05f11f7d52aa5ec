#include "print/makeup/TPageDrawer.h"

#include "platform/TAppContext.h"

namespace {

struct TInstalledDrawer {
    std::unique_ptr<TPageDrawer> FDrawer = std::make_unique<TPageDrawer>();
};

}  // namespace

TPageDrawer& TPageDrawer::Current()
{
    return *TAppContext::Current().Global<TInstalledDrawer>().FDrawer;
}

void TPageDrawer::Install(std::unique_ptr<TPageDrawer> drawer)
{
    if (drawer)
        TAppContext::Current().Global<TInstalledDrawer>().FDrawer = std::move(drawer);
}

#include "print/makeup/TPageDrawer.h"

#include "platform/TAppContext.h"
#include "platform/fonts/TFontStore.h"
#include "print/makeup/MissingCharacterNotice.h"
#include "print/pages/TDateiPrint.h"

namespace {

struct TInstalledDrawer {
    std::unique_ptr<TPageDrawer> FDrawer = std::make_unique<TPageDrawer>();
};

}  // namespace

void TPageDrawer::DrawPage(TDateiPrint& D, int32_t Mode, int32_t ActSeite, int32_t Page2Offset)
{
    // Without a device (a page made up but not yet sent anywhere) there is
    // nothing to draw on.
    if (D.DC == nullptr)
        return;
    D.DrawPage(Mode, ActSeite, Page2Offset);
    TellMissingCharacters(TAppContext::Current().Global<TFontStore>());
}

TPageDrawer& TPageDrawer::Current()
{
    return *TAppContext::Current().Global<TInstalledDrawer>().FDrawer;
}

void TPageDrawer::Install(std::unique_ptr<TPageDrawer> drawer)
{
    if (drawer)
        TAppContext::Current().Global<TInstalledDrawer>().FDrawer = std::move(drawer);
}

/*
 * Keeps one colour source in the application context, starting with the fixed values of the base
 * class.
 */
#include "document/text/part/TSystemColors.h"

#include "platform/TAppContext.h"

namespace {

struct TInstalledColors {
    std::unique_ptr<TSystemColors> FColors = std::make_unique<TSystemColors>();
};

}  // namespace

const TSystemColors& TSystemColors::Current()
{
    return *TAppContext::Current().Global<TInstalledColors>().FColors;
}

void TSystemColors::Install(std::unique_ptr<TSystemColors> colors)
{
    // A null argument leaves the present colours in place, so Current has an object to return.
    if (colors)
        TAppContext::Current().Global<TInstalledColors>().FColors = std::move(colors);
}

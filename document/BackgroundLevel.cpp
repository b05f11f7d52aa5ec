/*
 * Picks the background work levels from the preferences by power source. Status and preferences
 * are looked up on each call, so a change of either counts from the next call; the source is kept
 * in the current application context.
 */
#include "document/BackgroundLevel.h"

#include "core/TPreferences.h"
#include "platform/TAppContext.h"

namespace {

struct TPowerStatusSource {
    std::function<TACLineStatus()> FSource = [] { return ACLineStatus(); };
};

}  // namespace

uint8_t BackgroundReferencesLevel()
{
    const TACLineStatus status = TAppContext::Current().Global<TPowerStatusSource>().FSource();
    const TPreferences& preferences = Preferences();
    // Only Offline selects the battery value; any other status counts as mains.
    return status == TACLineStatus::Offline ? preferences.BackgroundReferencesBattery
                                            : preferences.BackgroundReferencesAC;
}

uint8_t BackgroundLayoutLevel()
{
    const TACLineStatus status = TAppContext::Current().Global<TPowerStatusSource>().FSource();
    const TPreferences& preferences = Preferences();
    return status == TACLineStatus::Offline ? preferences.BackgroundLayoutBattery : preferences.BackgroundLayoutAC;
}

void SetPowerStatusSource(std::function<TACLineStatus()> source)
{
    // An empty function is ignored, since calling it later would throw std::bad_function_call.
    if (source)
        TAppContext::Current().Global<TPowerStatusSource>().FSource = std::move(source);
}

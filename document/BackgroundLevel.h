#pragma once

#include "platform/TPowerStatus.h"

#include <cstdint>
#include <functional>

// How much the background reference update may do: the preference for the
// current power source ("BackgroundReferencesAC" on mains,
// "BackgroundReferencesBattery" on battery).
uint8_t BackgroundReferencesLevel();
// How much background pagination may do, by the same power source
// ("BackgroundLayoutAC", "BackgroundLayoutBattery"): 0 none, 1 the groups
// some window asked for, 2 every shown document.
uint8_t BackgroundLayoutLevel();

// Where the power status comes from; the system's unless a test sets one.
void SetPowerStatusSource(std::function<TACLineStatus()> source);

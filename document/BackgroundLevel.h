#pragma once

#include "platform/TPowerStatus.h"

#include <cstdint>
#include <functional>

// How much the background reference update may do: the preference for the
// current power source ("BackgroundReferencesAC" on mains,
// "BackgroundReferencesBattery" on battery).
uint8_t BackgroundReferencesLevel();

// Where the power status comes from; the system's unless a test sets one.
void SetPowerStatusSource(std::function<TACLineStatus()> source);

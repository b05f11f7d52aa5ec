#pragma once

#include <stdint.h>

// The line breaker's flags survive only between two units of the plug-in's
// script: a break before unit i + 1 stays only when isScriptUnit holds for
// units i and i + 1. Header only, as the plug-ins link nothing of ours.
template <class TIsScriptUnit>
inline void KeepBreaksInsideScript(const char16_t* S, uint32_t lS, uint8_t* PH, TIsScriptUnit isScriptUnit)
{
    for (uint32_t i = 0; i + 1 < lS; ++i)
        if (!(isScriptUnit(S[i]) && isScriptUnit(S[i + 1])))
            PH[i + 1] = 0;
}

#include "plugins/HyphenatePlugin.h"
#include "plugins/ScriptBreaks.h"

// Ethiopic is a syllabary: a break may come after any unit that is not an
// Ethiopic punctuation mark, and not directly before such a mark unless the
// mark ends the word. Decided from neighbouring units alone; surrogates and
// every unit outside the ranges below count as not Ethiopic.

namespace {

bool IsEthiopicChar(char16_t c)
{
    return (c >= 0x1200 && c <= 0x1399) || (c >= 0x2D80 && c <= 0x2DDF);
}

bool IsEthiopicPunctuation(char16_t c)
{
    return c >= 0x1361 && c <= 0x1368;
}

// Runs in ascending order on purpose: a mark clears the break before it
// after its predecessor set that break. A mark in the last place is never
// looked at, so it keeps the break before it.
void BreakAfterEveryUnitButPunctuation(const char16_t* S, uint32_t lS, uint8_t* PH)
{
    for (uint32_t i = 0; i + 1 < lS; ++i) {
        if (IsEthiopicPunctuation(S[i]))
            PH[i] = 0;
        else
            PH[i + 1] = 1;
    }
}

}  // namespace

HYPHENATE_EXPORT void Hyphenate(int32_t LangID, const char16_t* S, uint32_t lS, uint8_t* PH)
{
    if (lS == 0)
        return;
    PH[0] = 0;
    PH[lS - 1] = 0;
    KeepBreaksInsideScript(S, lS, PH, IsEthiopicChar);
    BreakAfterEveryUnitButPunctuation(S, lS, PH);
}

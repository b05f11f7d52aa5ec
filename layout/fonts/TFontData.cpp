/*
 * Resets and copies metric sets; src must be another object, since AssignFrom clears its own pairs
 * first.
 */
#include "layout/fonts/TFontData.h"

void TFontData::Initialise()
{
    Kerns.reset();
    nKerns = 0;
    ABC2 = 0;
    EMSqu = 0;
    GlyphSet = nullptr;
}

void TFontData::Finalise()
{
    Kerns.reset();
    nKerns = 0;
    GlyphSet = nullptr;
}

void TFontData::AssignFrom(const TFontData& src)
{
    Finalise();
    *this = src;
    GlyphSet = nullptr;
}

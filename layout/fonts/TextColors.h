#pragma once

#include "platform/draw/TDrawObjects.h"

#include <cstdint>

struct TSchrift;

// Text colours of the drawing side.

// The colour S's text is drawn in. Mode is the view (Ansicht): with bit 1
// or 2 set (printing, export) an undefined colour is black; on screen black
// and undefined are the window-text colour, and a near-white colour (all
// channels above 208) becomes 0xD0D0D0. Other colours are kept.
TColorRef ScreenTextColor(const TSchrift& S, int32_t Mode);
// The same with the window-text colour given.
TColorRef ScreenTextColor(const TSchrift& S, int32_t Mode, TColorRef windowText);

// Hidden command text on screen: per channel (3 × window text − hidden
// text) / 2, wrapped to a byte (not clamped), from the system's window-text
// colour and the preference "Colors"/"HiddenText".
TColorRef HiddenCommandColor();
TColorRef HiddenCommandColor(TColorRef windowText, TColorRef hiddenText);

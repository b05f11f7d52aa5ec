#pragma once

#include "platform/draw/TDrawObjects.h"

#include <cstdint>

struct TSchrift;

// Text colours of the drawing side. Stand-ins until the core's colour
// routines exist; they follow the rules those will have.

// The colour S's text is drawn in: in device output an undefined colour is
// black; on screen black and undefined are the window-text colour, and a
// near-white colour (all channels above 208) becomes 0xD0D0D0.
TColorRef ScreenTextColor(const TSchrift& S, int32_t AnsichtModus, TColorRef windowText);

// Hidden command text on screen: per channel (3 × window text − hidden
// text) / 2, wrapped to a byte.
TColorRef HiddenCommandColor(TColorRef windowText, TColorRef hiddenText);

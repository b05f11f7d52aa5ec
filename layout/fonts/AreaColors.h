#pragma once

#include "core/markup/TTextFlags.h"
#include "platform/draw/TDrawObjects.h"

#include <cstdint>

struct TLayoutPreferences;

// Screen background colours of the text area kinds, from the colours of
// the preferences (section "Colors").

// The colour of one area kind; Default for kinds without a colour of their
// own, and for the margin kinds outside the edit view.
TColorRef AreaColor(const TLayoutPreferences& prefs, int32_t AnsichtModus, uint8_t Kind, TColorRef Default);

// The background under the area stack Flg: the colours the stack collects
// (the margin colour in the edit view, then outside device output the
// chapter, command and apparatus colours), the first blended 70 % with each
// further one; Default when none is collected.
TColorRef AreaBackgroundColor(const TLayoutPreferences& prefs, int32_t AnsichtModus, const TTextFlags& Flg,
                              TColorRef Default);

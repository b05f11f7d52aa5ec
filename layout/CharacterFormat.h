#pragma once

#include "core/format/TSchrift.h"

#include <cstdint>

class TDateiFormatBasic;
class TDCFile;
struct TAbsatz;

// The complete character format at a font position, as both the layout and
// the drawing of a line read it: the paragraph's font (paraSchrift,
// complete), or for margin kind 3 or 4 the margin format's over it, then
// the "{F" tag at posSchr (the position of its letter; below 1 none) over
// that.
TSchrift CharacterFormatAt(TDCFile& file, TDateiFormatBasic& format, const TAbsatz& absatz,
                           const TSchrift& paraSchrift, uint8_t margin, int32_t posSchr);

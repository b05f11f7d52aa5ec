#pragma once

#include "core/format/TSchrift.h"
#include "platform/fonts/TFontKey.h"

class TFontStore;
class TShapeFace;

// The shaping face of a font as the device context draws it: the same file
// and face the font store resolves the key to, so glyph indices agree.
// Throws EFontError when no font can be found.
const TShapeFace& ShapeFaceOf(TFontStore& fonts, const TFontKey& font);

// The font key of a character format (face, weight, italic), height h in
// the caller's unit (negative: the em).
TFontKey ShapingFontKey(const TSchrift& s, int32_t height);

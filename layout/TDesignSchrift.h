#pragma once

#include "core/format/TSchrift.h"
#include "platform/fonts/TFontFace.h"
#include "platform/fonts/TFontKey.h"
#include "platform/fonts/TFontScale.h"

#include <cstdint>
#include <unordered_map>

class TFontStore;

// A character format measured at its design size in fine layout units
// (1/10000 mm): the em is the format's size in tenths of a point, so widths
// and heights are the same on every device. Metrics keep the Windows
// meanings of the font layer; the vertical shift and letter spacing of the
// format are converted to fine units too.
class TDesignSchrift {
public:
    // s must be complete (no field left unset). Throws EFontError when no
    // font at all can be opened.
    TDesignSchrift(TFontStore& fonts, const TSchrift& s);

    int32_t Ascent = 0;
    int32_t Descent = 0;
    int32_t IntLeading = 0;
    int32_t ExtLeading = 0;
    int32_t Wide = 0;      // letter spacing added to every character
    int32_t Shift = 0;     // vertical shift, positive lowers the text
    int32_t CapsProz = 80; // small-capitals size in per cent
    char16_t FirstChar = 0, LastChar = 0, DefChr = 0;
    bool HasOTKern = false;  // OpenType "kern" for "latn": the legacy pairs are not applied

    // The device font of s at proz per cent of its size, its height in
    // logical units (1/100 mm), as drawing selects it.
    static TFontKey GetDeviceSchrift(const TSchrift& s, int32_t proz);

    // Characters outside the font's range measure as its default character.
    TAbcWidths GetABC(char32_t c) const;
    int32_t GetEMWidth() const { return FScale.Em(); }
    int32_t Advance(char32_t c) const { return GetABC(c).Advance(); }
    // Legacy pair kerning; positive moves the two apart.
    int32_t GetKernAmount(char32_t first, char32_t second) const;
    // The glyph's black box (y up from the baseline) and advance of c.
    TGlyphBox GetGlyphMetrics(char32_t c) const;

private:
    const TFontFace& FFace;
    TFontScale FScale;
    mutable std::unordered_map<char32_t, TAbcWidths> FWidths;
};

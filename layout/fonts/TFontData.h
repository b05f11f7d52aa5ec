#pragma once

#include "core/format/TSchrift.h"
#include "platform/fonts/TFontFace.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// A font's metrics at its design size (the em square), in design units,
// for one character format. Kerning pairs are shared between copies (they
// never change once read); the glyph set is the face's coverage, looked up
// on demand and never carried over by AssignFrom.
struct TFontData {
    uint16_t EMSqu = 0;   // design units per em
    uint16_t ABC1 = 0;    // first character the font covers
    uint16_t ABC2 = 0;    // last one; 65533 for outline fonts
    uint16_t DefChr = 0;  // default character
    int32_t ExtLeading = 0, IntLeading = 0, Ascent = 0, Descent = 0;
    bool TrueType = false;  // an outline font
    bool HasOTKern = false; // OpenType "kern" for "latn": the legacy pairs are not applied
    int8_t CapsProz = 80, SubProz = 67, SuperProz = 67, SubPos = 16, SuperPos = 30;  // per cent
    TSchrift S;             // the format the data was made for
    int32_t nKerns = 0;
    // Sorted by first, then second character.
    std::shared_ptr<const std::vector<TKernPair>> Kerns;
    // A, B, C of the characters 31 to 126.
    std::array<TAbcWidths, 96> ABCArr{};
    const std::vector<TCodeRange>* GlyphSet = nullptr;  // not owned: the face's coverage; nil until needed

    void Initialise();
    void Finalise();
    void AssignFrom(const TFontData& src);
};

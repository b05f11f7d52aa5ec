#pragma once

#include <cstdint>

class TFontStore;
struct TFontKey;

// OpenType tags are 32-bit values holding four ASCII characters, the first
// in the lowest byte: "kern" is 0x6E72656B.

// The four bytes read as one value; no character is tested or changed.
uint32_t ToOpenTypeTag(const char tag[4]);

// The feature that supplies an alternate glyph, by bits 10-14 of the
// alternate word: 2 "salt", 3 "ornm", 4 "swsh", 5 "hist", any other "aalt".
uint32_t AlternateFeatureTag(int16_t alternate);

// Whether the font offers featureTag for scriptTag under the default
// language system (GSUB and GPOS). Has is the answer; the result is 0.
// Below the full shaping level, or when the font cannot be read, Has is
// false.
int32_t FontHasFeature(TFontStore& fonts, const TFontKey& font, uint32_t scriptTag, bool& has, uint32_t featureTag);

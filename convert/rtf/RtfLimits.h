#pragma once

#include <cstdint>

// Bounds of the RTF reader for hostile input, each far above what real
// documents hold.
namespace RtfLimits {

// Every "{" copies a whole group level (about 1.3 KB); real documents nest
// a few dozen deep.
constexpr int32_t MaxGroupDepth = 10000;
// Control-word parameters are 32-bit signed in RTF; larger digits clamp.
constexpr int64_t MinParameter = INT32_MIN;
constexpr int64_t MaxParameter = INT32_MAX;
// Digits read for one parameter; the rest of a longer run is skipped.
constexpr int32_t MaxParameterDigits = 12;
// Font-table entries kept: each name may cost a font lookup when the table
// closes, and real tables hold a few hundred at most.
constexpr int32_t MaxFontTableEntries = 1000;
// Colour-table entries kept; real tables hold a few dozen.
constexpr int32_t MaxColorTableEntries = 4096;
// Bytes of a field instruction, a style name or an annotation id collected.
constexpr int32_t MaxCollectedBytes = 65536;

}  // namespace RtfLimits

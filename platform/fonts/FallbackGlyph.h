#pragma once

#include <cstdint>

// Glyph ids of a font together with the faces that stand in for it where it
// lacks a character: the top byte names the stand-in face (its slot in the
// font store, 0 for the font's own face), the rest is the glyph in that face.
// Font glyph ids never reach 2^24, so a font's own glyphs keep their ids.
namespace FallbackGlyph {

constexpr uint32_t SlotShift = 24;
constexpr uint32_t IndexMask = (1u << SlotShift) - 1;
constexpr uint8_t MostSlots = 255;

constexpr uint32_t Make(uint8_t slot, uint32_t glyph)
{
    return (uint32_t(slot) << SlotShift) | (glyph & IndexMask);
}
constexpr uint8_t SlotOf(uint32_t glyph) { return uint8_t(glyph >> SlotShift); }
constexpr uint32_t IndexOf(uint32_t glyph) { return glyph & IndexMask; }

}  // namespace FallbackGlyph

#pragma once

#include <cstdint>
#include <span>

// The kind of the active MDI child, one bit each, as the menu masks test it.
namespace WindowKind {
constexpr uint8_t Text = 1;
constexpr uint8_t HeaderFooter = 2;
constexpr uint8_t Apparatus = 4;
constexpr uint8_t Notes = 8;
constexpr uint8_t Preview = 16;
constexpr uint8_t Stemma = 32;
constexpr uint8_t RoadMap = 64;
constexpr uint8_t Other = 128;  // no MDI child, or a child of no kind above
constexpr uint8_t Documents = Text | HeaderFooter | Apparatus | Notes;
}  // namespace WindowKind

// One managed menu item or action: the window kinds it serves, whether it
// stays enabled while the active child is minimised, and whether a
// document that allows only template formatting disables it.
struct TMenuMask {
    const char* Name;  // the item's or action's name
    uint8_t Mask;      // WindowKind bits
    bool WhileMinimised;
    bool Restricted;
};

// Every managed item, each once, in the order they are evaluated.
std::span<const TMenuMask> MenuMasks();
// The row of that name; none when the item is not managed.
const TMenuMask* FindMenuMask(const char* name);

#pragma once

#include <cstdint>

// Kinds of the areas of marked-up text, as the area stack counts them.
namespace AreaKind {
constexpr int32_t None = 0;
constexpr int32_t Text = 1;       // plain text (only in kind sets)
constexpr int32_t Chapter = 2;    // C
constexpr int32_t Inner = 3;      // I
constexpr int32_t Outer = 4;      // O
constexpr int32_t Command = 5;    // Q
constexpr int32_t Entry = 6;      // W
constexpr int32_t Siglum = 7;     // V
constexpr int32_t Object = 8;     // L
constexpr int32_t Footnote = 11;  // space
constexpr int32_t Field = 12;     // E
constexpr int32_t Reference = 13; // N, R, T
}  // namespace AreaKind

// A set of area kinds: bit k stands for kind k.
using TKindSet = uint16_t;
constexpr TKindSet KindBit(int32_t kind) { return TKindSet(1u << kind); }

// The stack of area kinds open at a position of marked-up text, the
// outermost level first: four bits per level in FF, nibble 0 outermost,
// used nibbles contiguous from nibble 0, unused ones 0. At most seven levels
// are added; before adding to a full stack, repeated kinds are dropped, the
// outermost occurrence kept.
//
// The walker needs only this much of the program's text flags; the names
// and meanings are the same, so the full record can take its place.
class TAreaStack {
public:
    uint32_t FF = 0;

    static int32_t AlphaToFlag(uint8_t letter);

    void Clear() { FF = 0; }
    bool IsText() const { return FF == 0; }
    int32_t GetLevel(int32_t n) const { return int32_t((FF >> (4 * n)) & 0xF); }
    int32_t LevelCount() const;
    int32_t Outermost() const { return GetLevel(0); }
    int32_t Innermost() const;
    // Bit k - 2 for kind k; 0 without a level.
    uint16_t Total() const;
    bool Equals(const TAreaStack& other) const { return Total() == other.Total(); }
    bool HasFlag(int32_t kind) const;
    void AddEnd(int32_t kind);
    void SubtractEnd(int32_t kind);

    friend bool operator==(const TAreaStack& a, const TAreaStack& b) { return a.FF == b.FF; }

private:
    void Compact();
    void RemoveLevel(int32_t n);
};

/*
 * Packs the open area kinds into one 32-bit word and edits it by shifting nibbles. Adding writes
 * just above the innermost level, and subtracting closes the gap it leaves, so the used nibbles
 * stay contiguous. The level count and the queries that loop over it depend on that.
 */
#include "document/text/TAreaStack.h"

namespace {

constexpr int32_t AddableLevels = 7;

}  // namespace

int32_t TAreaStack::AlphaToFlag(uint8_t letter)
{
    switch (letter) {
    case 'C': return AreaKind::Chapter;
    case 'I': return AreaKind::Inner;
    case 'O': return AreaKind::Outer;
    case 'Q': return AreaKind::Command;
    case 'W': return AreaKind::Entry;
    case 'V': return AreaKind::Siglum;
    case 'L': return AreaKind::Object;
    case ' ': return AreaKind::Footnote;
    case 'E': return AreaKind::Field;
    case 'N': case 'R': case 'T': return AreaKind::Reference;
    default: return AreaKind::None;
    }
}

int32_t TAreaStack::LevelCount() const
{
    int32_t n = 0;
    // The bound comes first so that GetLevel never shifts by 32 bits, which would be undefined.
    while (n < 8 && GetLevel(n) != 0)
        ++n;
    return n;
}

int32_t TAreaStack::Innermost() const
{
    const int32_t n = LevelCount();
    return n == 0 ? 0 : GetLevel(n - 1);
}

uint16_t TAreaStack::Total() const
{
    uint16_t total = 0;
    for (int32_t n = 0; n < LevelCount(); ++n)
        if (GetLevel(n) >= 2)
            total |= uint16_t(1u << (GetLevel(n) - 2));
    return total;
}

bool TAreaStack::HasFlag(int32_t kind) const
{
    if (kind == AreaKind::Text)
        return IsText();
    for (int32_t n = 0; n < LevelCount(); ++n)
        if (GetLevel(n) == kind)
            return true;
    return false;
}

void TAreaStack::AddEnd(int32_t kind)
{
    // A value above 0xFFFFFF means the seventh nibble is in use. If Compact finds no repeat, the
    // new kind is not added.
    if (FF > 0xFFFFFF)
        Compact();
    const int32_t n = LevelCount();
    if (n < AddableLevels)
        FF |= uint32_t(kind & 0xF) << (4 * n);
}

void TAreaStack::SubtractEnd(int32_t kind)
{
    // Searches from the innermost level, so of a repeated kind the latest opened is closed; a kind
    // that is not open changes nothing.
    for (int32_t n = AddableLevels - 1; n >= 0; --n) {
        if (GetLevel(n) == kind) {
            RemoveLevel(n);
            return;
        }
    }
}

void TAreaStack::Compact()
{
    // Runs inwards to outwards so that a removal shifts down only levels already checked. FF 0x232
    // becomes 0x32, keeping the outer 2.
    for (int32_t n = 7; n >= 1; --n) {
        for (int32_t lower = 0; lower < n; ++lower) {
            if (GetLevel(n) != 0 && GetLevel(lower) == GetLevel(n)) {
                RemoveLevel(n);
                break;
            }
        }
    }
}

void TAreaStack::RemoveLevel(int32_t n)
{
    // Removing level 1 from 0x632 joins below 0x2 and above 0x6 to 0x62. The test for n >= 7
    // avoids a shift by 32.
    const uint32_t below = n == 0 ? 0 : FF & ((1u << (4 * n)) - 1);
    const uint32_t above = n >= 7 ? 0 : FF >> (4 * (n + 1));
    FF = below | (above << (4 * n));
}

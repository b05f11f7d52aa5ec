#pragma once

#include <cstdint>

// A witness reference: a witness (siglum) number and the attribute bits the
// witness has in that place (bit k is row k of WitnessAttributes; 1 is the
// plain witness). A plain value.
struct TMs {
    uint32_t Ms = 0;
    uint8_t Attr = 0;

    void Assign(const TMs& ms) { *this = ms; }
};

// The one rule by which references name the same witness: equal numbers and
// attribute bytes that are equal or differ only in bit 0 ("i", the witness
// itself), so 5 and 5i are one witness while 5v and 5a are two.
constexpr bool IsSameWitness(uint32_t msA, uint8_t attrA, uint32_t msB, uint8_t attrB)
{
    return msA == msB && ((attrA ^ attrB) & ~1u) == 0;
}

constexpr bool IsSameWitness(const TMs& a, const TMs& b)
{
    return IsSameWitness(a.Ms, a.Attr, b.Ms, b.Attr);
}

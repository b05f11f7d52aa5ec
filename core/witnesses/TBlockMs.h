#pragma once

#include "core/witnesses/TMs.h"

#include <cstdint>

// A witness of a block of witnesses: the reference, the bounds kept with it
// in the block (K1 < 0: none) and a processed mark. A plain value.
struct TBlockMs {
    uint32_t Ms = 0;
    uint8_t Attr = 0;
    int32_t K1 = -1;
    int32_t K2 = -1;
    bool Done = false;

    TMs AsMs() const { return {Ms, Attr}; }
};

constexpr bool IsSameWitness(const TBlockMs& a, const TMs& b)
{
    return IsSameWitness(a.Ms, a.Attr, b.Ms, b.Attr);
}

constexpr bool IsSameWitness(const TBlockMs& a, const TBlockMs& b)
{
    return IsSameWitness(a.Ms, a.Attr, b.Ms, b.Attr);
}

#pragma once

#include <cstdint>
#include <vector>

// One reading of an apparatus entry: the text T1..T2 of the reading (T2
// after its last visible character) and the range M1..M2 of the witness
// block that follows it.
struct TVariant {
    int32_t T1 = 0;
    int32_t T2 = 0;
    int32_t M1 = 0;
    int32_t M2 = 0;
    friend bool operator==(const TVariant&, const TVariant&) = default;
};

// The readings of one entry, in text order.
using TVariants = std::vector<TVariant>;

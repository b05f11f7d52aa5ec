#pragma once

#include <cstdint>

// The separator line above apparatus and notes: its ends, its distance and
// its thickness.
struct TAppNotLinie {
    int32_t L = 0;
    int32_t R = 0;
    int32_t Abst = 0;
    int32_t Breite = 0;  // thickness

    void TransferChanges(const TAppNotLinie& ol, const TAppNotLinie& nl);
    // Thicker, or as thick and longer.
    bool IsBetterThan(const TAppNotLinie& al) const;
};

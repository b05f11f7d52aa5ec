#pragma once

#include "core/witnesses/TBlockMs.h"

#include <cstdint>
#include <vector>

class TDatei;

// The witnesses present at a main-text word, as the apparatus parts that
// record the available sources open ("[" before a block) and close ("]"
// after it) them, followed while the main text is walked forward. One list
// per apparatus part with the part position up to which its marks are
// applied; the union of the lists is kept until the next Update. Made for
// one walk: Update goes forwards only.
class TMssListUpdater {
public:
    // Without any part that records sources, every witness of every siglum
    // counts as present everywhere.
    explicit TMssListUpdater(TDatei& AD);
    TMssListUpdater(const TMssListUpdater&) = delete;
    TMssListUpdater& operator=(const TMssListUpdater&) = delete;

    // Advances to word W1 (negative: 0); words must not decrease between
    // calls. Witnesses opened at W1 count as present at W1, those closed at
    // W1 stay present until a later word.
    void Update(int32_t W1);
    const std::vector<TBlockMs>& Sum();
    int32_t nSum() { return int32_t(Sum().size()); }

private:
    struct TPartList {
        std::vector<TBlockMs> H;
        int32_t A = 0;  // part position up to which the marks are applied
    };

    std::vector<TPartList> ML;  // one per apparatus part, 1..nApp in order
    TDatei& D;
    std::vector<TBlockMs> FSum;
    int32_t FnSum = -1;         // -1: FSum is stale
    int32_t FLastWord = -1;
};

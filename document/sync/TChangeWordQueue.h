#pragma once

#include "core/witnesses/TChangeWord.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The word shifts a document has not yet applied to its notes and
// apparatus, sorted ascending by (W1, W21, W22). W1 and W21 count in the
// numbering the stored entries use; each record's own shift is
// W22 - W21. Overlapping and adjacent shifts are merged as they arrive, so
// the queue stays short while the user types.
class TChangeWordQueue {
public:
    // A shift given in current main-text numbering.
    void Add(TChangeWord W);
    // A stored word number in current numbering.
    int32_t CorrectWort(int32_t W) const;
    // True when a queued shift reaches the stored words W1..W2.
    bool DirtyWords(int32_t W1, int32_t W2) const;

    const std::vector<TChangeWord>& Records() const { return FRecords; }
    int32_t Count() const { return int32_t(FRecords.size()); }
    bool IsEmpty() const { return FRecords.empty(); }
    void Clear() { FRecords.clear(); }
    // Puts records back exactly as they were queued (no mapping, no merging).
    void Restore(std::vector<TChangeWord> records) { FRecords = std::move(records); }

private:
    TChangeWord ToStoredNumbering(TChangeWord W) const;
    size_t InsertSorted(const TChangeWord& W);
    void MergeAround(size_t i);

    std::vector<TChangeWord> FRecords;
};

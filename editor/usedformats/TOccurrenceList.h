#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One place of a used format: positions First..Last of the document part
// with index Part (0 main text, 1 header and footer, then the apparatus
// and the notes parts).
struct TOccurrence {
    int32_t Part = 0;
    int32_t First = 0;
    int32_t Last = 0;
    bool operator==(const TOccurrence&) const = default;
};

// The places of one used format, sorted by part and position, never
// overlapping and never touching: stretches one position apart are one.
// Text changes shift the stored stretches instead of reading them again.
class TOccurrenceList {
public:
    // Merges with every stretch of the part it overlaps or touches.
    void Add(int32_t part, int32_t first, int32_t last);
    // After positions N..M of the part were replaced and the text grew by
    // Diff: later stretches move, those starting in N..M go, one reaching
    // into N from before ends at N - 1.
    void Shift(int32_t part, int32_t N, int32_t Diff, int32_t M);
    bool Contains(int32_t part, int32_t pos) const;
    // The index of the place after / before the one the caret at pos ends;
    // both wrap around the list. -1 for an empty list.
    int32_t Next(int32_t part, int32_t pos) const;
    int32_t Previous(int32_t part, int32_t pos) const;

    bool IsEmpty() const { return FItems.empty(); }
    int32_t Count() const { return int32_t(FItems.size()); }
    const TOccurrence& operator[](int32_t i) const { return FItems[size_t(i)]; }
    const std::vector<TOccurrence>& Items() const { return FItems; }

private:
    // The first stretch the caret at pos has not yet passed.
    int32_t Reached(int32_t part, int32_t pos) const;

    std::vector<TOccurrence> FItems;
};

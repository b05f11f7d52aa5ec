#pragma once

#include "core/markup/TTextFlags.h"

#include <array>
#include <cstdint>
#include <vector>

class TFile;

// Remembered area stacks of one part's text, so that finding the areas open
// at a position walks a short way. Entry k belongs to positions
// k*BlockSize .. k*BlockSize+BlockSize-1 and holds one position with its
// stack; position 0 marks an empty entry. Every change of the text must be
// announced with BeforeInsert while the old bytes are still there.
class TFlagCache {
public:
    struct TEntry {
        int32_t Pos = 0;
        TTextFlags Flags;
    };

    static constexpr int32_t BlockSize = 5000;   // bytes per entry
    static constexpr int32_t RefreshFrom = 100;  // an entry this far from a query is replaced
    static constexpr int32_t SmallText = 1023;   // texts up to this length are not cached

    // Where a walk to A starts: position 1 with no level, or the nearest
    // entry (ties to the later one).
    TEntry StartFor(int32_t A) const;
    // Keeps the stack at A in its block's entry unless that entry is in use
    // near A.
    void Store(int32_t A, const TTextFlags& flags);
    // Empties every entry after A.
    void InvalidateFlagBuffer(int32_t A);
    // The bytes strictly between N and M of text are about to become the lPC
    // bytes of PC.
    void BeforeInsert(TFile& text, int32_t N, int32_t M, const char* PC, int32_t lPC);

    const std::vector<TEntry>& Entries() const;

private:
    // Entries go in groups that know the range of their positions: a change
    // passes over a group wholly before it and moves one wholly after it by
    // an offset of the group, so that each change of a long text costs a
    // step per group instead of one per entry (a refresh changes a text
    // once per entry). An entry's position is its Pos plus its group's
    // Moved; an empty entry keeps Pos 0.
    struct TGroup {
        int32_t Low = 0;   // lowest position in the group, 0: none
        int32_t High = 0;  // highest position in the group
        int32_t Moved = 0;
        int32_t HighAt = 0;  // the last entry holding High
    };
    static constexpr size_t GroupSize = 64;

    void Shift(int32_t N, int32_t M, int32_t delta);
    static void Shift(TEntry& entry, int32_t N, int32_t M, int32_t delta);
    int32_t PosAt(size_t k) const { return FEntries[k].Pos == 0 ? 0 : FEntries[k].Pos + FGroups[k / GroupSize].Moved; }
    size_t GroupEnd(size_t g) const;
    void Settle(size_t g) const;
    void Bound(size_t g);

    mutable std::vector<TEntry> FEntries;
    mutable std::vector<TGroup> FGroups;
    // The last places asked about, whatever their blocks: a caller going
    // back and forth between a few places in one block (an entry and its
    // reference) would otherwise walk between them at every question.
    static constexpr size_t RecentCount = 4;
    std::array<TEntry, RecentCount> FRecent{};
    size_t FNextRecent = 0;
};

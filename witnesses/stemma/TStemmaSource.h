#pragma once

#include "core/witnesses/TMs.h"

#include <cstdint>
#include <vector>

// A witness block of the variants part as the stemma reads it.
struct TStemmaBlock {
    int32_t B1 = 0;
    int32_t B2 = 0;
    int32_t Entry = 0;          // start of the entry that holds B1
    bool Reading = true;        // not enclosed in "[" or followed by "]"
    std::vector<TMs> Mss;
};

// What the stemma calculation reads: the witness blocks of the variants
// part, the witnesses present at each entry from the part of sources
// present, and whether Esc was pressed. Tests feed it from tables.
class TStemmaSource {
public:
    virtual ~TStemmaSource() = default;
    // The next block at or after A; false at the end of the part.
    virtual bool NextBlock(int32_t A, TStemmaBlock& Block) = 0;
    // Brings the list of present witnesses up to the entry starting at Entry.
    virtual void AdvancePresent(int32_t Entry, std::vector<TMs>& Present) = 0;
    // The last position of the variants part (for the gauge).
    virtual int32_t Length() = 0;
    // Whether Esc was pressed; InsideEntry while the unions of one entry are
    // built, where the answer is wanted about every 20 ms.
    virtual bool EscapePressed(bool InsideEntry) = 0;
    // Gauge in per cent.
    virtual void Progress(int32_t Percent) {}
};

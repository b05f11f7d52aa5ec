#pragma once

#include <cstdint>
#include <span>

// The plain dynamic programme over the moves of the footnote alignment
// search: from entry i and mark j, match them (|W1 - mark word|), leave the
// mark (Penalty, while j - i < band) or leave the entry (Penalty, while
// i - j < band); once either list is used up, every one left costs Penalty.
// The cheapest total from (0, 0), in 64 bits; the check beside the search.
uint64_t BandedAlignmentOptimum(std::span<const int32_t> entryWords, std::span<const int32_t> markWords,
                                uint64_t Penalty);

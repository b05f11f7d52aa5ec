#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// The order-preserving matching of footnote entries to footnote marks: each
// entry takes at most one mark and each mark at most one entry, a later
// entry never an earlier mark. A matched pair costs the distance of the two
// word numbers, an unmatched entry or mark costs Penalty. Costs are 64-bit
// and add with saturation, so that "none" (the largest value) stays above
// every real cost however long the text.
namespace FootnoteAlignment {

constexpr uint64_t None = UINT64_MAX;
constexpr int32_t Unmatched = -1;
constexpr int64_t ReportEvery = 128;  // complete alignments between two reports

uint64_t AddCost(uint64_t a, uint64_t b);
uint64_t MulCost(uint64_t r, int64_t n);

// Half-width of the diagonal band the search keeps to: (3 |d| + 6) div 2
// for d the difference of the two counts.
int32_t BandWidth(int32_t entries, int32_t marks);

// What the search tells its caller while it runs; true from either ends it.
struct TObserver {
    std::function<bool(int64_t evaluated)> Report;  // every ReportEvery complete alignments
    std::function<bool()> Settled;                  // the cheapest rest of one more pair is known
};

struct TResult {
    std::vector<int32_t> Match;  // per entry: its mark index, or Unmatched
    uint64_t Cost = None;
    int64_t Evaluated = 0;       // complete alignments counted
    bool Aborted = false;
};

// The cheapest alignment within the band: every pair of an entry i and a
// mark j with |i - j| <= BandWidth may be reached, as in a full table, so
// the answer is the optimum under that restriction. Match is empty and Cost
// None when the observer ended the search.
TResult Search(std::span<const int32_t> entryWords, std::span<const int32_t> markWords, uint64_t Penalty,
               const TObserver& observer = {});

// The cost of an alignment under the same rule; None when Match does not
// keep the order or uses a mark twice.
uint64_t CostOf(std::span<const int32_t> entryWords, std::span<const int32_t> markWords, uint64_t Penalty,
                std::span<const int32_t> Match);

}  // namespace FootnoteAlignment

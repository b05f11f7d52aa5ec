// The alignment search behind the footnote repair on parts of 50, 200 and
// 1000 entries whose marks are partly shifted, with 0, 1 and 5 marks that
// no entry belongs to, beside the banded dynamic programme that checks it.

#include "FootnoteAlignmentOracle.h"

#include "document/text/FootnoteAlignment.h"

#include <benchmark/benchmark.h>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace {

constexpr int32_t WordsPerEntry = 12;

struct TPart {
    std::vector<int32_t> Entries;
    std::vector<int32_t> Marks;
    uint64_t Penalty = 0;  // the text's word count
};

// Entries about every WordsPerEntry words; a fifth of the marks moved by up
// to three words, then the unmatched marks added at random words.
const TPart& PartFor(int32_t entries, int32_t unmatched)
{
    static std::map<std::pair<int32_t, int32_t>, TPart> parts;
    TPart& part = parts[{entries, unmatched}];
    if (!part.Entries.empty())
        return part;
    std::mt19937 rng(uint32_t(entries) * 100u + uint32_t(unmatched));
    const int32_t words = entries * WordsPerEntry;
    part.Penalty = uint64_t(words);
    std::set<int32_t> marks;
    for (int32_t k = 0; k < entries; ++k) {
        const int32_t w = k * WordsPerEntry + 1 + int32_t(rng() % 8);
        part.Entries.push_back(w);
        marks.insert(rng() % 5 == 0 ? w + int32_t(rng() % 7) - 3 : w);
    }
    while (int32_t(marks.size()) < entries + unmatched)
        marks.insert(int32_t(rng() % uint32_t(words)));
    part.Marks.assign(marks.begin(), marks.end());
    return part;
}

void Search(benchmark::State& state)
{
    const TPart& part = PartFor(int32_t(state.range(0)), int32_t(state.range(1)));
    int64_t evaluated = 0;
    uint64_t cost = 0;
    for (auto _ : state) {
        const FootnoteAlignment::TResult result = FootnoteAlignment::Search(part.Entries, part.Marks, part.Penalty);
        evaluated = result.Evaluated;
        cost = result.Cost;
        benchmark::DoNotOptimize(cost);
    }
    state.counters["alignments"] = double(evaluated);
    state.counters["cost"] = double(cost);
    state.counters["optimum"] = double(BandedAlignmentOptimum(part.Entries, part.Marks, part.Penalty));
}

void BandedDP(benchmark::State& state)
{
    const TPart& part = PartFor(int32_t(state.range(0)), int32_t(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(BandedAlignmentOptimum(part.Entries, part.Marks, part.Penalty));
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (int64_t entries : {50, 200, 1000})
        for (int64_t unmatched : {0, 1, 5})
            b->Args({entries, unmatched});
    b->ArgNames({"entries", "unmatched"})->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(Search)->Apply(Sizes);
BENCHMARK(BandedDP)->Apply(Sizes);

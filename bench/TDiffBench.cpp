// The sequence comparison beside GNU diff --minimal on the same integer
// sequences (one item per line), and the edit distance per matrix cell.

#include "core/compare/Levenshtein.h"
#include "core/compare/TDiff.h"
#include "platform/TAppContext.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <random>
#include <vector>

namespace {

// Compares TDiff with the diff program on generated integer sequences, and times equal input and
// the edit distance separately. PairFor builds each pair once and hands the same data to both
// sides; WriteLines puts it into files for the external process. ScriptLength brings TDiff's
// statistics to the unit in which diff's output lines are counted, so that the two results can be
// checked against each other.
struct TPair {
    std::vector<int32_t> a, b;
};

// Sequence 2 is sequence 1 with permille/1000 of its items changed by single
// replacements, insertions and deletions at random places.
const TPair& PairFor(int32_t size, int32_t permille)
{
    // Kept for the whole process, because the library may call a benchmark function several times
    // while it settles the iteration count. Later insertions into a std::map leave references to
    // its elements valid, so callers may hold the returned pair.
    static std::map<std::pair<int32_t, int32_t>, TPair> pairs;
    TPair& pair = pairs[{size, permille}];
    if (!pair.a.empty())
        return pair;
    // The seed depends on both arguments, so a pair comes out the same whichever benchmarks run
    // before it.
    std::mt19937 rng(uint32_t(size) * 1000u + uint32_t(permille));
    pair.a.resize(size_t(size));
    // Drawing from 2^30 values makes repeats within a sequence rare, so few items match by chance.
    for (int32_t& item : pair.a)
        item = int32_t(rng() % (1u << 30));
    pair.b = pair.a;
    // For 10,000 items at 1 permille this gives 10 edits. A replacement costs one deletion and one
    // addition, so the shortest script is at most 20 long; it can be less when edits meet at one
    // place.
    const int64_t edits = int64_t(size) * permille / 1000;
    for (int64_t e = 0; e < edits; ++e) {
        // The length changes with insertions and deletions, so the place is drawn from the current
        // size. A permille below 1000 means fewer edits than items, so the sequence cannot run
        // empty here.
        const size_t at = rng() % pair.b.size();
        switch (rng() % 3) {
        case 0: pair.b[at] = int32_t(rng() % (1u << 30)); break;
        case 1: pair.b.insert(pair.b.begin() + ptrdiff_t(at), int32_t(rng() % (1u << 30))); break;
        default: pair.b.erase(pair.b.begin() + ptrdiff_t(at)); break;
        }
    }
    return pair;
}

QString WriteLines(const QTemporaryDir& dir, const char* name, const std::vector<int32_t>& items)
{
    QByteArray text;
    for (int32_t item : items)
        text += QByteArray::number(item) + '\n';
    // The file is closed and flushed when it goes out of scope, so the contents are complete
    // before the caller starts diff.
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return file.fileName();
}

int64_t ScriptLength(const TDiff& diff)
{
    const TDiffStats s = diff.DiffStats();
    // A modified item counts twice because diff prints it as one removed and one added line: 2
    // adds, 1 delete and 3 modifies give 9.
    return int64_t(s.adds) + s.deletes + 2 * int64_t(s.modifies);
}

void BM_TDiffIntegers(benchmark::State& state)
{
    TAppContext context;
    const TPair& pair = PairFor(int32_t(state.range(0)), int32_t(state.range(1)));
    TDiff diff;
    for (auto _ : state) {
        diff.Execute(pair.a.data(), pair.b.data(), int32_t(pair.a.size()), int32_t(pair.b.size()));
        benchmark::DoNotOptimize(diff.Count());
    }
    state.counters["script"] = double(ScriptLength(diff));
}

// Wall time of the diff process on the same sequences; the script lengths
// must agree, else the figures compare different work.
void BM_GnuDiffMinimal(benchmark::State& state)
{
    const TPair& pair = PairFor(int32_t(state.range(0)), int32_t(state.range(1)));
    QTemporaryDir dir;
    const QString a = WriteLines(dir, "a", pair.a), b = WriteLines(dir, "b", pair.b);
    int64_t changedLines = 0;
    for (auto _ : state) {
        QProcess gnuDiff;
        const auto start = std::chrono::steady_clock::now();
        gnuDiff.start("diff", {"--minimal", a, b});
        // -1 lifts QProcess's default limit of 30 seconds, which a large minimal comparison could
        // exceed.
        gnuDiff.waitForFinished(-1);
        const QByteArray out = gnuDiff.readAllStandardOutput();
        // Taken after the output is read but before it is parsed, so the time covers starting the
        // process, comparing and passing on the result.
        const auto stop = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        changedLines = 0;
        // In diff's default format removed lines begin with '<' and added ones with '>'. Headers
        // such as "3c3" and the "---" separator begin with neither and add 0.
        for (const QByteArray& line : out.split('\n'))
            changedLines += line.startsWith('<') || line.startsWith('>');
    }
    TDiff diff;
    diff.Execute(pair.a.data(), pair.b.data(), int32_t(pair.a.size()), int32_t(pair.b.size()));
    // Also catches a diff that did not start: its output is empty, and 0 differs from the length
    // of any script that is not empty.
    if (changedLines != ScriptLength(diff))
        state.SkipWithError("edit scripts differ in length");
    state.counters["script"] = double(changedLines);
}

void DiffSizes(benchmark::internal::Benchmark* b)
{
    // Nine combinations, passed as size first and permille second, the order in which the
    // benchmarks read range(0) and range(1).
    for (int64_t size : {10000, 100000, 1000000})
        for (int64_t permille : {1, 10, 100})
            b->Args({size, permille});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_TDiffIntegers)->Apply(DiffSizes);
BENCHMARK(BM_GnuDiffMinimal)->Apply(DiffSizes)->UseManualTime();

// Equal sequences cost one pass over the tail and the match records.
void BM_TDiffEqual(benchmark::State& state)
{
    TAppContext context;
    // At 0 permille no edits are made. Only the first sequence is taken, and passing it as both
    // sides makes them equal by construction.
    const std::vector<int32_t> items = PairFor(int32_t(state.range(0)), 0).a;
    TDiff diff;
    for (auto _ : state) {
        diff.Execute(items.data(), items.data(), int32_t(items.size()), int32_t(items.size()));
        benchmark::DoNotOptimize(diff.Count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TDiffEqual)->Arg(1000000)->Unit(benchmark::kMillisecond);

QString RandomText(std::mt19937& rng, int64_t length)
{
    QString text;
    // With only eight letters, about one cell in eight is a match, so both outcomes of the
    // comparison occur often.
    for (int64_t i = 0; i < length; ++i)
        text += QChar(u'a' + char16_t(rng() % 8));
    return text;
}

// The "per_cell" counter is the time per matrix cell.
void BM_LevenshteinDistance(benchmark::State& state)
{
    std::mt19937 rng(uint32_t(state.range(0)));
    // Both texts come from one generator in turn, so they differ, yet each length gets the same
    // pair in every run.
    const QString a = RandomText(rng, state.range(0)), b = RandomText(rng, state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(LevenshteinDistance(a, b));
    // At length 1000 an iteration covers 1,000,000 cells; 100 iterations in 0.2 s would be
    // reported as 2 ns.
    state.counters["per_cell"] = benchmark::Counter(
        double(state.range(0) * state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LevenshteinDistance)->Arg(8)->Arg(32)->Arg(256)->Arg(1000);

}  // namespace

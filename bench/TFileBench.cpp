// Throughput of the byte store under edits, reads and searches, beside a
// plain std::string and memmem doing the same work.
#include "document/text/store/TFile.h"
#include "platform/TAppContext.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <cstring>
#include <random>
#include <string>
#include <sys/resource.h>

namespace {

// Counts the bytes written, to report what a flush costs on disk.
class TCountingFileOps : public TFileOps {
public:
    // Only a positive result is added, so a short write counts what was really written, and the -1
    // of a failed call is not cast to a huge unsigned number.
    ssize_t PWrite(int fd, const void* buffer, size_t count, off_t offset) override
    {
        const ssize_t written = TFileOps::PWrite(fd, buffer, count, offset);
        if (written > 0)
            FWritten += uint64_t(written);
        return written;
    }
    // A running total that is never reset; a benchmark takes its value before and after and uses
    // the difference.
    uint64_t FWritten = 0;
};

// Both statics are set up once, on the first call, and every later benchmark shares them. The raw
// pointer is taken before the move because `owned` is empty afterwards; the context then owns the
// object.
TCountingFileOps& Context()
{
    static TAppContext context;
    static TCountingFileOps* files = [] {
        auto owned = std::make_unique<TCountingFileOps>();
        TCountingFileOps* raw = owned.get();
        context.SetFiles(std::move(owned));
        return raw;
    }();
    return *files;
}

// The values travel as integer benchmark arguments and are cast back from state.range(0).
enum TKind { Physical, Virtual, PlainString };

std::string Text(int32_t length)
{
    std::string text(size_t(length), ' ');
    // The fixed seed gives the same text on every run. The modulus 19 is the number of characters
    // in the literal, leaving out its closing NUL.
    std::mt19937 rng(1);
    for (char& c : text)
        c = "etaoin shrdlu{}\\^\r\n"[rng() % 19];
    return text;
}

// Any kind but Virtual yields a physical store, so PlainString has to be handled before this call.
// Callers keep `text` alive until they have deleted the store.
std::unique_ptr<TFile> Store(TKind kind, const std::string& text)
{
    if (kind == Virtual)
        return TFile::CreateVirtual(text.data(), int32_t(text.size()));
    auto store = TFile::CreatePhysical();
    store->Append(text.data(), int32_t(text.size()));
    return store;
}

void ReportPeakMemory(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB. It is the peak of the whole process and never falls, so a
    // small benchmark run after a large one reports at least the larger one's peak.
    state.counters["peak_RSS_MiB"] = double(usage.ru_maxrss) / 1024.0;
}

// One random single-byte insert or delete per iteration, alternating so the
// length stays put.
void RandomEdits(benchmark::State& state)
{
    TCountingFileOps& files = Context();
    const auto kind = TKind(state.range(0));
    const auto length = int32_t(state.range(1));
    std::string text = Text(length);
    std::unique_ptr<TFile> store = kind == PlainString ? nullptr : Store(kind, text);
    std::mt19937 rng(2);
    // Taken after the store is filled, so that loading the text does not count as flushing.
    const uint64_t writtenBefore = files.FWritten;
    int64_t flushes = 0;
    bool insert = true;
    for (auto _ : state) {
        const int32_t size = store ? store->PosLast() : int32_t(text.size());
        // N runs from 0 to size - 3, which keeps N + 2 inside the text: with 65536 bytes, N is at
        // most 65533 and the last byte erased is 65534. The size must be above 2.
        const int32_t N = int32_t(rng() % uint32_t(size - 2));
        if (!store) {
            if (insert)
                text.insert(size_t(N) + 1, 1, 'x');
            else
                text.erase(size_t(N) + 1, 1);
        } else {
            const int32_t pending = store->PieceCount();
            // The bytes strictly between the two positions are replaced: N and N + 1 enclose none,
            // so "x" goes in; N and N + 2 enclose byte N + 1, which goes out. This mirrors the
            // string branch.
            store->Insert(N, insert ? N + 1 : N + 2, insert ? "x" : "");
            // A flush shows as a piece count that falls from above zero to zero across one edit.
            flushes += pending > 0 && store->PieceCount() == 0;
        }
        insert = !insert;
    }
    state.SetItemsProcessed(state.iterations());
    if (store && flushes > 0)
        state.counters["MiB_written_per_flush"] = double(files.FWritten - writtenBefore) / double(flushes) / 1048576.0;
    // Zero means that no flush was seen. Otherwise 1000 edits with 4 flushes give 250.
    state.counters["edits_per_flush"] = flushes > 0 ? double(state.iterations()) / double(flushes) : 0.0;
    ReportPeakMemory(state);
    if (store)
        store->Delete();
}

// The order of the arguments must match state.range(0) and state.range(1) in RandomEdits; three
// kinds by three lengths make nine runs.
void EditArguments(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"kind", "bytes"});
    for (int64_t kind : {Physical, Virtual, PlainString})
        for (int64_t length : {64 << 10, 1 << 20, 16 << 20})
            bench->Args({kind, length});
}

void SequentialGetChar(benchmark::State& state)
{
    // Called only for its effect: the application context is in place before a store is created.
    Context();
    const std::string text = Text(1 << 20);
    auto store = Store(TKind(state.range(0)), text);
    store->Insert(100, 101, "a");  // one pending piece
    for (auto _ : state) {
        uint32_t sum = 0;
        for (int32_t i = 0; i < store->PosLast(); ++i)
            sum += store->GetChar(i);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * store->PosLast());
    ReportPeakMemory(state);
    store->Delete();
}

void SequentialGetString1K(benchmark::State& state)
{
    Context();
    const std::string text = Text(1 << 20);
    auto store = Store(TKind(state.range(0)), text);
    store->Insert(100, 101, "a");
    // Each call covers 1024 bytes, both ends included, which leaves two bytes to spare.
    char buffer[1026];
    for (auto _ : state) {
        for (int32_t i = 0; i < store->PosLast(); i += 1024)
            benchmark::DoNotOptimize(store->GetString(i, i + 1023, buffer));
    }
    state.SetBytesProcessed(state.iterations() * store->PosLast());
    ReportPeakMemory(state);
    store->Delete();
}

// A pattern that occurs only at the very end, so the whole text is read.
constexpr char Needle[] = "needle in the haystack";

std::string SearchText()
{
    std::string text = Text(16 << 20);
    // sizeof counts the NUL, so the 22 characters start 23 bytes before the end and one random
    // byte follows them. The length stays the same.
    text.replace(text.size() - sizeof Needle, sizeof Needle - 1, Needle);
    return text;
}

void Search(benchmark::State& state)
{
    Context();
    const std::string text = SearchText();
    auto store = Store(TKind(state.range(0)), text);
    for (auto _ : state)
        benchmark::DoNotOptimize(store->Search(0, Needle));
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
    ReportPeakMemory(state);
    store->Delete();
}

void Memmem(benchmark::State& state)
{
    const std::string text = SearchText();
    // The length leaves out the NUL, which does not occur in the text and would prevent a match.
    for (auto _ : state)
        benchmark::DoNotOptimize(memmem(text.data(), text.size(), Needle, sizeof Needle - 1));
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
    ReportPeakMemory(state);
}

}  // namespace

BENCHMARK(RandomEdits)->Apply(EditArguments)->Unit(benchmark::kMicrosecond);
// PlainString is left out here, since Store would turn it into a second physical run.
BENCHMARK(SequentialGetChar)->ArgName("kind")->Arg(Physical)->Arg(Virtual)->Unit(benchmark::kMillisecond);
BENCHMARK(SequentialGetString1K)->ArgName("kind")->Arg(Physical)->Arg(Virtual)->Unit(benchmark::kMillisecond);
BENCHMARK(Search)->ArgName("kind")->Arg(Physical)->Arg(Virtual)->Unit(benchmark::kMillisecond);
BENCHMARK(Memmem)->Unit(benchmark::kMillisecond);

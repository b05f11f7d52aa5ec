// Reading the page layout's concatenated text (a 2 MB main text with two
// notes sections linked in), byte by byte and in 4 KB pieces, beside the
// same bytes read straight from the main text's own store and memcpy of one
// flat buffer (the floor). Locate calls per byte read show how often a read
// has to look its link up.
#include "BenchContext.h"
#include "document/text/maintext/TTxtFile.h"
#include "print/TCatFile.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int32_t MainLength = 2 * 1024 * 1024;
constexpr int32_t NotesLength = 64 * 1024;
constexpr int32_t Piece = 4096;

// Draws evenly from twelve letters and a space. A seed gives the same text in each run, and the
// different seeds keep the main text and the two notes sections distinct.
QByteArray Words(int32_t length, uint32_t seed)
{
    QByteArray text(length, ' ');
    std::mt19937 rng(seed);
    for (char& c : text)
        c = "etaoin shrdlu"[rng() % 13];
    return text;
}

// Cat links to the stores in Main and Notes by plain pointers, so it is declared after them and
// destroyed before them. Context comes first and outlives them all.
struct TLayoutText {
    TLayoutText()
    {
        Main = TTxtFile::CreatePhysical(nullptr);
        Main->Append("\x01" + Words(MainLength, 1) + "\r\n\x01\x01\x01");
        for (uint32_t k = 0; k < 2; ++k) {
            Notes.push_back(TDCFile::CreatePhysical(nullptr));
            Notes.back()->Append("\x01" + Words(NotesLength, 2 + k) + "\r\n\x01\x01\x01");
        }
        Cat = TCatFile::Create(nullptr);
        Cat->Clear();
        Cat->InsertLink(-1, 0, Main.get(), 0, Main->PosLast() - 1, false);
        for (int32_t k = 2; k >= 1; --k) {  // the later section first, so the earlier place stays put
            // Integer division gives the places 699,050 and 1,398,100. The linked range, 1 to
            // NotesLength, holds the words alone, without the leading \x01 and the closing bytes.
            const int32_t at = MainLength / 3 * k;
            Cat->InsertLink(at - 1, at, Notes[size_t(k) - 1].get(), 1, NotesLength, false);
        }
        Flat = Cat->GetAnsiString(0, Cat->PosLast() - 1);
    }
    TBenchContext Context;
    std::unique_ptr<TTxtFile> Main;
    std::vector<std::unique_ptr<TDCFile>> Notes;
    std::unique_ptr<TCatFile> Cat;
    QByteArray Flat;
};

TLayoutText& Text()
{
    // Built on first use and then shared. The benchmarks reach it before their timed loops, so the
    // building is not measured.
    static TLayoutText text;
    return text;
}

void ByteByByte(benchmark::State& state, TFile& store)
{
    const int32_t last = store.PosLast();
    for (auto _ : state) {
        // The sum gives the reads a result that is used; otherwise the compiler could drop reads
        // it can see through.
        uint32_t sum = 0;
        for (int32_t p = 0; p < last; ++p)
            sum += store.GetChar(p);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * last);
}

void InPieces(benchmark::State& state, TFile& store)
{
    const int32_t last = store.PosLast();
    std::vector<char> buffer(Piece + 1);
    for (auto _ : state) {
        for (int32_t p = 0; p < last; p += Piece)
            benchmark::DoNotOptimize(store.GetString(p, p + Piece - 1, buffer.data()));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * last);
}

// LocateCalls runs on across benchmarks, so only the difference from the count taken before the
// loop belongs to this one. Call this after the loop, when iterations() is final; a value of 1
// means one lookup for each byte.
void LocatePerByte(benchmark::State& state, uint64_t before)
{
    const double bytes = double(state.iterations()) * Text().Cat->PosLast();
    state.counters["locate/byte"] = double(Text().Cat->LocateCalls() - before) / bytes;
}

void BM_LayoutTextGetChar(benchmark::State& state)
{
    const uint64_t before = Text().Cat->LocateCalls();
    ByteByByte(state, *Text().Cat);
    LocatePerByte(state, before);
}

void BM_LayoutTextGetString4K(benchmark::State& state)
{
    const uint64_t before = Text().Cat->LocateCalls();
    InPieces(state, *Text().Cat);
    LocatePerByte(state, before);
}

void BM_MainTextGetChar(benchmark::State& state)
{
    // The main text lacks the two 64 KB notes sections, so compare it with the layout text by
    // bytes per second, not by time.
    ByteByByte(state, *Text().Main);
}

void BM_MainTextGetString4K(benchmark::State& state)
{
    InPieces(state, *Text().Main);
}

void BM_FlatMemcpy4K(benchmark::State& state)
{
    const QByteArray& flat = Text().Flat;
    std::vector<char> buffer(Piece);
    for (auto _ : state) {
        for (qsizetype p = 0; p < flat.size(); p += Piece) {
            // The last piece may be shorter than 4 KB; the minimum keeps the copy inside flat.
            memcpy(buffer.data(), flat.constData() + p, size_t(std::min<qsizetype>(Piece, flat.size() - p)));
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * flat.size());
}

}  // namespace

BENCHMARK(BM_LayoutTextGetChar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainTextGetChar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutTextGetString4K)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainTextGetString4K)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlatMemcpy4K)->Unit(benchmark::kMillisecond);

// The page history: storing a page's layout state at its end and restoring
// a page from it, per page, for a page of plain prose and for a page of a
// dense edition (three apparatus and notes parts with their maps), and
// finding the valid pages after an edit on page 150 of 300. Beside them the
// floor: writing and reading the same number of bytes with plain write()
// and pread() on a temporary file.
#include "BenchContext.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TDateiBasic.h"
#include "document/text/store/TUndo.h"
#include "print/pagestate/PageHistory.h"
#include "print/pagestate/TDocumentLayoutState.h"
#include "print/pagestate/TPageHistory.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace {

constexpr int32_t Pages = 300;
constexpr int32_t PageBytes = 3000;  // main text per page

class TBenchDatei : public TDateiBasic {
public:
    bool HasUndos() const override { return false; }
    void AddUndo(std::unique_ptr<TUndo>, int32_t) override {}
    void SetUndo(int32_t, bool) override {}
    TDateiFormatBasic* DateiFormat() override { return nullptr; }
    TDCFile* TxtFile() override { return Main.get(); }
    void UpdateWordChanges() override {}
    double DateiID() const override { return 0.5; }

    std::unique_ptr<TTxtFile> Main;
};

void FillBlock(TSpBlockInfo& block, int32_t lines, int32_t from)
{
    block.ResizeSpB(lines);
    for (int32_t i = 1; i <= lines; ++i) {
        TSpZeile& z = block.Zeile(i);
        z.nSpalten = 1;
        z.Breite = 150000;
        z.A = from + 75 * i;
        z.Y = 45000 * i;
        z.nPZ = z.nPZOrig = z.nKZ = z.nKZOrig = i;
    }
}

// A document layout of Pages pages, its history written.
struct TLayout {
    explicit TLayout(int32_t parts)
    {
        D.Main = TTxtFile::CreatePhysical(nullptr);
        D.Main->Append("\x01" + QByteArray(Pages * PageBytes, 'e') + "\r\n\x01\x01\x01");
        S = std::make_unique<TDocumentLayoutState>(&D, D.Main.get());
        for (int32_t k = 0; k < parts; ++k) {
            auto& list = k % 2 == 0 ? S->TlApp : S->TlNot;
            list.push_back(std::make_unique<TTeil>(nullptr));
            TTeil& part = *list.back();
            part.Fl->Insert(0, 1, QByteArray(4000, 'a').constData());
            FillBlock(part.SpB(), 30, 0);
            for (int32_t e = 0; e < 30; ++e)
                part.Fl->ApparatusMap.push_back({1 + 120 * e, 120 * (e + 1), 5000 * e});
        }
        History = std::make_unique<TPageHistory>();
    }
    void SetPage(int32_t p)
    {
        S->L0.StB.ActPos = p * PageBytes;
        FillBlock(S->TxtSpBlock[0], 40, (p - 1) * PageBytes);
        for (const auto* list : {&S->TlApp, &S->TlNot})
            for (const auto& part : *list)
                part->ZPos = 4000 * p;
    }
    void WriteAll()
    {
        for (int32_t p = 1; p <= Pages; ++p) {
            SetPage(p);
            WriteHistory(*History, *S, p);
        }
    }
    TBenchContext Context;
    TBenchDatei D;
    std::unique_ptr<TDocumentLayoutState> S;
    std::unique_ptr<TPageHistory> History;
};

void WriteHistoryPerPage(benchmark::State& state)
{
    TLayout layout(int32_t(state.range(0)));
    int32_t page = 0;
    for (auto _ : state) {
        if (++page > Pages) {
            state.PauseTiming();
            layout.History->Cut(0);
            page = 1;
            state.ResumeTiming();
        }
        layout.SetPage(page);
        WriteHistory(*layout.History, *layout.S, page);
    }
    state.counters["bytes/record"] = double(layout.History->FileEnd()) / std::max(layout.History->Count(), 1);
}
BENCHMARK(WriteHistoryPerPage)->Arg(0)->Arg(3)->ArgNames({"parts"})->Unit(benchmark::kMicrosecond);

void GetPageFromHistoryPerPage(benchmark::State& state)
{
    TLayout layout(int32_t(state.range(0)));
    layout.WriteAll();
    std::mt19937 rng(1);
    for (auto _ : state) {
        layout.S->nSeite = -1;
        benchmark::DoNotOptimize(GetPageFromHistory(layout.History.get(), 1 + int32_t(rng() % Pages), *layout.S));
    }
    state.counters["bytes/record"] = double(layout.History->FileEnd()) / Pages;
}
BENCHMARK(GetPageFromHistoryPerPage)->Arg(0)->Arg(3)->ArgNames({"parts"})->Unit(benchmark::kMicrosecond);

void ValidHistoryPagesAfterEditOnPage150(benchmark::State& state)
{
    TLayout layout(3);
    layout.WriteAll();
    layout.D.Main->PrintInvalid = 149 * PageBytes + 10;
    for (auto _ : state)
        benchmark::DoNotOptimize(ValidHistoryPages(layout.History.get(), *layout.S));
    state.counters["valid"] = ValidHistoryPages(layout.History.get(), *layout.S);
}
BENCHMARK(ValidHistoryPagesAfterEditOnPage150)->Unit(benchmark::kMicrosecond);

// The floor: the same bytes per record moved by write() and pread().
void PlainFileFloor(benchmark::State& state)
{
    TBenchContext context;
    const QByteArray path = (context.Temp.path() + "/floor.bin").toUtf8();
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    const QByteArray record(int(state.range(0)), 'r');
    QByteArray back(record.size(), '\0');
    const bool reading = state.range(1) != 0;
    off_t end = 0;
    for (int32_t p = 0; reading && p < Pages; ++p)
        end += ::pwrite(fd, record.constData(), size_t(record.size()), end);
    std::mt19937 rng(1);
    for (auto _ : state) {
        if (reading) {
            const off_t at = off_t(rng() % Pages) * record.size();
            benchmark::DoNotOptimize(::pread(fd, back.data(), size_t(back.size()), at));
        } else {
            if (end > off_t(Pages) * record.size()) {
                state.PauseTiming();
                end = 0;
                state.ResumeTiming();
            }
            end += ::pwrite(fd, record.constData(), size_t(record.size()), end);
        }
    }
    ::close(fd);
}
BENCHMARK(PlainFileFloor)
    ->Args({2700, 0})  // about a plain page's record
    ->Args({2700, 1})
    ->Args({9600, 0})  // about a dense page's record
    ->Args({9600, 1})
    ->ArgNames({"bytes", "read"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

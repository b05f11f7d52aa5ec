// The reference refresh: recomputing entry reference texts (per entry, on
// parts of 1k, 10k and 100k entries), a full document refresh of 1 MB and
// 10 MB documents, the positions one 100 ms background slice gets through,
// and the footnote marks renumbered within the 1.5 s limit. Lines come from
// the fake line breaker of the tests (fixed width, no fonts), and once from
// the classic engine. The budget: a background slice returns within about
// 100 ms.
#include "app/TPrintLineLayout.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/TAppContext.h"
#include "text/TFakeLineLayout.h"
#include "BenchContext.h"
#include "QrxContainer.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <chrono>

namespace {

struct TRefreshContext : TBenchContext {
    explicit TRefreshContext(bool classic)
    {
        if (classic)
            TLineLayout::Install(std::make_unique<TPrintLineLayout>());
        else
            InstallFakeLineLayout(60);
    }
};

const char* const Vocabulary[] = {"arma", "virumque", "cano", "Troiae", "qui", "primus", "ab", "oris"};

// A main text of words (with a footnote mark every 50 words) and an
// apparatus with one entry on every second word; about 1 MB per 100k words.
QByteArray Container(int32_t entries, int32_t marksEvery = 50)
{
    QByteArray text;
    int32_t mark = 0;
    for (int32_t w = 0; w < entries * 2; ++w) {
        text += Vocabulary[(w * 7 + w / 3) % 8];
        if (marksEvery > 0 && w % marksEvery == marksEvery - 1) {
            const QByteArray number = QByteArray::number(++mark);
            text += "{ N1|I" + number + "|Z1\\{F\\" + number + "\\F}\\ }";
        }
        text += w % 12 == 11 ? "\r\n" : " ";
    }
    text += "end{S\\\\S}\r\n";
    QByteArray apparatus;
    for (int32_t k = 0; k < entries; ++k)
        apparatus += "{W\xC2\x81" + QByteArray::number(2 * k) + "\\#\\W} variant\r\n";
    return QrxContainer({{"Format", "\\Version=100400\\nNotes=1\\nApparatus=1"}, {"Text", text}, {"Apparatus1", apparatus}});
}

TDatei* OpenDocument(TRefreshContext& b, const QByteArray& bytes)
{
    const QString path = b.Temp.path() + "/bench.qrx";
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    return TDatei::Open(path, nullptr, false);
}

// args: entries, classic engine (1) or fake breaker (0).
void UpdateReferencePerEntry(benchmark::State& state)
{
    const int32_t entries = int32_t(state.range(0));
    TRefreshContext b(state.range(1) != 0);
    TDatei* D = OpenDocument(b, Container(entries));
    TAppFile& app = *D->Format->AppFile(1);
    int32_t done = 0;
    for (auto _ : state) {
        // A sample spread over the part: the cost per entry does not depend on
        // how many are refreshed, but on the part's size.
        const int32_t sample = std::min(entries, 1000);
        int32_t A = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int32_t k = 0; k < sample; ++k) {
            A = app.Search(A + 1, "{W");
            if (A < 0)
                break;
            app.UpdateReference(A);
            ++done;
            for (int32_t skip = 1; skip < entries / sample; ++skip)
                A = app.Search(A + 1, "{W");
            if (A < 0)
                break;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["us_per_entry"] = seconds * 1e6 / std::max(sample, 1);
    }
    benchmark::DoNotOptimize(done);
}

// args: entries (100k: about 1 MB of main text), classic engine.
void FullUpdReferences(benchmark::State& state)
{
    TRefreshContext b(state.range(1) != 0);
    TDatei* D = OpenDocument(b, Container(int32_t(state.range(0))));
    state.counters["text_bytes"] = D->Format->TxtFile->PosLast();
    for (auto _ : state) {
        D->TextChanged = 1;
        benchmark::DoNotOptimize(D->UpdReferences(nullptr, 0));
    }
}

// Positions of the main text one slice of the real clock gets through.
void BackgroundSlice(benchmark::State& state)
{
    TRefreshContext b(state.range(1) != 0);
    TDatei* D = OpenDocument(b, Container(int32_t(state.range(0))));
    D->TextChanged = 1;
    D->InitUpdateTimer();
    double positions = 0;
    double slices = 0;
    double longest = 0;
    for (auto _ : state) {
        const int32_t part = D->BgUpdRef.DCFile;
        const int32_t from = D->BgUpdRef.A;
        const auto start = std::chrono::steady_clock::now();
        D->UpdateTimer(nullptr);
        longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (D->BgUpdRef.DCFile == part)
            positions += D->BgUpdRef.A - from;
        ++slices;
    }
    state.counters["positions_per_slice"] = positions / std::max(slices, 1.0);
    state.counters["longest_slice_ms"] = longest * 1000;
}

// Marks renumbered before the 1.5 s limit (or all of them).
void RefreshFootnotes(benchmark::State& state)
{
    TRefreshContext b(state.range(1) != 0);
    TDatei* D = OpenDocument(b, Container(int32_t(state.range(0)), 2));
    TTxtFile& text = *D->Format->TxtFile;
    for (auto _ : state) {
        state.PauseTiming();
        text.Insert(1, 2, "{ N1\\{F\\0\\F}\\ }");
        state.ResumeTiming();
        int32_t stoppedAt = -1;
        const bool finished = text.RefreshFootnotes(2, *D->Format->NotFile(1), &stoppedAt);
        const int32_t end = finished ? text.PosLast() : stoppedAt;
        int32_t marks = 0;
        for (int32_t p = text.Search(0, "{ "); p >= 0 && p < end; p = text.Search(p + 2, "{ "))
            ++marks;
        state.counters["marks_renumbered"] = marks;
        state.counters["finished"] = finished;
    }
}

}  // namespace

BENCHMARK(UpdateReferencePerEntry)->Args({1000, 0})->Args({10000, 0})->Args({100000, 0})->Args({10000, 1})
    ->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(FullUpdReferences)->Args({100000, 0})->Args({1000000, 0})->Args({100000, 1})->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BackgroundSlice)->Args({100000, 0})->Args({100000, 1})->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(RefreshFootnotes)->Args({20000, 0})->Args({20000, 1})->Iterations(1)->Unit(benchmark::kMillisecond);

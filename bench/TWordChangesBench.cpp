// The queue of word changes: the cost of queueing one change at several
// queue lengths, and of applying a full queue to large entry parts, beside
// a plain copy of the same part bytes as the floor.
#include "core/files/TQRXIniFile.h"
#include "document/sync/TChangeWordQueue.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TNotFile.h"
#include "platform/TAppContext.h"
#include "BenchContext.h"
#include "QrxContainer.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstring>

namespace {

// Records far apart, so that none merges with another.
TChangeWordQueue SpreadQueue(int32_t length)
{
    TChangeWordQueue q;
    for (int32_t k = 0; k < length; ++k)
        q.Add({100 * k, 100 * k, 100 * k + 1});
    return q;
}

// args: queue length, merging (1) or not (0).
void ChangeWords(benchmark::State& state)
{
    const int32_t length = int32_t(state.range(0));
    const bool merging = state.range(1) != 0;
    const TChangeWordQueue base = SpreadQueue(length - 1);
    const int32_t lastW = 100 * (length - 1);
    for (auto _ : state) {
        TChangeWordQueue q = base;
        // Merging: an insertion touching the first record; else one beyond the last.
        const TChangeWord change = merging ? TChangeWord{1, 1, 2} : TChangeWord{lastW + 50, lastW + 50, lastW + 51};
        const auto start = std::chrono::high_resolution_clock::now();
        q.Add(change);
        const auto end = std::chrono::high_resolution_clock::now();
        benchmark::DoNotOptimize(q.Count());
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

QByteArray Container(int32_t tags)
{
    QByteArray text;
    for (int32_t w = 0; w < tags * 2; ++w)
        text += "word ";
    text += "end{S\\\\S}\r\n";
    QByteArray notes;
    for (int32_t k = 0; k < tags; ++k)
        notes += "{W\xC2\x80" + QByteArray::number(2 * k) + "\\lemma\\W} a note on it\r\n";
    return QrxContainer({{"Format", "\\Version=100400\\nNotes=1\\nApparatus=1"}, {"Text", text}, {"Notes1", notes}});
}

struct TRewritten {
    int64_t Bytes = 0;
    void OnChange(TDCFile&, int32_t, int32_t lPC, int32_t) { Bytes += lPC; }
};

// args: tags in the notes part. 254 changes, one every few entries, so
// that every tag after the first change moves.
void UpdateWordChanges(benchmark::State& state)
{
    TBenchContext bench;
    const QString path = bench.Temp.path() + QStringLiteral("/bench.qrx");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(Container(int32_t(state.range(0))));
    file.close();
    TDatei* D = TDatei::Open(path, nullptr, false);
    TRewritten rewritten;
    D->RegisterDCFileChange(true, true, TDCFileNotifyProc::Of<&TRewritten::OnChange>(rewritten));
    const int32_t step = std::max<int32_t>(int32_t(state.range(0)) / 254, 1) * 2;
    int64_t rounds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int32_t k = 0; k < 254; ++k)
            D->ChangeWords({step * k + 1, step * k + 1, step * k + 2});
        state.ResumeTiming();
        D->UpdateWordChanges();
        ++rounds;
    }
    state.counters["bytes_rewritten"] = double(rewritten.Bytes) / double(std::max<int64_t>(rounds, 1));
    state.counters["part_bytes"] = double(D->Format->NotFile(1)->PosLast());
    D->CloseWithoutSaving();
}

// The floor: copying the bytes of such a part once.
void CopyPartBytes(benchmark::State& state)
{
    const QByteArray notes = Container(int32_t(state.range(0)));
    for (auto _ : state) {
        QByteArray copy(notes.size(), Qt::Uninitialized);
        std::memcpy(copy.data(), notes.constData(), size_t(notes.size()));
        benchmark::DoNotOptimize(copy.data());
    }
}

}  // namespace

BENCHMARK(ChangeWords)
    ->ArgNames({"length", "merging"})
    ->ArgsProduct({{1, 64, 254}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kNanosecond);
BENCHMARK(UpdateWordChanges)->ArgName("tags")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(CopyPartBytes)->ArgName("tags")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The used-formats lists: the first fill of both pages for the dense
// edition of 3,000 paragraphs (main text, two apparatus parts and a notes
// part, all walked), and the update after one character is typed into a 1 MB main
// text (the stored places shifted, the changed stretch read again). Peer
// in the same run: `wc -l` over the same part texts written to files, a
// plain scan of the same bytes.
#include "BenchContext.h"
#include "BookEdition.h"
#include "MakeupEdition.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TDCFile.h"
#include "editor/usedformats/TUsedFormats.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <chrono>
#include <memory>

namespace {

using TClock = std::chrono::steady_clock;

double Ms(TClock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

TDatei* DenseEdition(int32_t Size)
{
    return TMakeupEdition::Dense(Size).Open();
}

void BM_UsedFormatsFirstFill(benchmark::State& state)
{
    TBenchContext context;
    TDatei* D = DenseEdition(int32_t(state.range(0)));
    TUsedFormats model(*D);
    int64_t bytes = 0;
    for (int32_t i = 0; i < D->GetDCFileCount(); ++i)
        if (TDCFile* F = D->GetDCFile(i))
            bytes += F->PosLast();
    TClock::duration total{};
    for (auto _ : state) {
        model.List(0).Empty();
        model.List(1).Empty();
        const auto t0 = TClock::now();
        model.SetActivePage(0);
        model.SetActivePage(1);
        total = TClock::now() - t0;
        benchmark::DoNotOptimize(model.List(1).Count());
    }
    state.counters["ms"] = Ms(total);
    state.counters["MB"] = double(bytes) / (1 << 20);
    state.counters["paragraph formats"] = model.List(0).Count();
    state.counters["font formats"] = model.List(1).Count();
}
BENCHMARK(BM_UsedFormatsFirstFill)->ArgNames({"size"})->Arg(300)->Iterations(1)->Unit(benchmark::kMillisecond);

// One character typed in the middle of the main text, then removed; the
// lists follow each change as the document tells them of it.
void BM_UsedFormatsTypingUpdate(benchmark::State& state)
{
    TBenchContext context;
    TDatei* D = TDatei::M_New(false);
    TDCFile& F = *D->Format->TxtFile;
    const QByteArray text = BookMainText(int64_t(state.range(0)) << 20);
    F.Insert(0, 1, text.constData());
    TUsedFormats model(*D);
    model.SetActivePage(0);
    model.SetActivePage(1);
    const int32_t at = F.Search(F.PosLast() / 2, " ");
    for (auto _ : state) {
        F.Insert(at, at + 1, "x");
        model.OnDCFileChange(F, at, at + 1, 1);
        F.Insert(at, at + 2, "");
        model.OnDCFileChange(F, at, at + 2, 0);
    }
    state.SetItemsProcessed(state.iterations() * 2);
    D->CloseWithoutSaving();
}
BENCHMARK(BM_UsedFormatsTypingUpdate)->ArgNames({"MB"})->Arg(1)->Unit(benchmark::kMicrosecond);

// `wc -l` over the dense edition's part texts written to files.
void BM_WcPeer(benchmark::State& state)
{
    TBenchContext context;
    if (QStandardPaths::findExecutable(QStringLiteral("wc")).isEmpty()) {
        state.SkipWithError("wc is not installed");
        return;
    }
    TDatei* D = DenseEdition(int32_t(state.range(0)));
    QStringList files;
    for (int32_t i = 0; i < D->GetDCFileCount(); ++i)
        if (TDCFile* F = D->GetDCFile(i)) {
            const QString name = context.Temp.filePath(QStringLiteral("part%1.txt").arg(i));
            QFile file(name);
            if (!file.open(QIODevice::WriteOnly))
                continue;
            file.write(F->GetAnsiString(0, F->PosLast() - 1));
            files << name;
        }
    for (auto _ : state) {
        QProcess wc;
        const auto t0 = TClock::now();
        wc.start(QStringLiteral("wc"), QStringList{QStringLiteral("-l")} + files);
        wc.waitForFinished(-1);
        state.counters["ms"] = Ms(TClock::now() - t0);
    }
}
BENCHMARK(BM_WcPeer)->ArgNames({"size"})->Arg(300)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

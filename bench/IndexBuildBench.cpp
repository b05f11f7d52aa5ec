// Index builds over the dense edition of the page make-up benchmarks with
// every main-text word an entry: the first pass (pages made up and their
// words stored), the second pass (the table read in key order and written),
// the database's inserts per second and size, and the process's peak
// memory; beside them sort(1) over the same keys, one per line, which is
// the sorting step alone.
#include "BenchContext.h"
#include "MakeupEdition.h"
#include "app/TPrintLineLayout.h"
#include "document/TDatei.h"
#include "document/text/part/TLineLayout.h"
#include "print/arrange/TPrintOuts.h"
#include "reference/index/TIndexBuildFields.h"
#include "reference/index/TIndexOutput.h"
#include "reference/index/build/TIndexCollector.h"
#include "reference/index/build/TIndexSecondPass.h"
#include "reference/index/build/TIndexStore.h"

#include <QFileInfo>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sys/resource.h>

namespace {

using TIndexBenchClock = std::chrono::steady_clock;

class TCountingIndexOutput : public TIndexOutput {
public:
    using TIndexOutput::TIndexOutput;
    // The text is dropped and only its length in UTF-16 units added up, so the second pass is
    // timed without the cost of writing a result file.
    void Write(const QString& S) override { Chars += S.size(); }
    int64_t Chars = 0;
};

double IndexBenchSeconds(TIndexBenchClock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Each iteration builds its own page source, store and collector, so no records carry over. The
// timing variables are assigned, not summed, and so hold the last iteration's figures.
void BM_IndexBuild(benchmark::State& state)
{
    const int32_t size = int32_t(state.range(0));
    TBenchContext context;
    TLineLayout::Install(std::make_unique<TPrintLineLayout>());
    TDatei* D = TMakeupEdition::Dense(size).Open();
    TIndexBuildFields b;
    b.SetDocuments({D});
    b.Docs.front().Txt.Complete = 1;
    b.RGLinesItemIndex = 1;
    TCountingIndexOutput out(b);
    // The output is constructed from b and b points back to it, so both have to outlive the two
    // passes.
    b.OutFile = &out;
    int64_t entries = 0;
    double first = 0, second = 0, sortSeconds = 0, dbBytes = 0;
    for (auto _ : state) {
        TPrintOuts outs(D);
        TIndexStore store(false);
        QByteArray keys;
        // The callback holds store and keys by reference and runs within the first pass, so
        // copying the keys for sort(1) counts towards that pass.
        TIndexCollector collector(b, outs, [&](const TIndexRecord& R) {
            store.Append(R);
            keys += R.Key + '\n';
        });
        const auto t0 = TIndexBenchClock::now();
        // GetPage makes up the page that ReadPage then takes from outs, so the two must alternate;
        // the first page number it refuses ends the pass.
        for (int32_t page = 1; outs.GetPage(page, false); ++page)
            collector.ReadPage();
        entries = store.RecordCount();
        const auto t1 = TIndexBenchClock::now();
        // The depth is asked for only now, when the collector has seen every page.
        TIndexSecondPass(b, collector.Depth(), nullptr).WriteFromStore(store);
        const auto t2 = TIndexBenchClock::now();
        first = IndexBenchSeconds(t1 - t0);
        second = IndexBenchSeconds(t2 - t1);
        dbBytes = double(QFileInfo(store.FileName()).size());

        QProcess sort;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The C locale makes sort compare plain bytes instead of applying a language's collation.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        sort.setProcessEnvironment(env);
        const auto s0 = TIndexBenchClock::now();
        sort.start(QStringLiteral("sort"), {QStringLiteral("-s")});
        sort.waitForStarted();
        sort.write(keys);
        // sort can put out nothing before its input ends, so without this the loop below would not
        // finish.
        sort.closeWriteChannel();
        // No event loop runs here: the waiting call itself moves the data through the pipes, and
        // reading the output keeps it from piling up.
        while (sort.state() != QProcess::NotRunning) {
            sort.waitForReadyRead(1000);
            sort.readAllStandardOutput();
        }
        sortSeconds = IndexBenchSeconds(TIndexBenchClock::now() - s0);
    }
    // The peak covers the whole process so far, including earlier sizes, but not the sort child.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["entries"] = double(entries);
    state.counters["first pass s"] = first;
    state.counters["second pass s"] = second;
    state.counters["inserts/s"] = first > 0 ? double(entries) / first : 0.0;
    state.counters["db bytes"] = dbBytes;
    // Linux gives ru_maxrss in kilobytes: 512000 becomes 500 MB.
    state.counters["peak MB"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["sort(1) s"] = sortSeconds;
    D->CloseWithoutSaving();
}
BENCHMARK(BM_IndexBuild)->ArgName("size")->Arg(300)->Arg(1000)->Arg(3000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

// Collating a witness against the main text, word by word in growing
// windows: main texts of 10,000 and 100,000 words against witnesses with
// 1 % and 5 % edited words plus case and diacritic noise. Beside it GNU
// diff --minimal on one word per line (the exact lower bound of the edit
// script) and wdiff on the same texts, when installed.

#include "BenchContext.h"
#include "QrxContainer.h"

#include "core/compare/TDiff.h"
#include "core/compare/TWordDiffData.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "witnesses/collation/TCollationChoices.h"
#include "witnesses/collation/TCollationRun.h"
#include "witnesses/collation/TTxtWordSource.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <random>

namespace {

struct TCollationTexts {
    QStringList Main;
    QStringList Witness;
};

QString BenchWord(std::mt19937& rng)
{
    QString w;
    for (int32_t k = 0, n = 3 + int32_t(rng() % 7); k < n; ++k)
        w += QChar(u'a' + char16_t(rng() % 26));
    return w;
}

// The witness: percent of the words replaced, added or dropped, and as many
// again with a capital or an accent on one letter.
const TCollationTexts& TextsFor(int32_t words, int32_t percent)
{
    static std::map<std::pair<int32_t, int32_t>, TCollationTexts> texts;
    TCollationTexts& t = texts[{words, percent}];
    if (!t.Main.isEmpty())
        return t;
    std::mt19937 rng(uint32_t(words) * 100u + uint32_t(percent));
    for (int32_t i = 0; i < words; ++i)
        t.Main << BenchWord(rng);
    t.Witness = t.Main;
    const int64_t edits = int64_t(words) * percent / 100;
    for (int64_t e = 0; e < edits; ++e) {
        const qsizetype at = qsizetype(rng() % uint32_t(t.Witness.size()));
        switch (rng() % 5) {
        case 0: t.Witness[at] = BenchWord(rng); break;
        case 1: t.Witness.insert(at, BenchWord(rng)); break;
        case 2: t.Witness.removeAt(at); break;
        case 3: t.Witness[at][0] = t.Witness[at][0].toUpper(); break;
        default: t.Witness[at].append(QChar(0x301)); break;
        }
    }
    return t;
}

QString WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

QString WriteEdition(const QString& folder, const QStringList& words)
{
    const QList<std::pair<QByteArray, QByteArray>> parts{
        {"Format", "\\Version=100400\\nNotes=1\\nApparatus=1"},
        {"Sigla", "N|I1|TA|M1"},
        {"Text", words.join(u' ').toUtf8() + "\r\n"},
        {"HeaderFooter", "\r\n\r\n\r\n{S\\\\S}\r\n"},
        {"Notes1", "\r\n"},
        {"Apparatus1", "\r\n"},
    };
    return WriteFile(folder + QStringLiteral("/edition.qrx"), QrxContainer(parts));
}

class TSilentCollationProgress : public TCollationProgress {
public:
    void SetStatus(const QString&) override {}
    bool StopRequested() override { return false; }
};

void BM_CollateWitness(benchmark::State& state)
{
    const TCollationTexts& texts = TextsFor(int32_t(state.range(0)), int32_t(state.range(1)));
    TBenchContext context;
    const QString witness =
        WriteFile(context.Temp.filePath(QStringLiteral("witness.txt")), "\xEF\xBB\xBF" + texts.Witness.join(u' ').toUtf8());
    int32_t added = 0, extensions = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TDatei* D = TDatei::Open(WriteEdition(context.Temp.path(), texts.Main), nullptr, false);
        D->Format->AppFile(1)->SetCriticus(1);
        D->Format->AppComm.om = QStringLiteral("om.");
        D->Format->AppComm.add = QStringLiteral("add.");
        TCollationChoices choices;
        TCollationSetup setup;
        setup.Siglum = choices.Identification(*D, *D->Format->AppFile(1));
        TSilentCollationProgress progress;
        state.ResumeTiming();
        TCollationRun run(*D, setup, nullptr, progress);
        run.Execute(witness);
        added = run.Added();
        extensions = run.WindowExtensions();
        state.PauseTiming();
        D->CloseWithoutSaving();
        state.ResumeTiming();
    }
    state.counters["words/s"] = benchmark::Counter(double(state.range(0)) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
    state.counters["readings/s"] =
        benchmark::Counter(double(added) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["readings"] = added;
    state.counters["extensions"] = extensions;
}

// The comparer's calls of one window over the whole of both texts: how
// much each word costs the engine.
class TCountingComparer : public TDiffData {
public:
    explicit TCountingComparer(TDiffData& data) : FData(data) {}
    bool Equal(int32_t I1, int32_t I2) override
    {
        ++Calls;
        return FData.Equal(I1, I2);
    }
    int64_t Calls = 0;

private:
    TDiffData& FData;
};

void BM_WordComparerCalls(benchmark::State& state)
{
    const TCollationTexts& texts = TextsFor(int32_t(state.range(0)), int32_t(state.range(1)));
    TBenchContext context;
    TDatei* D = TDatei::Open(WriteEdition(context.Temp.path(), texts.Main), nullptr, false);
    const QString witnessPath = context.Temp.filePath(QStringLiteral("w"));
    QDir().mkpath(witnessPath);
    TDatei* W = TDatei::Open(WriteEdition(witnessPath, texts.Witness), nullptr, false);
    int64_t calls = 0;
    for (auto _ : state) {
        TTxtWordSource main(*D->Format->TxtFile), witness(*W->Format->TxtFile);
        TWordDiffData data(main, witness, QString(), false);
        data.T1().Add(data.T1().Count());
        data.T2().Add(data.T2().Count());
        TCountingComparer counting(data);
        TDiff diff;
        diff.Execute(counting, data.T1().Len(), data.T2().Len());
        calls = counting.Calls;
    }
    state.counters["Equal calls"] = double(calls);
    W->CloseWithoutSaving();
    D->CloseWithoutSaving();
}

void RunPeer(benchmark::State& state, const QString& program, const QStringList& args)
{
    if (QStandardPaths::findExecutable(program).isEmpty()) {
        state.SkipWithError(qPrintable(program + QStringLiteral(" is not installed")));
        return;
    }
    for (auto _ : state) {
        QProcess peer;
        const auto start = std::chrono::steady_clock::now();
        peer.start(program, args);
        peer.waitForFinished(-1);
        benchmark::DoNotOptimize(peer.readAllStandardOutput().size());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["words/s"] = benchmark::Counter(double(state.range(0)) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}

void BM_GnuDiffMinimalWords(benchmark::State& state)
{
    const TCollationTexts& texts = TextsFor(int32_t(state.range(0)), int32_t(state.range(1)));
    QTemporaryDir dir;
    const QString a = WriteFile(dir.filePath(QStringLiteral("a")), texts.Main.join(u'\n').toUtf8() + '\n');
    const QString b = WriteFile(dir.filePath(QStringLiteral("b")), texts.Witness.join(u'\n').toUtf8() + '\n');
    RunPeer(state, QStringLiteral("diff"), {QStringLiteral("--minimal"), a, b});
}

void BM_Wdiff(benchmark::State& state)
{
    const TCollationTexts& texts = TextsFor(int32_t(state.range(0)), int32_t(state.range(1)));
    QTemporaryDir dir;
    const QString a = WriteFile(dir.filePath(QStringLiteral("a")), texts.Main.join(u' ').toUtf8() + '\n');
    const QString b = WriteFile(dir.filePath(QStringLiteral("b")), texts.Witness.join(u' ').toUtf8() + '\n');
    RunPeer(state, QStringLiteral("wdiff"), {QStringLiteral("-3"), a, b});
}

void CollationSizes(benchmark::internal::Benchmark* b)
{
    for (int64_t words : {10000, 100000})
        for (int64_t percent : {1, 5})
            b->Args({words, percent});
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_CollateWitness)->Apply(CollationSizes)->Iterations(1);
BENCHMARK(BM_WordComparerCalls)->Args({10000, 1})->Args({10000, 5})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GnuDiffMinimalWords)->Apply(CollationSizes)->UseManualTime();
BENCHMARK(BM_Wdiff)->Apply(CollationSizes)->UseManualTime();

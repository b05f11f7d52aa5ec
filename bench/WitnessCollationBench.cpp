// Collating a witness against the main text, word by word in growing
// windows: main texts of 10,000 and 100,000 words against witnesses with
// 1 % and 5 % edited words plus case and diacritic noise. Beside it GNU
// diff --minimal on one word per line (the exact lower bound of the edit
// script) and wdiff on the same texts, when installed.
//
// BM_CollateProse collates English-like prose (short common words, many of
// them a letter apart, as real texts have) at 8,000 and 32,000 words, four
// times apart: its time should grow about as the text does. Beside it
// BM_LcsWordDiff, the engine's plain comparison of the same words as
// numbers, without any tolerance.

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

QString WriteEdition(const QString& folder, const QByteArray& text)
{
    const QList<std::pair<QByteArray, QByteArray>> parts{
        {"Format", "\\Version=100400\\nNotes=1\\nApparatus=1"},
        {"Sigla", "N|I1|TA|M1"},
        {"Text", text},
        {"HeaderFooter", "\r\n\r\n\r\n{S\\\\S}\r\n"},
        {"Notes1", "\r\n"},
        {"Apparatus1", "\r\n"},
    };
    return WriteFile(folder + QStringLiteral("/edition.qrx"), QrxContainer(parts));
}

QString WriteEdition(const QString& folder, const QStringList& words)
{
    return WriteEdition(folder, words.join(u' ').toUtf8() + "\r\n");
}

// Prose in paragraphs of 120 words.
QByteArray ProseText(const QStringList& words)
{
    QByteArray text;
    for (qsizetype i = 0; i < words.size(); ++i)
        text += words[i].toUtf8() + (i % 120 == 119 || i + 1 == words.size() ? "\r\n" : " ");
    return text;
}

class TSilentCollationProgress : public TCollationProgress {
public:
    void SetStatus(const QString&) override {}
    bool StopRequested() override { return false; }
};

// One timed collation of the witness file against a fresh copy of the
// edition, which is opened and closed outside the timing.
void CollateOnce(benchmark::State& state, const QString& edition, const QString& witness, int32_t& added,
                 int32_t& extensions)
{
    state.PauseTiming();
    TDatei* D = TDatei::Open(edition, nullptr, false);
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

void BM_CollateWitness(benchmark::State& state)
{
    const TCollationTexts& texts = TextsFor(int32_t(state.range(0)), int32_t(state.range(1)));
    TBenchContext context;
    const QString witness =
        WriteFile(context.Temp.filePath(QStringLiteral("witness.txt")), "\xEF\xBB\xBF" + texts.Witness.join(u' ').toUtf8());
    int32_t added = 0, extensions = 0;
    // Closed without saving, the edition file serves every round.
    const QString edition = WriteEdition(context.Temp.path(), texts.Main);
    for (auto _ : state)
        CollateOnce(state, edition, witness, added, extensions);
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

// English prose by word frequency: the common words come first and are
// drawn most often; a sentence starts with a capital and ends with a stop.
const QStringList& ProseVocabulary()
{
    static const QStringList words = QStringLiteral(
        "the of and to a in that it is was he for on are as with his they at be this from have or by one had not "
        "but what all were when we there can an your which their said if do will each about how up out them then "
        "she many some so these would other into has more her two like him see time could no make than first been "
        "its who now people my made over did down only way find use may water long little very after words called "
        "just where most know get through back much before go good new write our used me man too any day same "
        "right look think also around another came come work three word must because does part even place well "
        "such here take why things help put years different away again off went old number great tell men say "
        "small every found still between name should home big give air line set own under read last never us left "
        "end along while might next sound below saw something thought both few those always looked show large "
        "often together asked house world going want school important until form food keep children feet land "
        "side without boy once animals life enough took sometimes four head above kind began almost live page got "
        "earth need far hand high year mother light parts country father let night following picture being study "
        "second eyes soon times story boys since white days ever paper hard near sentence better best across during "
        "today others however sure means knew its try told young miles sun ways thing whole hear example heard "
        "several change answer room sea against top turned learn point city play toward five using himself usually")
        .split(u' ');
    return words;
}

// The witness: about 3 % of the places edited as copyists do (a letter
// changed, a word added or left out, two words exchanged, a capital), with
// a few more additions than omissions, so that it comes out a little
// longer, as witnesses often are.
const TCollationTexts& ProseFor(int32_t words)
{
    static std::map<int32_t, TCollationTexts> texts;
    TCollationTexts& t = texts[words];
    if (!t.Main.isEmpty())
        return t;
    std::mt19937 rng{uint32_t(words)};
    const QStringList& vocabulary = ProseVocabulary();
    std::vector<double> weights;
    for (qsizetype r = 0; r < vocabulary.size(); ++r)
        weights.push_back(1.0 / double(r + 1));
    std::discrete_distribution<qsizetype> zipf(weights.begin(), weights.end());
    bool opens = true;
    for (int32_t i = 0; i < words; ++i) {
        QString w = vocabulary[zipf(rng)];
        if (opens)
            w[0] = w[0].toUpper();
        opens = rng() % 12 == 0;
        t.Main << (opens ? w + u'.' : w);
    }
    t.Witness = t.Main;
    const int64_t edits = int64_t(words) * 3 / 100;
    for (int64_t e = 0; e < edits; ++e) {
        const qsizetype at = qsizetype(rng() % uint32_t(t.Witness.size() - 1));
        QString& w = t.Witness[at];
        switch (rng() % 8) {
        case 0: w[qsizetype(rng() % uint32_t(w.size()))] = QChar(u'a' + char16_t(rng() % 26)); break;
        case 1: w = vocabulary[zipf(rng)]; break;
        case 2: case 3: t.Witness.insert(at, vocabulary[zipf(rng)]); break;
        case 4:
            for (int32_t k = 0; k < 3; ++k)
                t.Witness.insert(at, vocabulary[zipf(rng)]);
            break;
        case 5: t.Witness.removeAt(at); break;
        case 6: t.Witness.swapItemsAt(at, at + 1); break;
        default: w[0] = w[0].isUpper() ? w[0].toLower() : w[0].toUpper(); break;
        }
    }
    return t;
}

void BM_CollateProse(benchmark::State& state)
{
    const TCollationTexts& texts = ProseFor(int32_t(state.range(0)));
    TBenchContext context;
    const QString witness =
        WriteFile(context.Temp.filePath(QStringLiteral("witness.txt")), "\xEF\xBB\xBF" + ProseText(texts.Witness));
    int32_t added = 0, extensions = 0;
    // Closed without saving, the edition file serves every round.
    const QString edition = WriteEdition(context.Temp.path(), ProseText(texts.Main));
    for (auto _ : state)
        CollateOnce(state, edition, witness, added, extensions);
    state.counters["main words"] = double(texts.Main.size());
    state.counters["witness words"] = double(texts.Witness.size());
    state.counters["readings"] = added;
    state.counters["extensions"] = extensions;
}

// The same words as numbers, compared by the engine alone in one piece.
void BM_LcsWordDiff(benchmark::State& state)
{
    const TCollationTexts& texts = ProseFor(int32_t(state.range(0)));
    std::map<QString, int32_t> ids;
    auto numbers = [&](const QStringList& words) {
        std::vector<int32_t> out;
        for (const QString& w : words)
            out.push_back(ids.emplace(w, int32_t(ids.size())).first->second);
        return out;
    };
    const std::vector<int32_t> main = numbers(texts.Main);
    const std::vector<int32_t> witness = numbers(texts.Witness);
    int32_t records = 0;
    for (auto _ : state) {
        TDiff diff;
        diff.Execute(main.data(), witness.data(), int32_t(main.size()), int32_t(witness.size()));
        records = diff.Count();
    }
    state.counters["records"] = records;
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
BENCHMARK(BM_CollateProse)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LcsWordDiff)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);

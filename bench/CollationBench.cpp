// Collation keys over Debian's Unicode table: loading the table, keys of a
// million index words of mixed scripts, and beside them ICU's own keys of
// the same words and Perl's Unicode::Collate (the tests' judge) on a sample.

#include "reference/TCollate.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>
#include <unicode/ucol.h>

namespace {

const QString DebianTable = QStringLiteral("/usr/share/unicode/allkeys.txt");
// PerlSample is the number of words taken from the front of the same list, so the Perl run sees a
// true part of what the other two collators get.
constexpr int WordCount = 1'000'000;
constexpr int PerlSample = 10'000;

// Index words: a few letters of one script, now and then a mark, a digit
// or a hyphen.
QStringList IndexWords(int count)
{
    // Each entry is one script, given as ranges that include both ends. A word keeps to one
    // script, but the range is drawn anew for every letter, so a Latin word can mix plain and
    // accented letters.
    static const std::vector<std::pair<char32_t, char32_t>> scripts[] = {
        {{0x61, 0x7A}, {0xE0, 0xFF}},             // Latin
        {{0x3B1, 0x3C9}, {0x1F00, 0x1F6F}},       // Greek, polytonic
        {{0x430, 0x44F}},                         // Cyrillic
        {{0x5D0, 0x5EA}},                         // Hebrew
        {{0x10330, 0x1034A}},                     // Gothic
        {{0x4E00, 0x9FA5}},                       // CJK
    };
    // The fixed seed makes the list the same from run to run with the same standard library, so
    // that timings and mean key lengths can be compared.
    std::mt19937 rng(2024);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    QStringList words;
    words.reserve(count);
    for (int w = 0; w < count; ++w) {
        const auto& script = scripts[size_t(pick(0, int(std::size(scripts)) - 1))];
        QString word;
        // The count covers base letters only. The extras below come on top, so a word of 10
        // letters can reach 20 code points.
        for (int i = pick(2, 10); i > 0; --i) {
            const auto& range = script[size_t(pick(0, int(script.size()) - 1))];
            const char32_t c = char32_t(pick(int(range.first), int(range.second)));
            // A Gothic letter lies above U+FFFF and becomes a surrogate pair here, so word.size()
            // counts UTF-16 units and not letters.
            word += QString::fromUcs4(&c, 1);
            // One draw out of 31 decides: 0, 1 and 2 add something, the other 28 values leave the
            // letter alone. The extra follows its letter, as the combining acute must to attach to
            // it.
            const int extra = pick(0, 30);
            if (extra == 0)
                word += QChar(0x301);
            else if (extra == 1)
                word += QChar(u'-');
            else if (extra == 2)
                word += QChar(u'0' + pick(0, 9));
        }
        words << word;
    }
    return words;
}

const QStringList& Words()
{
    // Built on the first call and kept for the later benchmarks. Callers fetch the list before
    // their timing loop, so making a million words is not counted.
    static const QStringList words = IndexWords(WordCount);
    return words;
}

void LoadDebianTable(benchmark::State& state)
{
    if (!QFile::exists(DebianTable)) {
        state.SkipWithError("unicode-data is not installed");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        // The object is made and destroyed within the iteration, so the time covers loading the
        // table and releasing it again.
        TCollate collate(DebianTable);
        bytes = collate.TableBytes();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["table KiB"] = double(bytes) / 1024.0;
}
BENCHMARK(LoadDebianTable)->Unit(benchmark::kMillisecond);

void KeysOfIndexWords(benchmark::State& state)
{
    // SkipWithError does not leave the function. The return keeps the collator below, built ahead
    // of the loop, from being given a missing file.
    if (!QFile::exists(DebianTable)) {
        state.SkipWithError("unicode-data is not installed");
        return;
    }
    const TCollate collate(DebianTable);
    const QStringList& words = Words();
    int64_t keyBytes = 0;
    for (auto _ : state) {
        // Starting from zero in each iteration keeps the total to one pass, which the division by
        // the number of words after the loop relies on.
        keyBytes = 0;
        for (const QString& word : words)
            keyBytes += collate.GetSortString(word).size();
    }
    state.SetItemsProcessed(state.iterations() * words.size());
    state.counters["mean key bytes"] = double(keyBytes) / double(words.size());
}
BENCHMARK(KeysOfIndexWords)->Unit(benchmark::kMillisecond)->Iterations(1);

void IcuKeysOfIndexWords(benchmark::State& state)
{
    // ICU functions return at once when handed a failure code, so the status has to start as
    // U_ZERO_ERROR.
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open("", &status);
    if (U_FAILURE(status)) {
        state.SkipWithError("ICU has no root collator");
        return;
    }
    const QStringList& words = Words();
    int64_t keyBytes = 0;
    // ucol_getSortKey returns the full length of the key even if the buffer is too small, so the
    // sum holds for longer keys too. That length includes the closing zero byte, which the 1 taken
    // off below removes.
    uint8_t buffer[1024];
    for (auto _ : state) {
        keyBytes = 0;
        for (const QString& word : words)
            keyBytes += ucol_getSortKey(collator, reinterpret_cast<const UChar*>(word.utf16()), int32_t(word.size()),
                                        buffer, int32_t(sizeof buffer)) - 1;
    }
    ucol_close(collator);
    state.SetItemsProcessed(state.iterations() * words.size());
    state.counters["mean key bytes"] = double(keyBytes) / double(words.size());
}
BENCHMARK(IcuKeysOfIndexWords)->Unit(benchmark::kMillisecond)->Iterations(1);

// The whole Perl run over the sample: start, table loading and keys.
void PerlKeysOfIndexWords(benchmark::State& state)
{
    QTemporaryDir dir;
    // Perl searches a folder given with -I before its own ones, so a table looked up as
    // Unicode/Collate/allkeys.txt is found here, as a link to the table the other benchmarks load.
    const QString folder = dir.filePath(QStringLiteral("Unicode/Collate"));
    QDir().mkpath(folder);
    QFile::link(DebianTable, folder + QStringLiteral("/allkeys.txt"));
    const QString input = dir.filePath(QStringLiteral("words.txt"));
    {
        // The inner block closes the file, and so writes out its buffer, before Perl opens it.
        QFile out(input);
        out.open(QIODevice::WriteOnly);
        out.write(Words().mid(0, PerlSample).join(u'\n').toUtf8() + '\n');
    }
    const QString script = QStringLiteral(LECTIORA_SOURCE_DIR "/tests/data/collate/perl-sort-keys.pl");
    for (auto _ : state) {
        QProcess perl;
        perl.start(QStringLiteral("perl"), {QStringLiteral("-I") + dir.path(), script, QStringLiteral("shifted"), input});
        // The wait ends after ten minutes at the latest. It also fails if perl cannot be started,
        // so both cases end in the same message as a failing script.
        if (!perl.waitForFinished(600000) || perl.exitCode() != 0) {
            state.SkipWithError("perl with Unicode::Collate did not run");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * PerlSample);
}
// The work is done in a child process, whose CPU time is not this one's. Real time is what makes
// the words per second meaningful.
BENCHMARK(PerlKeysOfIndexWords)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

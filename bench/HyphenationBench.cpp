// Speed of the hyphenation service over texts of 20,000 words drawn from
// Debian's word lists (fixed seed): IsAutoHyphenationPos at every character
// start, cold and warm; whole words through the service beside libhyphen's
// hnj_hyphen_hyphenate2 with the same dictionary and counts; pattern-table
// load time and memory; binding a plug-in library.
//   Cold: the cached word never answers (asks alternate between two equal
//         parts), so every ask finds its word and hyphenates it anew.
//   Warm: asks in text order, so a word's first ask fills the cache and the
//         word's other positions are answered from it.
#include "document/text/part/TDCFile.h"
#include "layout/hyphenation/THyphenation.h"
#include "layout/hyphenation/TTeXHyphenator.h"
#include "layout/hyphenation/TTeXHyphenatorList.h"
#include "platform/TAppContext.h"

#include <benchmark/benchmark.h>
#include <hyphen.h>

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int WordCount = 20000;
constexpr uint32_t Seed = 28;
constexpr int32_t MinLetters = 2;  // before and after a break, on both sides

const char* const GermanDic = "/usr/share/hyphen/hyph_de_DE.dic";
const char* const EnglishDic = "/usr/share/hyphen/hyph_en_US.dic";
const char* const GermanTeX = "/usr/share/texlive/texmf-dist/tex/generic/hyph-utf8/patterns/tex/hyph-de-1996.tex";

struct TLanguage {
    const char* Name;
    int32_t LangID;
    const char* WordList;
    const char* Dictionary;
};

const TLanguage German{"German", 1031, "/usr/share/dict/ngerman", GermanDic};
const TLanguage English{"English", 1033, "/usr/share/dict/american-english", EnglishDic};

// Words of letters only, so that the text holds no markup.
QStringList LetterWords(const QString& list)
{
    QFile file(list);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList words;
    for (const QString& w : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        bool letters = w.size() <= 40;
        for (const QChar ch : w)
            letters = letters && ch.isLetter();
        if (letters)
            words << w;
    }
    return words;
}

// One language's text: the same words in two equal parts, the positions
// asked, each word's first and last byte, and the words as libhyphen reads
// them (lower case, UTF-8).
struct TText {
    QStringList Words;
    std::unique_ptr<TDCFile> A, B;
    std::vector<int32_t> Positions;
    std::vector<std::pair<int32_t, int32_t>> WordRanges;
    std::vector<std::string> Lower;
};

void MakeText(const TLanguage& language, TText& t)
{
    const QStringList all = LetterWords(language.WordList);
    if (all.isEmpty())
        return;
    std::mt19937 rng(Seed);
    std::uniform_int_distribution<qsizetype> pick(0, all.size() - 1);
    QByteArray text;
    for (int i = 0; i < WordCount; ++i) {
        const QString& w = all[pick(rng)];
        const QByteArray bytes = w.toUtf8();
        const int32_t start = int32_t(text.size()) + 1;  // after the part's frame byte
        t.Words << w;
        t.WordRanges.emplace_back(start, start + int32_t(bytes.size()) - 1);
        t.Lower.push_back(w.toLower().toStdString());
        text += bytes + ' ';
    }
    for (qsizetype k = 0; k < text.size(); ++k)
        if ((uint8_t(text[k]) & 0xC0) != 0x80)
            t.Positions.push_back(int32_t(k) + 1);
    t.A = TDCFile::CreateVirtual(nullptr, text.constData());
    t.B = TDCFile::CreateVirtual(nullptr, text.constData());
    t.A->Ab.A[0].Schrift.Lang = language.LangID;
    t.B->Ab.A[0].Schrift.Lang = language.LangID;
}

// The context first, so that the parts go before the service they watch.
struct TBench {
    QTemporaryDir Home;
    std::unique_ptr<TAppContext> Context;
    std::map<int32_t, TText> Texts;

    TBench()
    {
        // Settings and folders of a run of its own.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Home.path()));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(Home.path()));
        Context = std::make_unique<TAppContext>();
        Context->SetProgramFolder(Home.path());
        Hyphenation().SetEditing(true);
    }
    ~TBench() { Texts.clear(); }
};

TBench& Bench()
{
    static TBench bench;
    return bench;
}

THyphenationDefinition& Define(int32_t lang, int32_t mechanism, const QString& file)
{
    THyphenationDefinition& d = Hyphenation().GetHyphenationDefinition(lang);
    d.SetFilename1(file);
    d.SetMinBefore(MinLetters);
    d.SetMinAfter(MinLetters);
    d.SetAuto(true);
    if (d.Mechanism() != mechanism)
        d.SetMechanism(mechanism);
    return Hyphenation().GetHyphenationDefinition(lang);
}

// The language's text with its dictionary bound; null (and the benchmark
// skipped) when a Debian package is missing.
TText* Prepare(benchmark::State& state, const TLanguage& language)
{
    if (!QFile::exists(language.WordList) || !QFile::exists(language.Dictionary)) {
        state.SkipWithError("word list or dictionary missing (scripts/packages.txt installs them)");
        return nullptr;
    }
    TText& t = Bench().Texts[language.LangID];
    if (t.Words.isEmpty())
        MakeText(language, t);
    if (!Define(language.LangID, -1, language.Dictionary).Works()) {
        state.SkipWithError("the dictionary does not load");
        return nullptr;
    }
    return &t;
}

void Report(benchmark::State& state, const TText& t, int64_t items, int64_t breaks)
{
    state.SetItemsProcessed(int64_t(state.iterations()) * items);
    state.counters["words/s"] =
        benchmark::Counter(double(state.iterations()) * double(t.Words.size()), benchmark::Counter::kIsRate);
    state.counters["breaks"] = double(breaks);
}

// Cold asks alternate between the two equal parts, so that the cached word
// of the other part never answers.
void AutoPositions(benchmark::State& state, const TLanguage& language, bool cold)
{
    TText* t = Prepare(state, language);
    if (t == nullptr)
        return;
    THyphenation& service = Hyphenation();
    int64_t breaks = 0;
    for (auto _ : state) {
        breaks = 0;
        for (size_t i = 0; i < t->Positions.size(); ++i)
            breaks += service.IsAutoHyphenationPos(cold && (i & 1) != 0 ? *t->B : *t->A, t->Positions[i]) ? 1 : 0;
        benchmark::DoNotOptimize(breaks);
    }
    Report(state, *t, int64_t(t->Positions.size()), breaks);
}

// Each word's breaks in one ask, the service's counterpart of libhyphen.
void ServiceWords(benchmark::State& state, const TLanguage& language)
{
    TText* t = Prepare(state, language);
    if (t == nullptr)
        return;
    THyphenation& service = Hyphenation();
    THyphArray h;
    int64_t breaks = 0;
    for (auto _ : state) {
        breaks = 0;
        for (const auto& [first, last] : t->WordRanges) {
            service.GetHyphenation(*t->A, first, last, h);
            breaks += int64_t(h.size());
        }
        benchmark::DoNotOptimize(breaks);
    }
    Report(state, *t, int64_t(t->WordRanges.size()), breaks);
}

// The first position of a word is no break; libhyphen marks after a byte,
// we before a character, so the counts compare directly.
void LibhyphenWords(benchmark::State& state, const TLanguage& language)
{
    TText* t = Prepare(state, language);
    if (t == nullptr)
        return;
    HyphenDict* dict = hnj_hyphen_load(language.Dictionary);
    if (dict == nullptr) {
        state.SkipWithError("libhyphen cannot load the dictionary");
        return;
    }
    dict->lhmin = MinLetters;
    dict->rhmin = MinLetters;
    std::vector<char> hyphens;
    int64_t breaks = 0;
    for (auto _ : state) {
        breaks = 0;
        for (const std::string& w : t->Lower) {
            hyphens.assign(w.size() + 5, 0);
            char** rep = nullptr;
            int* pos = nullptr;
            int* cut = nullptr;
            hnj_hyphen_hyphenate2(dict, w.data(), int(w.size()), hyphens.data(), nullptr, &rep, &pos, &cut);
            for (size_t i = 0; i + 1 < w.size(); ++i)
                breaks += (hyphens[i] & 1) != 0 && (uint8_t(w[i + 1]) & 0xC0) != 0x80 ? 1 : 0;
            if (rep != nullptr) {
                for (size_t i = 0; i < w.size(); ++i)
                    std::free(rep[i]);
                std::free(rep);
            }
            std::free(pos);
            std::free(cut);
        }
        benchmark::DoNotOptimize(breaks);
    }
    hnj_hyphen_free(dict);
    Report(state, *t, int64_t(t->Lower.size()), breaks);
}

// Heap bytes in use, small and mapped blocks.
double HeapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks) + double(m.hblkhd);
}

double ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

// A table of its own (outside the list's sharing), unloaded and loaded
// again each iteration. Memory: the heap the table holds, and how much the
// process's resident set grew on the first load (free heap pages are given
// back first, so that the load cannot hide in memory freed before).
void TableLoad(benchmark::State& state, const char* file)
{
    if (!QFile::exists(file)) {
        state.SkipWithError("pattern file missing (scripts/packages.txt installs it)");
        return;
    }
    Bench();
    TTeXHyphenator table(TeXHyphenators());
    malloc_trim(0);
    const double heapBefore = HeapInUse();
    const double residentBefore = ResidentBytes();
    if (!table.Initialize(0x7F01, QString::fromUtf8(file), -1, QString()) || !table.LoadTable()) {
        state.SkipWithError("the pattern file does not load");
        return;
    }
    const double heap = HeapInUse() - heapBefore;
    const double resident = ResidentBytes() - residentBefore;
    for (auto _ : state) {
        state.PauseTiming();
        table.Unload();
        state.ResumeTiming();
        benchmark::DoNotOptimize(table.LoadTable());
    }
    state.counters["heap_MB"] = heap / 1e6;
    state.counters["rss_growth_MB"] = resident / 1e6;
}

// Release and bind again: dlopen of the library by path and dlsym of its
// entry.
void BindPlugin(benchmark::State& state)
{
    Bench();
    THyphenationDefinition& d = Define(1118, 1, QStringLiteral(GEEZ_HYPHENATOR_PATH));
    if (!d.Works()) {
        state.SkipWithError("the plug-in does not bind");
        return;
    }
    for (auto _ : state) {
        d.Release();
        benchmark::DoNotOptimize(d.Works());
    }
}

}  // namespace

BENCHMARK_CAPTURE(AutoPositions, ColdGerman, German, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AutoPositions, WarmGerman, German, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ServiceWords, German, German)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LibhyphenWords, German, German)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AutoPositions, ColdEnglish, English, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AutoPositions, WarmEnglish, English, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ServiceWords, English, English)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LibhyphenWords, English, English)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TableLoad, hyph_de_DE_dic, GermanDic)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TableLoad, TeX_hyph_de_1996, GermanTeX)->Unit(benchmark::kMillisecond);
BENCHMARK(BindPlugin)->Unit(benchmark::kMicrosecond);

// Speed of the hyphenation service over texts of 20,000 words drawn from
// Debian's word lists (fixed seed): IsAutoHyphenationPos at every character
// start, cold and warm; whole words through the service beside libhyphen's
// hnj_hyphen_hyphenate2 with the same dictionary, counts and words (in the
// dictionary's charset), and the share of words both break alike;
// pattern-table load time and memory; binding a plug-in library.
//   Cold: the cached word never answers (asks alternate between two equal
//         parts), so every ask finds its word and hyphenates it anew.
//   Warm: asks in text order, so a word's first ask fills the cache and the
//         word's other positions are answered from it.
#include "document/text/part/TDCFile.h"
#include "layout/hyphenation/TDictionaryHyphenator.h"
#include "layout/hyphenation/THyphenation.h"
#include "layout/hyphenation/TTeXHyphenator.h"
#include "layout/hyphenation/TTeXHyphenatorList.h"
#include "platform/TAppContext.h"

#include <benchmark/benchmark.h>
#include <hyphen.h>
#include <iconv.h>

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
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
// asked, each word's first and last byte, and the words lower-cased.
struct TText {
    QStringList Words;
    std::unique_ptr<TDCFile> A, B;
    std::vector<int32_t> Positions;
    std::vector<std::pair<int32_t, int32_t>> WordRanges;
    QStringList Lower;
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
        t.Lower << w.toLower();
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

// The words as libhyphen reads them: in the dictionary's charset (the
// German one is ISO-8859-1); empty where the charset lacks a character.
std::vector<std::string> InCharset(const QStringList& words, const char* charset)
{
    std::vector<std::string> out;
    iconv_t cd = iconv_open(charset, "UTF-8");
    if (cd == iconv_t(-1))
        return out;
    for (const QString& w : words) {
        QByteArray utf8 = w.toUtf8();
        std::string converted(size_t(utf8.size()) * 4 + 4, '\0');
        char* in = utf8.data();
        size_t inLeft = size_t(utf8.size());
        char* outp = converted.data();
        size_t outLeft = converted.size();
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &in, &inLeft, &outp, &outLeft) == size_t(-1))
            converted.clear();
        else
            converted.resize(converted.size() - outLeft);
        out.push_back(std::move(converted));
    }
    iconv_close(cd);
    return out;
}

// hnj_hyphen_hyphenate2 on the word; the number of its characters. The
// flags are one per character (per code point in UTF-8): a break after it.
int32_t RunLibhyphen(HyphenDict* dict, const std::string& w, std::vector<char>& hyphens)
{
    if (w.empty())
        return 0;
    hyphens.assign(w.size() + 5, 0);
    char** rep = nullptr;
    int* pos = nullptr;
    int* cut = nullptr;
    hnj_hyphen_hyphenate2(dict, w.data(), int(w.size()), hyphens.data(), nullptr, &rep, &pos, &cut);
    if (rep != nullptr) {
        for (size_t i = 0; i < w.size(); ++i)
            std::free(rep[i]);
        std::free(rep);
    }
    std::free(pos);
    std::free(cut);
    int32_t characters = 0;
    for (const char c : w)
        characters += dict->utf8 == 0 || (uint8_t(c) & 0xC0) != 0x80 ? 1 : 0;
    return characters;
}

// The characters before which libhyphen breaks the word.
std::vector<int32_t> LibhyphenBreaks(HyphenDict* dict, const std::string& w, std::vector<char>& hyphens)
{
    std::vector<int32_t> breaks;
    const int32_t characters = RunLibhyphen(dict, w, hyphens);
    for (int32_t q = 0; q + 1 < characters; ++q)
        if ((hyphens[size_t(q)] & 1) != 0)
            breaks.push_back(q + 1);
    return breaks;
}

// The characters before which the service breaks the word.
std::vector<int32_t> ServiceBreaks(TText& t, size_t k)
{
    THyphArray h;
    Hyphenation().GetHyphenation(*t.A, t.WordRanges[k].first, t.WordRanges[k].second, h);
    std::vector<int32_t> breaks;
    int32_t position = t.WordRanges[k].first, character = 0;
    for (const char32_t c : t.Words[k].toUcs4()) {
        if (std::find(h.begin(), h.end(), position) != h.end() && character > 0)
            breaks.push_back(character);
        position += int32_t(QString::fromUcs4(&c, 1).toUtf8().size());
        ++character;
    }
    return breaks;
}

// libhyphen on the same words, with the same dictionary and counts; the
// share of words both break alike is counted once, outside the timing.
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
    const std::vector<std::string> words = InCharset(t->Lower, dict->cset);
    if (words.size() != size_t(t->Lower.size())) {
        state.SkipWithError("iconv does not know the dictionary's charset");
        hnj_hyphen_free(dict);
        return;
    }
    std::vector<char> hyphens;
    int64_t breaks = 0;
    for (auto _ : state) {
        breaks = 0;
        for (const std::string& w : words) {
            const int32_t characters = RunLibhyphen(dict, w, hyphens);
            for (int32_t q = 0; q + 1 < characters; ++q)
                breaks += (hyphens[size_t(q)] & 1) != 0 ? 1 : 0;
        }
        benchmark::DoNotOptimize(breaks);
    }
    int64_t agree = 0;
    for (size_t k = 0; k < words.size(); ++k)
        agree += LibhyphenBreaks(dict, words[k], hyphens) == ServiceBreaks(*t, k) ? 1 : 0;
    hnj_hyphen_free(dict);
    Report(state, *t, int64_t(words.size()), breaks);
    state.counters["agree_%"] = 100.0 * double(agree) / double(words.size());
}

// The dictionary alone on the same lower-cased words: what the service
// spends beyond it goes to finding each word in the part's marked-up text.
void DictionaryWords(benchmark::State& state, const TLanguage& language)
{
    TText* t = Prepare(state, language);
    if (t == nullptr)
        return;
    const auto dictionary = TDictionaryHyphenator::Load(QString::fromUtf8(language.Dictionary));
    if (dictionary == nullptr) {
        state.SkipWithError("the dictionary does not load");
        return;
    }
    std::vector<uint8_t> ph;
    int64_t breaks = 0;
    for (auto _ : state) {
        breaks = 0;
        for (const QString& w : t->Lower) {
            ph.assign(size_t(w.size()), 0);
            dictionary->Hyphenate(reinterpret_cast<const char16_t*>(w.utf16()), int32_t(w.size()), MinLetters,
                                  MinLetters, ph.data());
            for (const uint8_t b : ph)
                breaks += b;
        }
        benchmark::DoNotOptimize(breaks);
    }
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
BENCHMARK_CAPTURE(DictionaryWords, German, German)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AutoPositions, ColdEnglish, English, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AutoPositions, WarmEnglish, English, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ServiceWords, English, English)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LibhyphenWords, English, English)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DictionaryWords, English, English)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TableLoad, hyph_de_DE_dic, GermanDic)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TableLoad, TeX_hyph_de_1996, GermanTeX)->Unit(benchmark::kMillisecond);
BENCHMARK(BindPlugin)->Unit(benchmark::kMicrosecond);

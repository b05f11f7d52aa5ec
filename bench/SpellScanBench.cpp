// Words per second of the spell check's walk over a 1 MB English main text
// with Debian's en_US dictionary: every word known (the word-character and
// plain-text path, each word asked once), and 5 % misspelt (each of those
// shown with its suggestions). Reported: words per second and the share of
// the time spent in Hunspell. Beside them the hunspell program lists the
// misspellings of the same plain text (hunspell -l).
#include "WindowBenchSupport.h"

#include "editor/spelling/TSCDefault.h"
#include "editor/spelling/TSCHunSpell.h"
#include "editor/spelling/TSpellEngines.h"
#include "editor/spelling/TSpellScan.h"

#include <benchmark/benchmark.h>

#include <QProcess>
#include <chrono>

namespace {

const QString Dictionaries = QStringLiteral("/usr/share/hunspell/");
constexpr int32_t English = 1033;

using TClock = std::chrono::steady_clock;

// Hunspell with the time of its calls added up.
class TTimedHunSpell : public TSCHunSpell {
public:
    explicit TTimedHunSpell(double& seconds) : TSCHunSpell({Dictionaries}), FSeconds(seconds) {}
    bool MustAsk(const QString& Wort, char32_t FollowingChar) override
    {
        const auto start = TClock::now();
        const bool ask = TSCHunSpell::MustAsk(Wort, FollowingChar);
        FSeconds += std::chrono::duration<double>(TClock::now() - start).count();
        return ask;
    }
    void GetSuggestions(const QString& Wort, QStringList& SL) override
    {
        const auto start = TClock::now();
        TSCHunSpell::GetSuggestions(Wort, SL);
        FSeconds += std::chrono::duration<double>(TClock::now() - start).count();
    }

private:
    double& FSeconds;
};

// About 1 MB of known words in paragraphs; every twentieth word misspelt
// when asked. Gives the number of words.
QByteArray EnglishText(bool misspelt, int64_t& words)
{
    static const char* const known[] = {"the", "edition", "of", "manuscript", "shows", "a", "variant", "reading",
                                        "in", "witness", "and", "commentary", "gives", "conjecture", "for", "text"};
    static const char* const wrong[] = {"teh", "editoin", "fo", "manuscirpt", "shwos", "aa", "varaint", "raeding",
                                        "ni", "witnes", "adn", "comentary", "gievs", "conjecutre", "fro", "txet"};
    QByteArray text;
    words = 0;
    while (text.size() < (1 << 20)) {
        for (int k = 0; k < 12; ++k, ++words) {
            const int i = int(words % 16);
            text += (misspelt && words % 20 == 19 ? wrong[i] : known[i]);
            text += k == 11 ? ".\r\n" : " ";
        }
    }
    return text;
}

void BM_SpellScan(benchmark::State& state)
{
    BenchApp().Context->SetDataFolder(BenchApp().Temp.path());
    int64_t words = 0;
    const QByteArray text = EnglishText(state.range(0) != 0, words);
    TDChild& w = ShowInWindow("{Fn1033\\" + text.left(text.size() - 2) + "\\F}\r\n", QSize(800, 600));
    double inHunspell = 0;
    double total = 0;
    int64_t shown = 0;
    for (auto _ : state) {
        TSpellEngines engines({[&] { return std::make_unique<TTimedHunSpell>(inHunspell); },
                               [] { return std::make_unique<TSCDefault>(); }});
        w.SetCaretMark(1, -1);
        const auto start = TClock::now();
        TSpellScan scan(w, engines);
        while (scan.CheckNext())
            ++shown;
        total += std::chrono::duration<double>(TClock::now() - start).count();
    }
    state.counters["words/s"] = benchmark::Counter(double(words) * double(state.iterations()) / total);
    state.counters["shown"] = double(shown) / double(state.iterations());
    state.counters["in Hunspell %"] = 100.0 * inHunspell / total;
    state.SetLabel(state.range(0) != 0 ? "5 % misspelt" : "every word known");
}
BENCHMARK(BM_SpellScan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HunspellProgram(benchmark::State& state)
{
    int64_t words = 0;
    const QByteArray text = EnglishText(state.range(0) != 0, words);
    int64_t listed = 0;
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral("hunspell"), {"-i", "UTF-8", "-d", Dictionaries + "en_US", "-l"});
        p.waitForStarted();
        p.write(text);
        p.closeWriteChannel();
        p.waitForFinished(-1);
        listed = p.readAllStandardOutput().count('\n');
    }
    state.counters["words/s"] = benchmark::Counter(double(words), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["listed"] = double(listed);
    state.SetLabel(state.range(0) != 0 ? "hunspell -l, 5 % misspelt" : "hunspell -l, every word known");
}
BENCHMARK(BM_HunspellProgram)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

// Find again, replace all and sorting in a document window over a 1 MB
// main text: find-again hits per second for a plain text, a regular
// expression and a format, replacements per second for replace all (window
// updates suppressed, as replace all does), and sorting 1,000 and 10,000
// paragraphs; beside them pcre2grep -c over the same text as plain UTF-8.
#include "WindowBenchSupport.h"

#include "core/search/FindReplData.h"
#include "core/text/PlainText.h"
#include "editor/markup/ReplaceAll.h"
#include "editor/textops/SearchUntil.h"
#include "editor/textops/SortParagraphs.h"
#include "editor/textops/TTextOpsDialogs.h"
#include "editor/textops/WindowSearch.h"
#include "document/TDateien.h"
#include "reference/TFrameSorting.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <chrono>
#include <random>

namespace {

// Generated marked-up text is shown in a real document window, and the editor's own search,
// replace and sort run on it. Find settings travel through one shared FindReplData object, so
// SetFind comes before a search and the caret is put at the text's start. Replacing and sorting
// change the document, so those rounds each open a new window outside the timing. The pcre2grep
// peer needs no window: it times a child process over a file.
constexpr int64_t MB = 1 << 20;

// "gallia" must stay in this list, since both search patterns look for it. It is one of 16 words,
// so about every sixteenth word is a hit.
const char* const Words[] = {"lorem", "ipsum", "dolor", "sit", "amet", "caesar", "gallia", "est", "omnis",
                             "divisa", "partes", "tr\xC3\xA8s", "quarum", "Belgae", "Aquitani", "c\xC3\xA6teri"};

// Paragraphs of about 60 words, a bold or italic word now and then.
QByteArray Paragraphs(int64_t bytes, int64_t paragraphs, uint32_t seed)
{
    // The seed is fixed and the draws use plain remainders, so equal arguments give the same text
    // in every run.
    std::mt19937 rng(seed);
    QByteArray body;
    int64_t made = 0;
    int inParagraph = 0;
    const int perParagraph = paragraphs > 0 ? 6 : 60;
    // A positive paragraph count overrides the byte limit: Paragraphs(0, 1000, 11) makes 1,000
    // paragraphs of six words. Otherwise words are added until the size is reached, so the text
    // may end inside a paragraph, without a line end.
    while (paragraphs > 0 ? made < paragraphs : body.size() < bytes) {
        // Of the 40 rolls, 0 gives bold and 1 italic, so about one word in 40 carries each format.
        const int roll = int(rng() % 40);
        const char* word = Words[rng() % std::size(Words)];
        if (roll == 0)
            body += QByteArray("{Fb+\\") + word + "\\F} ";
        else if (roll == 1)
            body += QByteArray("{Fi+\\") + word + "\\F} ";
        else
            body += QByteArray(word) + ' ';
        if (++inParagraph == perParagraph) {
            body += "\r\n";
            inParagraph = 0;
            ++made;
        }
    }
    return body;
}

const QByteArray& OneMB()
{
    static const QByteArray text = Paragraphs(MB, 0, 7);
    return text;
}

void CloseAll()
{
    // Pending events are run here too, so that they do not fall into a later timed stretch.
    for (TDatei* d : Dateien().GetAll())
        d->CloseWithoutSaving();
    QApplication::processEvents();
}

void SetFind(int64_t kind)
{
    TFindReplData& data = FindReplData();
    // The object outlives each benchmark, so settings of an earlier kind are cleared before new
    // ones are made.
    data.Undefine();
    if (kind == 0) {
        data.Find->Str = QStringLiteral("gallia");
    } else if (kind == 1) {
        data.Find->Str = QStringLiteral("g[a-z]+ia");
        data.Find->Flags = TFindData::RegularExpression;
    } else {
        data.Find->Schrift = TSchrift::UndefinedInstance();
        data.Find->Schrift.SetFontStyle(TSchrift::fsBold, true);
    }
}

// args: 0 plain text, 1 regular expression, 2 bold format. Each iteration
// steps through 200 hits from where the last one stopped.
void FindAgainHits(benchmark::State& state)
{
    TDChild& w = ShowInWindow(OneMB(), QSize(800, 600));
    SetFind(state.range(0));
    SearchUntil() = -1;
    w.SetCaretMark(w.PosFirst(), -1);
    int64_t hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i) {
            // A try without a hit moves the caret back to the start and still uses up one of the
            // 200 steps: with one such try, 199 hits are counted.
            if (WindowSearch::FindFormat(w) <= 0)
                w.SetCaretMark(w.PosFirst(), -1);
            else
                ++hits;
        }
    }
    state.counters["hits/s"] = benchmark::Counter(double(hits), benchmark::Counter::kIsRate);
    CloseAll();
}

void ReplaceAllInOneMB(benchmark::State& state)
{
    int64_t replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TDChild& w = ShowInWindow(OneMB(), QSize(800, 600));
        SetFind(0);
        // The replacement does not contain "gallia", so it cannot be found again, and it is not in
        // Words, so each "galxia" counted afterwards comes from a replacement.
        FindReplData().Repl->Str = QStringLiteral("galxia");
        w.SetCaretMark(w.PosFirst(), -1);
        state.ResumeTiming();
        ReplaceAll(w);
        state.PauseTiming();
        replaced += w.Part().CountString(1, w.PosLast(), QStringLiteral("galxia"));
        CloseAll();
        // The timer has to be running when the round ends, because the next round begins by
        // pausing it.
        state.ResumeTiming();
    }
    state.counters["replacements/s"] = benchmark::Counter(double(replaced), benchmark::Counter::kIsRate);
}

// Keys are the paragraphs' texts as UTF-8.
class TTextKeySort : public TSortChoice, public TFrameSorting {
public:
    // One object is both the choice and the sorting, so the choice must live as long as the
    // sorting is in use.
    TFrameSorting& Sorting() override { return *this; }
    QByteArray SortKey(const QString& Text) override { return Text.toUtf8(); }
    bool Descending() const override { return false; }
    void InitSorting() override {}
    int32_t SortKeySize() const override { return 64; }
    void DoneSorting() override {}
};

// Answers in place of the sort dialog, so the sort runs without a user.
class TBenchSortDialogs : public TTextOpsDialogs {
public:
    std::unique_ptr<TSortChoice> SortParagraphs(TDChild&) override { return std::make_unique<TTextKeySort>(); }
};

// args: paragraphs.
void SortParagraphsBench(benchmark::State& state)
{
    TTextOpsDialogs::Install(std::make_unique<TBenchSortDialogs>());
    const QByteArray text = Paragraphs(0, state.range(0), 11);
    for (auto _ : state) {
        state.PauseTiming();
        // Each round sorts a new document, as the last one is already in order.
        TDChild& w = ShowInWindow(text, QSize(800, 600));
        state.ResumeTiming();
        if (!SortParagraphs::Sort(w, w.PosFirst(), w.PosLast() - 8))
            state.SkipWithError("nothing sorted");
        state.PauseTiming();
        CloseAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    TTextOpsDialogs::Install(nullptr);
}

// pcre2grep -c over the same text as plain UTF-8: args 0 plain, 1 regex.
void Pcre2grepCount(benchmark::State& state)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pcre2grep")).isEmpty()) {
        state.SkipWithError("pcre2grep not installed");
        return;
    }
    BenchApp();
    const QString path = BenchApp().Temp.filePath(QStringLiteral("plain.txt"));
    {
        // The block's end closes the file, so all bytes are written before pcre2grep reads it.
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        std::unique_ptr<TDCFile> part = TDCFile::CreateVirtual(nullptr, OneMB().constData());
        out.write(part->GetPlainString(0, part->PosLast(), 0));
    }
    const QString pattern = state.range(0) == 0 ? QStringLiteral("gallia") : QStringLiteral("g[a-z]+ia");
    for (auto _ : state) {
        QProcess process;
        const auto start = std::chrono::steady_clock::now();
        // The time includes starting the process. With -c it counts matching lines, not hits: a
        // paragraph with four matches counts once.
        process.start(QStringLiteral("pcre2grep"), {QStringLiteral("-c"), pattern, path});
        process.waitForFinished(-1);
        const auto stop = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    }
    // The size is that of the plain file, which lacks the markup of OneMB.
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}

}  // namespace

BENCHMARK(FindAgainHits)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"kind"})->Unit(benchmark::kMillisecond);
// Without a fixed count the library would repeat until enough timed work was done, with an untimed
// window set-up in each round.
BENCHMARK(ReplaceAllInOneMB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SortParagraphsBench)->Arg(1000)->Arg(10000)->ArgNames({"paragraphs"})->Unit(benchmark::kMillisecond);
// Manual time makes the library use the values given to SetIterationTime.
BENCHMARK(Pcre2grepCount)->Arg(0)->Arg(1)->ArgNames({"regex"})->UseManualTime()->Unit(benchmark::kMillisecond);

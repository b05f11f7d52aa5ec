// The footnote repair on parts of 50, 200 and 1000 entries whose marks are
// partly shifted, with 0, 1 and 5 marks that no entry belongs to: the
// alignment search alone (alignments evaluated) beside the banded dynamic
// programme that checks it, and the whole repair of a document's part.

#include "FootnoteAlignmentOracle.h"
#include "QrxContainer.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/FootnoteAlignment.h"
#include "document/text/entries/TAppFile.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "text/TFakeLineLayout.h"
#include "BenchContext.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace {

constexpr int32_t WordsPerEntry = 12;

struct TPart {
    std::vector<int32_t> Entries;
    std::vector<int32_t> Marks;
    uint64_t Penalty = 0;  // the text's word count
};

// Entries about every WordsPerEntry words; a fifth of the marks moved by up
// to three words, then the unmatched marks added at random words.
const TPart& PartFor(int32_t entries, int32_t unmatched)
{
    static std::map<std::pair<int32_t, int32_t>, TPart> parts;
    TPart& part = parts[{entries, unmatched}];
    if (!part.Entries.empty())
        return part;
    std::mt19937 rng(uint32_t(entries) * 100u + uint32_t(unmatched));
    const int32_t words = entries * WordsPerEntry;
    part.Penalty = uint64_t(words);
    std::set<int32_t> marks;
    for (int32_t k = 0; k < entries; ++k) {
        const int32_t w = k * WordsPerEntry + 1 + int32_t(rng() % 8);
        part.Entries.push_back(w);
        marks.insert(rng() % 5 == 0 ? w + int32_t(rng() % 7) - 3 : w);
    }
    while (int32_t(marks.size()) < entries + unmatched)
        marks.insert(int32_t(rng() % uint32_t(words)));
    part.Marks.assign(marks.begin(), marks.end());
    return part;
}

void Search(benchmark::State& state)
{
    const TPart& part = PartFor(int32_t(state.range(0)), int32_t(state.range(1)));
    int64_t evaluated = 0;
    uint64_t cost = 0;
    for (auto _ : state) {
        const FootnoteAlignment::TResult result = FootnoteAlignment::Search(part.Entries, part.Marks, part.Penalty);
        evaluated = result.Evaluated;
        cost = result.Cost;
        benchmark::DoNotOptimize(cost);
    }
    state.counters["alignments"] = double(evaluated);
    state.counters["cost"] = double(cost);
    state.counters["optimum"] = double(BandedAlignmentOptimum(part.Entries, part.Marks, part.Penalty));
}

void BandedDP(benchmark::State& state)
{
    const TPart& part = PartFor(int32_t(state.range(0)), int32_t(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(BandedAlignmentOptimum(part.Entries, part.Marks, part.Penalty));
}

// A main text of 12 words per entry with a mark of apparatus part 1 behind
// the words of the marks above (mark words count the two delimiters of
// every earlier mark), and the apparatus as it was before the marks moved.
struct TDocumentParts {
    QByteArray Text;
    QByteArray Apparatus;
};

TDocumentParts DocumentFor(int32_t entries, int32_t unmatched)
{
    std::mt19937 rng(uint32_t(entries) * 100u + uint32_t(unmatched));
    const int32_t words = entries * WordsPerEntry;
    std::set<int32_t> behind;  // plain words followed by a mark
    std::vector<int32_t> own;
    for (int32_t k = 0; k < entries; ++k) {
        const int32_t w = k * WordsPerEntry + 4;
        own.push_back(w);
        behind.insert(rng() % 5 == 0 ? w + int32_t(rng() % 5) - 2 : w);
    }
    while (int32_t(behind.size()) < entries + unmatched)
        behind.insert(int32_t(rng() % uint32_t(words)));
    TDocumentParts parts;
    int32_t marks = 0;
    for (int32_t w = 0; w < words; ++w) {
        parts.Text += "w" + QByteArray::number(w);
        if (behind.count(w) != 0) {
            const QByteArray n = QByteArray::number(++marks);
            parts.Text += "{ A1|I" + n + "|Z1\\{F\\" + n + "\\F}\\ }";
        }
        parts.Text += w % 12 == 11 ? "\r\n" : " ";
    }
    parts.Text += "end\r\n";
    for (int32_t k = 0; k < entries; ++k)
        parts.Apparatus += "{W\xC2\x81" + QByteArray::number(own[size_t(k)] + 2 * k + 1) + "\\#\\W} note\r\n";
    return parts;
}

// Answers every question with its default button (Yes to go on when the
// counts differ) without printing it.
class TQuietInteraction : public THeadlessInteraction {
public:
    int32_t MessageBox(const QString&, const QString&, uint32_t flags) override { return DefaultButtonOf(flags); }
};

struct TRepairContext : TBenchContext {
    TRepairContext()
    {
        Context->SetUI(std::make_unique<TQuietInteraction>());
        InstallFakeLineLayout(60);
    }
};

// The part's entries are put back before every run, outside the timing.
void RepairFootnotes(benchmark::State& state)
{
    TRepairContext b;
    const TDocumentParts parts = DocumentFor(int32_t(state.range(0)), int32_t(state.range(1)));
    const QByteArray bytes = QrxContainer(
        {{"Format", "\\Version=100400\\nNotes=1\\nApparatus=1"}, {"Text", parts.Text}, {"Apparatus1", parts.Apparatus}});
    const QString path = b.Temp.path() + "/bench.qrx";
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    TDatei* D = TDatei::Open(path, nullptr, false);
    TAppFile& app = *D->Format->AppFile(1);
    app.FootnoteStyle = 1;
    for (auto _ : state) {
        state.PauseTiming();
        app.Insert(0, app.PosLast() - 3, parts.Apparatus.constData());
        state.ResumeTiming();
        app.RepairFootnotes();
    }
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (int64_t entries : {50, 200, 1000})
        for (int64_t unmatched : {0, 1, 5})
            b->Args({entries, unmatched});
    b->ArgNames({"entries", "unmatched"})->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(Search)->Apply(Sizes);
BENCHMARK(BandedDP)->Apply(Sizes);
BENCHMARK(RepairFootnotes)->Apply(Sizes);

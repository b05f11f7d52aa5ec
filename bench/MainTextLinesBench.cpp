// Lines of the main text without a window: Pos2Zeile and the chapter line
// label per call, answered from the line cache, from the page-break state
// and by layout from the chapter start, side by side; the cache growing
// with a fixed-width breaker and with the classic engine; index numbers.
#include "app/TPrintLineLayout.h"
#include "core/format/TFontList.h"
#include "core/markup/TTextStatus.h"
#include "document/TUmbruch.h"
#include "document/text/part/TDocumentEvents.h"
#include "document/text/part/TDateiBasic.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/TAppContext.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <random>

namespace {

// Lines of at most 70 bytes, broken after a space; CR LF ends a paragraph.
class TFixedWidthLayout : public TLineLayout {
public:
    // Scans from S.ActPos and leaves S.ActPos at the start of the next line. The 68-byte sentence
    // fits on one line, but after a 7-byte chapter mark it reaches the limit inside "Belgae.", so
    // the break falls before that word and such a chapter has 41 lines.
    TLineHeight NextLine(TDCFile& F, TTextStatus& S) override
    {
        int32_t p = S.ActPos;
        // Position just after the last space seen. Without a space in the line, the cut is made at
        // the limit itself, so a long word is split and the position still moves forward.
        int32_t space = -1;
        int32_t end = -1;
        for (; p < F.PosLast() && end < 0; ++p) {
            const uint8_t c = F.GetChar(p);
            if (c == '\r')
                end = p + 2;
            else if (c == '{' && F.GetChar(p + 1) == 'C') {
                // A chapter mark sets the line number the chapter starts from; the increment at
                // the end of the method then counts the line that holds the mark.
                TChapter ch;
                F.GetChapterData(p + 2, ch);
                S.nKZeile = ch.LineNumber;
            } else if (c == ' ')
                space = p + 1;
            else if (p - S.ActPos >= 70)
                end = space > S.ActPos ? space : p;
        }
        // No break found means the text ran out, and the last line takes all that is left.
        S.ActPos = end < 0 ? F.PosLast() : end;
        ++S.nKZeile;
        return {100, 20};
    }
};

// The least a document must offer for a text without a window. Both pointers are borrowed from
// TBench, and FState stays null until FillState sets it.
class TBenchDatei : public TDateiBasic, public TDocumentEvents {
public:
    bool HasUndos() const override { return false; }
    void AddUndo(std::unique_ptr<TUndo>, int32_t) override {}
    void SetUndo(int32_t, bool) override {}
    TDateiFormatBasic* DateiFormat() override { return nullptr; }
    TDCFile* TxtFile() override { return FText; }
    void UpdateWordChanges() override {}
    double DateiID() const override { return 0.5; }
    TPageBreakState* PageBreakState() override { return FState; }

    TDCFile* FText = nullptr;
    TPageBreakState* FState = nullptr;
};

// Doc is declared before Text, which is given its address, and so outlives it; Temp comes first
// because the context uses its folder.
struct TBench {
    explicit TBench(int32_t bytes, bool classic = false)
    {
        // Must be set before the TAppContext is built, so that settings are looked up in the
        // temporary folder and not in the user's own.
        qputenv("XDG_CONFIG_HOME", Temp.path().toUtf8());
        Context = std::make_unique<TAppContext>();
        Context->SetTempFolder(Temp.path());
        if (classic)
            TLineLayout::Install(std::make_unique<TPrintLineLayout>());
        else
            TLineLayout::Install(std::make_unique<TFixedWidthLayout>());
        QByteArray text;
        int32_t chapter = 1;
        // Whole chapters are added until the size is reached, so the text may run over by up to
        // one chapter of about 2800 bytes.
        while (text.size() < bytes) {
            text += "{C\\" + QByteArray::number(chapter++) + "\\C}";
            for (int i = 0; i < 40; ++i)
                text += "Gallia est omnis divisa in partes tres, quarum unam incolunt Belgae.\r\n";
        }
        Text = TTxtFile::CreateVirtual(&Doc, text.constData());
        Doc.FText = Text.get();
        if (classic) {
            // Only the classic engine gets a font and a column width; the fixed-width breaker
            // reads neither.
            TAbsatzTeil& p = Text->Ab.A[0];
            p.Schrift = DefaultSchrift;
            p.Schrift.NID = int16_t(FontList().GetID(QStringLiteral("Liberation Serif")));
            p.Left = 0;
            p.Right = 1200;
        }
    }
    // Positions run from 1 to PosLast - 6. Ascending ones are evenly spread: with PosLast - 6 =
    // 1048576 and n = 4096 the step is 256, giving 1, 257, 513. The product needs 64 bits for the
    // 10 MB text.
    std::vector<int32_t> Positions(bool ascending, int32_t n)
    {
        // The fixed seed gives each run the same random positions.
        std::mt19937 rng(7);
        std::vector<int32_t> out;
        for (int32_t i = 0; i < n; ++i)
            out.push_back(ascending ? 1 + int32_t(int64_t(i) * (Text->PosLast() - 6) / n)
                                    : 1 + int32_t(rng() % uint32_t(Text->PosLast() - 6)));
        return out;
    }
    // Page records holding every line the cache knows.
    void FillState()
    {
        // The records below are copied from the line cache, so it has to reach the end of the text
        // first.
        Text->GetLinePositions(Text->PosLast());
        State = std::make_unique<TUmbruch>(nullptr);
        int32_t start = 1, page = 1;
        // A cached line stores where it ends, which is where the next one starts. Lines with A =
        // 71 and 141 become records starting at 1 and 71, while p.A moves from 70 to 140 and ends
        // as the last position of the page. A page is full at 40 lines.
        for (const auto& line : Text->LinePositions()) {
            TUmbruchPage& p = State->GetPages(page);
            p.Zeilen.push_back({start, line.FKZ == 0 ? 1 : std::abs(line.FKZ), 0});
            p.A = line.A - 1;
            start = line.A;
            if (p.Zeilen.size() == 40)
                ++page;
        }
        State->SetNeed(0x410);
        // Handed to the document only once it is complete; until here the cache was filled with no
        // page-break state present.
        Doc.FState = State.get();
    }

    QTemporaryDir Temp;
    std::unique_ptr<TAppContext> Context;
    TBenchDatei Doc;
    std::unique_ptr<TTxtFile> Text;
    std::unique_ptr<TUmbruch> State;
};

// The values are passed as the third benchmark argument. ByLayout prepares nothing before the
// loop.
enum TSource { FromCache = 0, FromState = 1, ByLayout = 2 };

// args: megabytes, ascending (1) or random (0), source. Query answers one
// position.
template <class Query>
void RunQueries(benchmark::State& state, Query query)
{
    // Shifting by 20 turns megabytes into bytes, so 10 becomes 10485760.
    TBench bench(int32_t(state.range(0)) << 20);
    const auto source = TSource(state.range(2));
    if (source == FromCache)
        bench.Text->GetLinePositions(bench.Text->PosLast());
    if (source == FromState)
        bench.FillState();
    // Drawn before timing starts; the loop goes round these 4096 positions again when it needs
    // more.
    const std::vector<int32_t> positions = bench.Positions(state.range(1) != 0, 4096);
    size_t i = 0;
    for (auto _ : state)
        query(*bench.Text, positions[i++ % positions.size()], source == FromState);
}

void Pos2Zeile(benchmark::State& state)
{
    RunQueries(state, [](TTxtFile& text, int32_t A, bool usePage) {
        int32_t zl1 = 0, zl2 = 0, zl3 = 0;
        text.Pos2Zeile(A, zl1, zl2, zl3, usePage);
        benchmark::DoNotOptimize(zl2);
    });
}

void Pos2ChapterZeilenNr(benchmark::State& state)
{
    // Kept outside the query so that all calls write to the same label. The page flag is ignored
    // here.
    QByteArray label;
    RunQueries(state, [&label](TTxtFile& text, int32_t A, bool) {
        text.Pos2ChapterZeilenNr(A, label, 0, true);
        benchmark::DoNotOptimize(label.data());
    });
}

void LineCacheArgs(benchmark::internal::Benchmark* b)
{
    // Two sizes, two orders and three sources make twelve runs for each benchmark.
    for (int64_t mb : {1, 10})
        for (int64_t ascending : {0, 1})
            for (int64_t source : {FromCache, FromState, ByLayout})
                b->Args({mb, ascending, source});
    b->Unit(benchmark::kMicrosecond);
}

// args: classic engine (1) or the fixed-width breaker (0).
void GetLinePositions(benchmark::State& state)
{
    TBench bench(1 << 20, state.range(0) != 0);
    int64_t lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Empties the cache outside the measured time; otherwise later iterations would find the
        // lines already there.
        bench.Text->ResetAll();
        state.ResumeTiming();
        // The classic engine stops at position 200000 instead of the end of the text, so compare
        // the two by lines per second and not by time per iteration.
        bench.Text->GetLinePositions(state.range(0) != 0 ? 200000 : bench.Text->PosLast());
        lines += int64_t(bench.Text->LinePositions().size());
    }
    state.counters["lines/s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsRate);
}

void PossToIndex(benchmark::State& state)
{
    TBench bench(1 << 20);
    bench.Text->ChapterAndLine = 2;
    const std::vector<int32_t> positions = bench.Positions(false, 4096);
    size_t i = 0;
    for (auto _ : state) {
        const int32_t a = positions[i++ % positions.size()];
        // Positions go no higher than PosLast - 6, so a + 4 stays inside the text.
        benchmark::DoNotOptimize(bench.Text->PossToIndex(a, a + 4, a, a + 4, 0));
    }
}

}  // namespace

BENCHMARK(Pos2Zeile)->Apply(LineCacheArgs);
BENCHMARK(Pos2ChapterZeilenNr)->Apply(LineCacheArgs);
BENCHMARK(GetLinePositions)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PossToIndex)->Unit(benchmark::kMicrosecond);

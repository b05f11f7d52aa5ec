// Background pagination after an edit, on the dense edition of the page
// make-up benchmark (3,000 paragraphs with two apparatus parts and notes)
// and the real line engines, with the real clock and a real 100 ms tick:
// the wall time from the keystroke until every page is laid out again,
// the ticks and pages that took, the longest stall of the main thread in
// a tick, and beside them the design bound 1 s + pages x (100 ms + ms per
// page) from the page time measured in the same run; the gap is what the
// scheduling costs. The peer lays out the same pages in one go,
// unthrottled, as the full pagination does; it too takes the stored pages
// back once a page meets its stored one.
#include "BenchContext.h"
#include "MakeupEdition.h"
#include "app/TPrintLineLayout.h"
#include "core/TPreferences.h"
#include "document/BackgroundLevel.h"
#include "document/TDatei.h"
#include "document/TUmbruch.h"
#include "document/seams/TDateiShell.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TLineLayout.h"
#include "print/arrange/TPrintOuts.h"
#include "print/manager/TPOManager.h"
#include "print/pages/TDateiPrint.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using TClockNs = std::chrono::steady_clock;
constexpr auto TickPeriod = std::chrono::milliseconds(100);

double Ms(TClockNs::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

TDatei* DenseEdition(int32_t Size)
{
    return TMakeupEdition::Dense(Size).Open();
}

// Counts the pages the layout makes in the foreground: each shows its
// status text.
class TPageCountingShell : public TDateiShell {
public:
    void SetStatusLine(const QString& text) override
    {
        if (text.startsWith(QStringLiteral("Calculating Page")))
            ++Pages;
    }
    int32_t Pages = 0;
};

// The edits: a word inserted renumbers every later word, so each later
// entry meets another word and every later page changes; a word made three
// letters longer keeps the words' numbers, and the pages meet their stored
// ones again once the line breaks do.
enum TBenchEdit { WordInserted = 0, WordLengthened = 1 };

// An edit inside the first paragraph that starts on page Page: from
// there on the history no longer holds.
void EditOnPage(TPrintOuts& Outs, int32_t Page, int32_t Edit = WordInserted)
{
    Outs.GetPage(Page, false);
    TDateiPrint& P = Outs.PO(1);
    TTxtFile& text = *P.Datei()->Format->TxtFile;
    // On page 1 the paragraph is the text's first; there is no page 0 to go to.
    if (Page > 1)
        Outs.GetPage(Page - 1, false);
    const int32_t from = Page > 1 ? P.StBActPos() : 1;
    const int32_t at = std::max(int32_t(text.GetAnsiString(from, from + 400).indexOf(' ')) + from, from);
    if (Edit == WordLengthened)
        text.Insert(at + 1, at + 2, "que");
    else
        text.Insert(at, at + 1, " nova");
}

struct TBackgroundRun {
    double WallMs = 0;
    double MaxStallMs = 0;
    double PageMs = 0;  // mean of the steps that made a page
    int32_t Pages = 0;
    int32_t Ticks = 0;  // timer events from the keystroke on
};

// Ticks every 100 ms from the keystroke until the group has no page left
// to make and its history holds again.
TBackgroundRun PaginateInBackground(TPOManager& Manager, TPrintOuts& Outs)
{
    TBackgroundRun run;
    const auto keystroke = TClockNs::now();
    Manager.NotIdle();
    double pageSum = 0;
    auto next = keystroke + TickPeriod;
    while (Outs.HasNextPage() || !Outs.IsValidHistory() || Outs.UpdateStage() == 2) {
        std::this_thread::sleep_until(next);
        next += TickPeriod;
        const int32_t before = Outs.nSeite();
        const bool making = Outs.UpdateStage() == 2;
        const auto t0 = TClockNs::now();
        Manager.Timer();
        ++run.Ticks;
        const double stall = Ms(TClockNs::now() - t0);
        run.MaxStallMs = std::max(run.MaxStallMs, stall);
        if (making && Outs.nSeite() != before) {
            pageSum += stall;
            ++run.Pages;
        }
        if (TClockNs::now() > next)
            next = TClockNs::now() + TickPeriod;  // a late tick waits a whole period, as a timer does
    }
    run.WallMs = Ms(TClockNs::now() - keystroke);
    run.PageMs = run.Pages > 0 ? pageSum / run.Pages : 0;
    return run;
}

// The edits both the background pagination and the layout in one go meet.
void AfterEditRows(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"size", "edit on page", "edit"})
        ->Args({300, 1, WordInserted})
        ->Args({300, 150, WordInserted})
        ->Args({300, 299, WordInserted})
        ->Args({300, 299, WordLengthened})
        ->Args({30, 15, WordInserted})  // a quick look
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

void BM_BackgroundPaginationAfterEdit(benchmark::State& state)
{
    const int32_t size = int32_t(state.range(0));
    const int32_t page = int32_t(state.range(1));
    const int32_t edit = int32_t(state.range(2));
    TBenchContext context;
    TLineLayout::Install(std::make_unique<TPrintLineLayout>());
    SetPowerStatusSource([] { return TACLineStatus::Online; });
    Preferences().BackgroundLayoutAC = 1;
    Preferences().BackgroundReferencesAC = 0;  // pagination only
    TDatei* D = DenseEdition(size);
    TPOManager manager;
    TPrintOuts& outs = *manager.GetPrintOuts(D, false);
    outs.GetPage(1000, false);
    TBackgroundRun run;
    for (auto _ : state) {
        EditOnPage(outs, page, edit);
        run = PaginateInBackground(manager, outs);
    }
    state.counters["pages"] = outs.nPrintedPages();
    state.counters["pages made"] = run.Pages;
    state.counters["ticks"] = run.Ticks;
    state.counters["wall ms"] = run.WallMs;
    state.counters["bound ms"] = 1000.0 + run.Pages * (100.0 + run.PageMs);
    state.counters["ms/page"] = run.PageMs;
    state.counters["max stall ms"] = run.MaxStallMs;
}
BENCHMARK(BM_BackgroundPaginationAfterEdit)->Apply(AfterEditRows);

// The same pages in one go, as the full pagination lays them out.
void BM_UnthrottledPaginationAfterEdit(benchmark::State& state)
{
    const int32_t size = int32_t(state.range(0));
    const int32_t page = int32_t(state.range(1));
    const int32_t edit = int32_t(state.range(2));
    TBenchContext context;
    TLineLayout::Install(std::make_unique<TPrintLineLayout>());
    auto shell = std::make_unique<TPageCountingShell>();
    TPageCountingShell& counted = *shell;
    SetDateiShell(std::move(shell));
    TDatei* D = DenseEdition(size);
    TPrintOuts outs(D);
    outs.GetPage(1000, false);
    for (auto _ : state) {
        EditOnPage(outs, page, edit);
        const int32_t valid = outs.ValidHistory();
        D->Umbruch->SetNeed(0x02);
        counted.Pages = 0;
        const auto t0 = TClockNs::now();
        outs.GetUmbruch(std::max(valid, 1));
        state.counters["wall ms"] = Ms(TClockNs::now() - t0);
        state.counters["pages"] = outs.nPrintedPages();
        state.counters["pages made"] = counted.Pages;
    }
}
BENCHMARK(BM_UnthrottledPaginationAfterEdit)->Apply(AfterEditRows);

}  // namespace

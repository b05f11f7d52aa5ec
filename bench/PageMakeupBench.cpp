// Full pagination of generated editions through the page make-up of their
// group, on the real line engines: plain prose, a dense edition with two
// apparatus parts and a notes part (about an entry a line), the same with
// the notes at the section ends, and a two-document group whose notes
// float to the facing page. Each page is made as the full pagination
// makes it (the page, then its page-break record), timed one by one.
// Beside them, HarfBuzz shaping of the plain text alone: the floor.
//
// The peer, pdflatex with reledmac, typesets the dense edition: its three
// runs include writing the PDF, which the make-up here does not.
#include "BenchContext.h"
#include "HarfBuzzFloor.h"
#include "MakeupEdition.h"
#include "QrxContainer.h"
#include "ReledmacPeer.h"
#include "app/TPrintLineLayout.h"
#include "core/format/TFontList.h"
#include "core/GeneralProcs.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TLineLayout.h"
#include "layout/shaping/TScriptCaches.h"
#include "platform/shaping/TShapeFace.h"
#include "print/arrange/TPrintOuts.h"
#include "print/pages/TDateiPrint.h"
#include "print/pages/TPageLayoutSteps.h"
#include "print/pagestate/TPageHistory.h"

#include <benchmark/benchmark.h>

#include <hb.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

using TClockNs = std::chrono::steady_clock;

double Ms(TClockNs::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The default steps, timed where the page arrangement and the column
// balancing run.
class TTimedSteps : public TPageLayoutSteps {
public:
    int32_t Arrange(TDateiPrint& P, int32_t Mode) override
    {
        const auto t0 = TClockNs::now();
        const int32_t r = TPageLayoutSteps::Arrange(P, Mode);
        ArrangeTime += TClockNs::now() - t0;
        ++ArrangeCalls;
        return r;
    }
    int32_t BalanceColumns(TDateiPrint& P, TSpBlockInfo& Block, bool Justify, int32_t Extra) override
    {
        const auto t0 = TClockNs::now();
        const int32_t r = TPageLayoutSteps::BalanceColumns(P, Block, Justify, Extra);
        BalanceTime += TClockNs::now() - t0;
        ++BalanceCalls;
        return r;
    }
    TClockNs::duration ArrangeTime{};
    TClockNs::duration BalanceTime{};
    int64_t ArrangeCalls = 0;
    int64_t BalanceCalls = 0;
};

TDatei* OpenAt(const QString& Path, QList<std::pair<QByteArray, QByteArray>> Parts, const QString& Other = {})
{
    for (auto& part : Parts)
        if (part.first == "Format") {
            part.second += "\\FilePath=" + EncodeSettingValue(Path);
            if (!Other.isEmpty())
                part.second += "\\SecondaryDocs=" + TDateiFormat::FileListToString({Other}, QString());
        }
    const QByteArray bytes = QrxContainer(Parts);
    return TDatei::CreateVirtual(bytes.constData(), int32_t(bytes.size()));
}

enum TKind { Plain, Dense, DenseSectionNotes, FloatingGroup };

// Size × 10 paragraphs of forty words; no page count (the dense edition
// of size 300 lays out as 1,173 pages).
TDatei* MakeEdition(TKind Kind, int32_t Size, const QString& Folder)
{
    const int32_t paragraphs = Size * 10;
    if (Kind == Plain)
        return TMakeupEdition(1, paragraphs, 0, 0).Open();
    const int32_t lines = paragraphs * 4;
    TMakeupEdition edition(2, paragraphs, lines, lines / 3);
    edition.AddSecondApparatus(3);
    if (Kind == FloatingGroup) {
        const QString second = Folder + QStringLiteral("/Translation.qrx");
        TDatei* master = OpenAt(Folder + QStringLiteral("/Master.qrx"), edition.Parts("\\CombineFiles=6"), second);
        OpenAt(second, TMakeupEdition(4, paragraphs, 0, 0).Parts());
        return master;
    }
    TDatei* D = edition.Open();
    if (Kind == DenseSectionNotes) {
        TAppNotFile* AN = nullptr;
        for (uint16_t i = 1; D->Format->Anmerkung(i, AN); ++i)
            if (dynamic_cast<TNotFile*>(AN) != nullptr)
                AN->PrintAs = 8;
    }
    return D;
}

void BM_FullPagination(benchmark::State& state)
{
    const auto kind = TKind(state.range(0));
    const int32_t size = int32_t(state.range(1));
    TBenchContext context;
    TLineLayout::Install(std::make_unique<TPrintLineLayout>());
    TDatei* D = MakeEdition(kind, size, context.Temp.path());
    TTimedSteps steps;
    TPrintOuts outs(D, &steps);
    std::vector<double> perPage;
    int64_t lines = 0;
    TClockNs::duration total{};
    for (auto _ : state) {
        outs.ResetPages();
        steps = TTimedSteps();
        perPage.clear();
        lines = 0;
        const auto start = TClockNs::now();
        for (int32_t p = 1;; ++p) {
            const auto t0 = TClockNs::now();
            if (!outs.GetPage(p, false))
                break;
            for (int32_t i = 1; i <= outs.nPO(); ++i) {
                outs.PO(i).StoreUmbruchPage();
                lines += outs.PO(i).TxtSpB().nZ();
            }
            perPage.push_back(Ms(TClockNs::now() - t0));
        }
        total = TClockNs::now() - start;
    }
    const double pages = double(std::max<size_t>(perPage.size(), 1));
    std::vector<double> sorted = perPage;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) { return sorted.empty() ? 0.0 : sorted[size_t(q * double(sorted.size() - 1))]; };
    const TPageHistory* history = outs.PO(1).PageHistory();
    const int32_t stored = history->Count();
    state.counters["pages"] = double(perPage.size());
    state.counters["pages/s"] = pages / std::chrono::duration<double>(total).count();
    state.counters["ms/page p50"] = at(0.5);
    state.counters["ms/page p95"] = at(0.95);
    state.counters["ms/page max"] = sorted.empty() ? 0.0 : sorted.back();
    state.counters["us/line"] = lines > 0 ? Ms(total) * 1000.0 / double(lines) : 0.0;
    state.counters["Arrange/page"] = double(steps.ArrangeCalls) / pages;
    state.counters["Arrange share"] = Ms(steps.ArrangeTime) / Ms(total);
    state.counters["Balance/page"] = double(steps.BalanceCalls) / pages;
    state.counters["Balance share"] = Ms(steps.BalanceTime) / Ms(total);
    state.counters["history bytes/page"] = stored > 1 ? double(history->Offset(stored - 1)) / double(stored - 1) : 0.0;
}
BENCHMARK(BM_FullPagination)
    ->ArgNames({"edition", "size"})
    ->Args({Plain, 1000})
    ->Args({Dense, 300})
    ->Args({DenseSectionNotes, 300})
    ->Args({FloatingGroup, 300})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The plain edition's paragraphs shaped by HarfBuzz alone, in the
// edition's font: what line layout cannot beat.
void BM_HbShapeOfThePlainText(benchmark::State& state)
{
    TBenchContext context;
    const TMakeupEdition edition(1, int32_t(state.range(0)) * 10, 0, 0);
    TSchrift format = DefaultSchrift;
    format.NID = int16_t(FontList().GetID(QStringLiteral("Gentium")));
    format.Size = 120;
    const TShapeFont& font = *ScriptCaches().Font(ScriptCaches().Get(format));
    QList<QString> paragraphs;
    for (const QByteArray& p : edition.Text.split('\n'))
        paragraphs << QString::fromUtf8(p.trimmed());
    hb_buffer_t* buffer = hb_buffer_create();
    for (auto _ : state) {
        for (const QString& text : paragraphs) {
            ShapeOnce(buffer, font.Font(), text);
        }
    }
    hb_buffer_destroy(buffer);
    state.counters["pages"] = double(state.range(0));
    state.counters["pages/s"] =
        benchmark::Counter(double(int64_t(state.iterations()) * state.range(0)), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HbShapeOfThePlainText)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ReledmacPeer(benchmark::State& state)
{
    RunReledmacPeer(state, TMakeupEdition::Dense(int32_t(state.range(0))), QStringLiteral("reledmac-dense"));
}
BENCHMARK(BM_ReledmacPeer)->ArgName("size")->Arg(300)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

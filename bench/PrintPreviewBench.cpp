// The print preview's page on the dense edition of 3,000 paragraphs (two
// apparatus parts and notes, about an entry a line) on the real line engines: the
// first paint of page 1 from an empty page history, turning to the next
// page with the history valid, the jump to page 250 cold and warm, and
// repainting one page at Z = 100, 400 and fitted into a 1200 x 900 client.
// Peer in the same run: pdftoppm rendering the same page, written as PDF
// by the preview's copy, at the same resolution.
#include "BenchContext.h"
#include "MakeupEdition.h"
#include "app/TPrintLineLayout.h"
#include "document/TDatei.h"
#include "document/text/part/TLineLayout.h"
#include "editor/preview/PreviewZoom.h"
#include "print/arrange/TPrintOuts.h"
#include "print/draw/PreviewPicture.h"
#include "print/pages/TDateiPrint.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <memory>

namespace {

constexpr int32_t Dpi = 96;
const QSize Client(1200, 900);

// The dense edition: 3,000 paragraphs of forty words.
struct TDenseEdition {
    explicit TDenseEdition(TBenchContext&)
    {
        TLineLayout::Install(std::make_unique<TPrintLineLayout>());
        const int32_t paragraphs = 300 * 10;
        const int32_t lines = paragraphs * 4;
        TMakeupEdition edition(2, paragraphs, lines, lines / 3);
        edition.AddSecondApparatus(3);
        D = edition.Open();
        Outs = std::make_unique<TPrintOuts>(D);
    }
    TPreviewPicture Paint(int32_t Z = 100)
    {
        Outs->Zoomfactor = PreviewZoom::Factor(Z);
        return DrawPreviewPage(*Outs, Client, Dpi, QPoint(), Qt::gray);
    }
    TDatei* D = nullptr;
    std::unique_ptr<TPrintOuts> Outs;
};

QGuiApplication& App()
{
    static int argc = 1;
    static char name[] = "PrintPreviewBench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

void BM_FirstPaintOfPage1(benchmark::State& state)
{
    App();
    TBenchContext context;
    TDenseEdition e(context);
    for (auto _ : state) {
        e.Outs->ResetPages();
        e.Outs->GetPage(1, false);
        benchmark::DoNotOptimize(e.Paint().Image.constBits());
    }
}
BENCHMARK(BM_FirstPaintOfPage1)->Unit(benchmark::kMillisecond);

// Pages 2..11 turned one by one after they were laid out once.
void BM_NextPageWithValidHistory(benchmark::State& state)
{
    App();
    TBenchContext context;
    TDenseEdition e(context);
    e.Outs->GetPage(12, false);
    for (auto _ : state) {
        for (int32_t p = 2; p <= 11; ++p) {
            e.Outs->GetPage(p, false);
            benchmark::DoNotOptimize(e.Paint().Image.constBits());
        }
    }
    state.counters["ms/page"] =
        benchmark::Counter(10.0 * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NextPageWithValidHistory)->Unit(benchmark::kMillisecond);

// Cold: every page up to 250 is laid out; warm: page 250 comes from the
// history after a stay on page 1.
void BM_JumpToPage250(benchmark::State& state)
{
    App();
    const bool warm = state.range(0) != 0;
    TBenchContext context;
    TDenseEdition e(context);
    if (warm)
        e.Outs->GetPage(250, false);
    for (auto _ : state) {
        state.PauseTiming();
        if (warm)
            e.Outs->GetPage(1, false);
        else
            e.Outs->ResetPages();
        state.ResumeTiming();
        e.Outs->GetPage(250, false);
        benchmark::DoNotOptimize(e.Paint().Image.constBits());
    }
}
BENCHMARK(BM_JumpToPage250)->ArgName("warm")->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

// Z = 0 stands for the zoom that fits the page into the client.
void BM_Repaint(benchmark::State& state)
{
    App();
    TBenchContext context;
    TDenseEdition e(context);
    e.Outs->GetPage(5, false);
    int32_t Z = int32_t(state.range(0));
    if (Z == 0)
        Z = PreviewZoom::Fit(Client, 1, e.Outs->SeitenBreite(), e.Outs->SeitenHoehe, Dpi, Dpi);
    for (auto _ : state)
        benchmark::DoNotOptimize(e.Paint(Z).Image.constBits());
    state.counters["Z"] = Z;
    // How much ink the page carries, to tell a drawn page from an empty one.
    const QImage image = e.Paint(Z).Image;
    int64_t ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    state.counters["dark px"] = double(ink);
}
BENCHMARK(BM_Repaint)->ArgName("Z")->Arg(100)->Arg(400)->Arg(0)->Unit(benchmark::kMillisecond);

// The same page 5 as PDF, rendered by poppler at the same resolution.
void BM_PeerPdftoppm(benchmark::State& state)
{
    App();
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (tool.isEmpty()) {
        state.SkipWithError("pdftoppm is not installed");
        return;
    }
    TBenchContext context;
    TDenseEdition e(context);
    e.Outs->GetPage(5, false);
    const QString file = context.Temp.filePath(QStringLiteral("page5.pdf"));
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(CopyPreviewPage(*e.Outs, QStringLiteral("bench"), QStringLiteral("page 5")).Pdf);
    out.close();
    const QString prefix = context.Temp.filePath(QStringLiteral("page"));
    for (auto _ : state) {
        QProcess p;
        p.start(tool, {QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-png"), file, prefix});
        p.waitForFinished(60000);
    }
}
BENCHMARK(BM_PeerPdftoppm)->Unit(benchmark::kMillisecond);

}  // namespace

// The dense edition of 3,000 paragraphs (two apparatus parts and notes, an entry
// a line) written as PDF through the page drawing, once with the pages
// laid out on the way (no valid page history) and once from a complete
// history: pages per second, PDF bytes per page, the embedded font
// programs, and the time of the last pass that adds the outline.
//
// A typesetting peer (pdflatex with reledmac on the same edition) runs
// only where TeX and reledmac are installed; without them it reports
// itself skipped.
#include "BenchContext.h"
#include "MakeupEdition.h"
#include "ReledmacPeer.h"
#include "app/TPrintLineLayout.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TLineLayout.h"
#include "platform/TUserInteraction.h"
#include "platform/fonts/TFontStore.h"
#include "print/arrange/TPrintOuts.h"
#include "print/pdf/TPdfPrintDevice.h"
#include "print/printing/TPageSender.h"

#include "support/PdfFontPrograms.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <chrono>
#include <memory>

namespace {

using TClockNs = std::chrono::steady_clock;

double Seconds(TClockNs::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// About ten paragraphs of forty words to a page; headings of level 1 every
// fifty paragraphs so that the outline has entries.
TDatei* DenseEdition(int32_t Pages)
{
    TMakeupEdition edition = TMakeupEdition::Dense(Pages);
    QByteArray text;
    int32_t n = 0;
    for (const QByteArray& p : edition.Text.split('\n')) {
        if (p.isEmpty())
            continue;
        if (n++ % 50 == 0)
            text += "Caput " + QByteArray::number(n / 50 + 1) + "{P\\P101\\P}\r\n";
        text += p + '\n';
    }
    edition.Text = text;
    TDatei* D = edition.Open("\\PDFBookmarks=1");
    D->Format->NeueParaVorlage(QStringLiteral("Heading 1"), 101, 0, TAbsatz(), true);
    return D;
}

// Painting glyphs needs the GUI application, once.
void EnsureGuiApplication()
{
    static QGuiApplication* app = [] {
        static int argc = 1;
        static char name[] = "PdfOutputBench";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    Q_UNUSED(app);
}

void BM_EditionToPdf(benchmark::State& state)
{
    EnsureGuiApplication();
    const bool validHistory = state.range(0) != 0;
    TBenchContext context;
    TLineLayout::Install(std::make_unique<TPrintLineLayout>());
    TDatei* D = DenseEdition(int32_t(state.range(1)));
    TPrintOuts outs(D);
    if (validHistory)
        for (int32_t p = 1; outs.GetPage(p, false); ++p) {
        }
    TClockNs::duration total{}, outline{};
    int32_t pages = 0;
    QByteArray pdf;
    for (auto _ : state) {
        const auto start = TClockNs::now();
        TPdfPrintDevice device(context.Context->Global<TFontStore>(), QSizeF(210, 297), QStringLiteral("Bench.qrx"),
                               TPdfHeadings(D->Format.get()));
        device.PrinterBeginDoc();
        outs.StartPrinting();
        auto progress = context.Context->UI().OpenProgress(QString(), QString(), true);
        TPageSender(outs, device, *progress, TQRXPrintDialogPages::All).Send(TPrintRange{});
        const auto ended = TClockNs::now();
        device.PrinterEnddoc();
        outline = TClockNs::now() - ended;
        total = TClockNs::now() - start;
        pages = device.Pages();
        pdf = device.Finished();
        state.counters["bookmarks"] = double(device.Bookmarks().size());
    }
    int32_t fonts = 0;
    const int64_t fontBytes = FontProgramBytes(pdf, fonts);
    state.counters["pages"] = pages;
    state.counters["pages/s"] = pages / Seconds(total);
    state.counters["PDF bytes/page"] = double(pdf.size()) / std::max(pages, 1);
    state.counters["fonts"] = fonts;
    state.counters["font program bytes"] = double(fontBytes);
    state.counters["end and outline ms"] = Seconds(outline) * 1000;
}
BENCHMARK(BM_EditionToPdf)
    ->ArgNames({"history", "size"})
    ->Args({0, 300})
    ->Args({1, 300})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ReledmacPeer)->Iterations(1);

}  // namespace

// The dense edition of 3,000 paragraphs (two apparatus parts and notes, an entry
// a line) written as PDF through the page drawing, once with the pages
// laid out on the way (no valid page history) and once from a complete
// history: pages per second, PDF bytes per page, the embedded font
// programs, and the time of the last pass that adds the outline.
//
// The peer, pdflatex with reledmac, typesets the same edition with its
// headings (three runs); both report what pdftotext reads in their file.
#include "BenchContext.h"
#include "MakeupEdition.h"
#include "PdfTextCensus.h"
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

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <chrono>
#include <memory>

namespace {

using TClockNs = std::chrono::steady_clock;

double Seconds(TClockNs::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The dense edition with a heading paragraph every fifty paragraphs, so
// that the outline has entries.
TMakeupEdition DenseEditionWithHeadings(int32_t Size)
{
    TMakeupEdition edition = TMakeupEdition::Dense(Size);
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
    return edition;
}

TDatei* DenseEdition(const TMakeupEdition& Edition)
{
    TDatei* D = Edition.Open("\\PDFBookmarks=1");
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
    const TMakeupEdition edition = DenseEditionWithHeadings(int32_t(state.range(1)));
    TDatei* D = DenseEdition(edition);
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
    state.counters["make-up and PDF s"] = Seconds(total);
    TPdfTextCensus::OfBytes(pdf).Report(state);
    if (const QString keep = qEnvironmentVariable("LECTIORA_BENCH_PDF_DIR"); !keep.isEmpty()) {
        QDir().mkpath(keep);
        QFile file(QDir(keep).filePath(QStringLiteral("lectiora-history%1.pdf").arg(state.range(0))));
        if (file.open(QIODevice::WriteOnly))
            file.write(pdf);
    }
}
BENCHMARK(BM_EditionToPdf)
    ->ArgNames({"history", "size"})
    ->Args({0, 300})
    ->Args({1, 300})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_ReledmacPeer(benchmark::State& state)
{
    RunReledmacPeer(state, DenseEditionWithHeadings(int32_t(state.range(0))), QStringLiteral("reledmac"));
}
BENCHMARK(BM_ReledmacPeer)->ArgName("size")->Arg(300)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

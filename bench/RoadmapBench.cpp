// The road map of a long edition: a full build over 100,000 main-text
// words with 10,000 apparatus entries of four witnesses, then the SVG
// export of the whole map; counters give the columns and the picture's
// size. In the same run rsvg-convert renders the picture to PNG.

#include "BenchContext.h"
#include "QrxContainer.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TVariantManager.h"
#include "witnesses/reconstruction/RebuilderMakers.h"
#include "witnesses/roadmap/TRoadmapModel.h"
#include "witnesses/roadmap/TRoadmapSvgExport.h"

#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>

namespace {

// Writes a synthetic edition, opens it as a document, builds a road map model from its first
// apparatus and exports the map as SVG, which rsvg-convert then turns into a PNG. Both benchmarks
// share this setup and differ in what they time: the first measures the model build and the
// export, the second the outside renderer alone. Edition, SVG and PNG all lie in the temporary
// folder of the benchmark's own context.
QString RoadmapBenchEdition(const QString& folder, int32_t words, int32_t entries)
{
    QByteArray text, apparatus;
    for (int32_t i = 0; i < words; ++i)
        text += "w" + QByteArray::number(i % 997) + (i + 1 < words ? " " : "\r\n");
    // Entries stand evenly spaced: 100,000 words and 10,000 entries give a step of 10. The entries
    // may be neither zero nor more than the words, or the division fails or yields a step of 0 and
    // puts them all on word 1.
    const int32_t step = words / entries;
    for (int32_t k = 0; k < entries; ++k) {
        const int32_t w = k * step + 1;
        // Ranges cover one to three words: k = 3 gives 31-31, k = 4 gives 41-42, k = 5 gives
        // 51-53. With a step of 10 they do not overlap.
        const QByteArray ws = QByteArray::number(w) + "-" + QByteArray::number(w + k % 3);
        const QByteArray readings = k % 2 ? "x 1 2: y 3" : "z 4: om. 2";
        // The number is joined on as a separate string; digits written directly after \x81 in the
        // literal would be read as part of the hex escape.
        apparatus += "{W\xC2\x81" + ws + "\\#\\W} " + readings + "\r\n";
    }
    const QString path = folder + QStringLiteral("/roadmap.qrx");
    // The file closes when the function returns, so its buffer is on disk before a caller opens
    // the path.
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QrxContainer({
        {"Format", "\\Version=100400\\nNotes=1\\nApparatus=1\\AppSet1=|AA1"},
        {"Sigla", "N|I1|TA|M1|N|I2|TB|M2|N|I3|TC|M3|N|I4|TD|M4"},
        {"Text", text},
        {"HeaderFooter", "\r\n\r\n\r\n{S\\\\S}\r\n"},
        {"Notes1", "\r\n"},
        {"Apparatus1", apparatus},
    }));
    return path;
}

// The whole map is far wider than a raster surface may be (32,767 pixels):
// it is rendered scaled to a width that fits, its proportions kept.
QStringList RoadmapRenderArguments(const QString& folder, const QString& svgFile)
{
    return {QStringLiteral("--width=30000"), QStringLiteral("--keep-aspect-ratio"), QStringLiteral("-o"),
            folder + QStringLiteral("/roadmap.png"), svgFile};
}

void BM_RoadmapBuildAndSvg(benchmark::State& state)
{
    TBenchContext context;
    TVariantManager::Install(RebuilderMakers());
    const QString path = RoadmapBenchEdition(context.Temp.path(), 100000, 10000);
    TDatei* D = TDatei::Open(path, nullptr, false);
    if (D == nullptr) {
        // SkipWithError only marks the run, so the return is needed: the code below uses D.
        state.SkipWithError("the edition did not open");
        return;
    }
    size_t columns = 0;
    qsizetype svgBytes = 0;
    const QString svgFile = context.Temp.path() + QStringLiteral("/roadmap.svg");
    for (auto _ : state) {
        // A new model in each pass, so that the full build is timed and nothing is carried over.
        TRoadmapModel model(*D->Format->AppFile(1));
        model.Build(model.Words());
        columns = model.RR().size();
        TRoadmapSvgExport exporter(model, false, QStringLiteral("Liberation Serif"), 13, model.Bottom());
        // The picture is turned into UTF-8 only to count its bytes, yet this lies within the timed
        // loop, as does the save below.
        svgBytes = exporter.Picture().toUtf8().size();
        exporter.SaveAsFile(svgFile);
    }
    state.counters["columns"] = double(columns);
    state.counters["svg_bytes"] = double(svgBytes);
    // The outside renderer on the same picture, once.
    QProcess render;
    render.start(QStringLiteral("rsvg-convert"), RoadmapRenderArguments(context.Temp.path(), svgFile));
    render.waitForFinished(-1);
    state.counters["rsvg_exit"] = double(render.exitCode());
    D->CloseWithoutSaving();
}
BENCHMARK(BM_RoadmapBuildAndSvg)->Unit(benchmark::kSecond)->Iterations(1);

// Model and SVG are made once before the loop, which times the renderer from process start to
// exit. Its work shows in the wall time, since the benchmark's CPU time does not include a child
// process.
void BM_RoadmapRsvgRender(benchmark::State& state)
{
    TBenchContext context;
    TVariantManager::Install(RebuilderMakers());
    const QString path = RoadmapBenchEdition(context.Temp.path(), 100000, 10000);
    TDatei* D = TDatei::Open(path, nullptr, false);
    if (D == nullptr) {
        state.SkipWithError("the edition did not open");
        return;
    }
    TRoadmapModel model(*D->Format->AppFile(1));
    model.Build(model.Words());
    TRoadmapSvgExport exporter(model, false, QStringLiteral("Liberation Serif"), 13, model.Bottom());
    const QString svgFile = context.Temp.path() + QStringLiteral("/roadmap.svg");
    exporter.SaveAsFile(svgFile);
    for (auto _ : state) {
        QProcess render;
        render.start(QStringLiteral("rsvg-convert"), RoadmapRenderArguments(context.Temp.path(), svgFile));
        render.waitForFinished(-1);
        if (render.exitCode() != 0)
            state.SkipWithError(render.readAllStandardError().left(200).constData());
    }
    D->CloseWithoutSaving();
}
BENCHMARK(BM_RoadmapRsvgRender)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

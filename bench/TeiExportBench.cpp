// The TEI export of a synthetic edition of 1,000,000 words with 20,000
// apparatus entries, 5,000 notes and 2,000 cross references: seconds per
// export, MB/s of output and the peak resident memory; the same edition
// doubled must take about twice the time (the merge passes each part once).
// Beside it, as the I/O baseline, xmllint --noout and an identity xsltproc
// over the file written.
#include "BenchContext.h"
#include "TeiBenchEdition.h"

#include "convert/TProgramImportConverters.h"
#include "convert/tei/TDateiToTEI.h"
#include "convert/teiimport/TTEIFieldReader.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/transfer/TImportConverters.h"
#include "editor/fields/TEditorTEIFieldReader.h"
#include "platform/TShell.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

double TeiBenchPeakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void TeiExport(benchmark::State& state)
{
    TBenchContext context;
    context.Context->SetShell(std::make_unique<TTeiBenchNoShell>());
    const QString source = context.Temp.path() + "/edition.qrx";
    {
        QFile file(source);
        file.open(QIODevice::WriteOnly);
        file.write(TeiBenchDocument(int32_t(state.range(0))));
    }
    TDatei* D = TDatei::Open(source, nullptr, false);
    D->Format->AppFile(1)->SetCriticus(1);
    const QString out = context.Temp.path() + "/edition.xml";
    int64_t bytes = 0;
    for (auto _ : state) {
        if (!ExportTEIFile(*D, out, 1))
            state.SkipWithError("the export failed");
        bytes += QFileInfo(out).size();
    }
    state.counters["MB/s"] = benchmark::Counter(double(bytes) / 1e6, benchmark::Counter::kIsRate);
    state.counters["peak MB"] = TeiBenchPeakMb();
    D->CloseWithoutSaving();
}
BENCHMARK(TeiExport)->Arg(1)->Arg(2)->Unit(benchmark::kSecond)->Iterations(1);

// The export of an imported parallel-segmentation edition of `count`
// pieces in the layout given.
void TimeTeiExportOf(benchmark::State& state, int32_t count, TTeiParallelLayout layout)
{
    TBenchContext context;
    context.Context->SetShell(std::make_unique<TTeiBenchNoShell>());
    SetImportConverters(std::make_unique<TProgramImportConverters>());
    TTEIFieldReader::Install(std::make_unique<TEditorTEIFieldReader>());
    const QString source = context.Temp.path() + "/parallel.xml";
    {
        QFile file(source);
        file.open(QIODevice::WriteOnly);
        file.write(TeiParallelEdition(count, layout));
    }
    TDatei* D = Dateien().Import(source, false);
    if (D == nullptr) {
        state.SkipWithError("the import failed");
        return;
    }
    const QString out = context.Temp.path() + "/exported.xml";
    for (auto _ : state) {
        if (!ExportTEIFile(*D, out, 1))
            state.SkipWithError("the export failed");
    }
    state.counters["MB"] = double(QFileInfo(out).size()) / 1e6;
    state.counters["source MB"] = double(QFileInfo(source).size()) / 1e6;
    D->CloseWithoutSaving();
}

// The export of an imported parallel-segmentation edition of range(0)
// paragraphs, with an entry in each when range(1) is 1: the time must grow
// linearly with the entries and stay within twice that of the same text
// without entries.
void TeiExportEntries(benchmark::State& state)
{
    const auto layout = state.range(1) == 1 ? TTeiParallelLayout::OnePerParagraph : TTeiParallelLayout::Plain;
    TimeTeiExportOf(state, int32_t(state.range(0)), layout);
}
BENCHMARK(TeiExportEntries)
    ->ArgNames({"paragraphs", "entries"})
    ->ArgsProduct({{5000, 10000, 20000}, {0, 1}})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// An edition whose entries all stand in one paragraph: each entry's
// readings are written from that paragraph, which must not cost the rest
// of it, so four times the entries take at most 4.5 times the time.
void TeiExportOneParagraph(benchmark::State& state)
{
    TimeTeiExportOf(state, int32_t(state.range(0)), TTeiParallelLayout::OneParagraph);
}
BENCHMARK(TeiExportOneParagraph)->ArgName("entries")->Arg(5000)->Arg(20000)->Unit(benchmark::kSecond)->Iterations(1);

// What reading the file costs the standard tools.
void TeiExportReadBack(benchmark::State& state, const char* tool)
{
    TBenchContext context;
    const QString out = TeiBenchExportedFile(context);
    if (out.isEmpty())
        state.SkipWithError("the export failed");
    const QString identity = context.Temp.path() + "/identity.xsl";
    {
        QFile file(identity);
        file.open(QIODevice::WriteOnly);
        file.write("<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                   "<xsl:template match=\"@*|node()\"><xsl:copy><xsl:apply-templates select=\"@*|node()\"/>"
                   "</xsl:copy></xsl:template></xsl:stylesheet>");
    }
    const QStringList args = QByteArray(tool) == "xmllint"
                                 ? QStringList{QStringLiteral("--noout"), QStringLiteral("--nonet"), out}
                                 : QStringList{QStringLiteral("--nonet"), QStringLiteral("-o"), out + ".copy",
                                               identity, out};
    for (auto _ : state) {
        QProcess p;
        p.start(QString::fromLatin1(tool), args);
        p.waitForFinished(-1);
        if (p.exitCode() != 0)
            state.SkipWithError(p.readAllStandardError().constData());
    }
}
BENCHMARK_CAPTURE(TeiExportReadBack, xmllint, "xmllint")->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(TeiExportReadBack, xsltproc, "xsltproc")->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

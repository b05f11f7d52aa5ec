// The TEI import of the file the export benchmark writes (1,000,000 words,
// 20,000 apparatus entries, 5,000 notes, 2,000 cross references): seconds
// per import with the time spent resolving placeholders, the memory the
// parsed tree takes, and, as the baseline of reading the same file,
// xmllint --noout and xmllint --stream --noout. Then the import road of
// parallel-segmentation editions at two sizes four times apart.
#include "BenchContext.h"
#include "TimedImport.h"
#include "TeiBenchEdition.h"

#include "app/TPrintLineLayout.h"
#include "convert/TProgramImportConverters.h"
#include "convert/tei/TDateiToTEI.h"
#include "convert/teiimport/TDMTEI.h"
#include "convert/teiimport/TTEIFieldReader.h"
#include "convert/xml/TXmlDom.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/part/TLineLayout.h"
#include "document/transfer/TImportConverters.h"
#include "editor/fields/TEditorTEIFieldReader.h"
#include "platform/Errors.h"

#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

// An empty document to import into.
TDatei* TeiImportBenchTarget(TBenchContext& context, int32_t n)
{
    const QString path = context.Temp.path() + QStringLiteral("/target%1.qrx").arg(n);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QrxContainer({{"Format", "\\Version=100400"},
                             {"Text", "{S\\\\S}\r\n"},
                             {"HeaderFooter", "\r\n\r\n\r\n{S\\\\S}\r\n"}}));
    file.close();
    return TDatei::Open(path, nullptr, false);
}

double TeiImportResidentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / 1048576.0 : 0;
}

void TeiImport(benchmark::State& state)
{
    TBenchContext context;
    SetImportConverters(std::make_unique<TProgramImportConverters>());
    TTEIFieldReader::Install(std::make_unique<TEditorTEIFieldReader>());
    const QString file = TeiBenchExportedFile(context);
    if (file.isEmpty()) {
        state.SkipWithError("the export failed");
        return;
    }
    double placeholders = 0;
    int32_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TDatei* D = TeiImportBenchTarget(context, n++);
        state.ResumeTiming();
        TTEIImportReport report;
        if (!ImportTEI(file, *D, &report))
            state.SkipWithError("the import failed");
        placeholders += report.PlaceholderSeconds;
        state.PauseTiming();
        D->CloseWithoutSaving();
        state.ResumeTiming();
    }
    state.counters["placeholders s"] = placeholders / double(std::max<int32_t>(n, 1));
    state.counters["file MB"] = double(QFile(file).size()) / 1048576.0;
}
BENCHMARK(TeiImport)->Unit(benchmark::kSecond)->Iterations(1);

// The parsed tree alone: what it adds to the resident memory.
void TeiImportDom(benchmark::State& state)
{
    TBenchContext context;
    const QString file = TeiBenchExportedFile(context);
    double added = 0;
    for (auto _ : state) {
        const double before = TeiImportResidentMb();
        TXmlDom dom;
        if (!dom.ParseFile(file))
            state.SkipWithError("the file did not parse");
        added = TeiImportResidentMb() - before;
        dom.Free();
    }
    state.counters["DOM MB"] = added;
}
BENCHMARK(TeiImportDom)->Unit(benchmark::kSecond)->Iterations(1);

void TeiImportXmllint(benchmark::State& state, bool stream)
{
    TBenchContext context;
    const QString file = TeiBenchExportedFile(context);
    QStringList args{QStringLiteral("--noout"), QStringLiteral("--nonet")};
    if (stream)
        args << QStringLiteral("--stream");
    args << file;
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral("xmllint"), args);
        p.waitForFinished(-1);
        if (p.exitCode() != 0)
            state.SkipWithError(p.readAllStandardError().constData());
    }
}
BENCHMARK_CAPTURE(TeiImportXmllint, tree, false)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(TeiImportXmllint, stream, true)->Unit(benchmark::kSecond)->Iterations(1);

// The import road (import, complex scripts, references on the program's
// print layout) of a parallel-segmentation edition of range(0) entries,
// one per paragraph (plain or each with its format) or all in one
// paragraph (of Latin or of blankless Ethiopic): four times the entries
// must take at most 4.5 times the time.
void TeiImportParallel(benchmark::State& state, TTeiParallelLayout layout)
{
    TBenchContext context;
    SetImportConverters(std::make_unique<TProgramImportConverters>());
    TTEIFieldReader::Install(std::make_unique<TEditorTEIFieldReader>());
    TLineLayout::Install(std::make_unique<TPrintLineLayout>());
    const QString file = context.Temp.path() + "/parallel.xml";
    {
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(TeiParallelEdition(int32_t(state.range(0)), layout));
    }
    TimeImports(state, file);
    state.counters["file MB"] = double(QFile(file).size()) / 1048576.0;
}
BENCHMARK_CAPTURE(TeiImportParallel, paragraphs, TTeiParallelLayout::OnePerParagraph)
    ->ArgName("entries")
    ->Arg(20000)
    ->Arg(80000)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(TeiImportParallel, formatted_paragraphs, TTeiParallelLayout::OnePerFormattedParagraph)
    ->ArgName("entries")
    ->Arg(20000)
    ->Arg(80000)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(TeiImportParallel, one_paragraph, TTeiParallelLayout::OneParagraph)
    ->ArgName("entries")
    ->Arg(2500)
    ->Arg(10000)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
// Text without blanks: each insert's word before reaches back to the
// paragraph's start.
BENCHMARK_CAPTURE(TeiImportParallel, one_paragraph_without_blanks, TTeiParallelLayout::OneParagraphWithoutBlanks)
    ->ArgName("entries")
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace

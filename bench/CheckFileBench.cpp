// What "--check" reads of the generated book edition (a 2 MB paragraph
// before a 10 MB main text): the bytes and reads through the file seam
// while the document opens and its summary counts paragraphs and entries,
// beside the file's own size.
#include "BenchContext.h"
#include "BookEdition.h"
#include "QrxContainer.h"
#include "ReadCountingFileOps.h"

#include "app/startup/DocumentSummary.h"
#include "document/TDatei.h"
#include "document/TDateien.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>

namespace {

QString WriteBookEdition(const QString& folder)
{
    const QByteArray text = LongParagraph(2 << 20) + BookMainText(10 << 20);
    const QByteArray bytes = QrxContainer({{"Format", "\\Version=100400\\nNotes=1\\nApparatus=1"}, {"Text", text}});
    const QString path = folder + QStringLiteral("/book.qrx");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

void BM_CheckBookEdition(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "lectiora-bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    TBenchContext context;
    const QString path = WriteBookEdition(context.Temp.path());
    if (path.isEmpty()) {
        state.SkipWithError("the edition could not be written");
        return;
    }
    auto counter = std::make_unique<TReadCountingFileOps>();
    TReadCountingFileOps& reads = *counter;
    context.Context->SetFiles(std::move(counter));
    QString summary;
    for (auto _ : state) {
        reads.Read = reads.Reads = 0;
        TDatei* D = Dateien().Import(path, false);
        summary = DocumentSummary(*D);
        D->CloseWithoutSaving();
    }
    const double fileBytes = double(QFile(path).size());
    state.counters["file_bytes"] = fileBytes;
    state.counters["read_bytes"] = double(reads.Read);
    state.counters["reads"] = double(reads.Reads);
    state.counters["read/file"] = double(reads.Read) / fileBytes;
    benchmark::DoNotOptimize(summary);
}

}  // namespace

BENCHMARK(BM_CheckBookEdition)->Iterations(1)->Unit(benchmark::kMillisecond);

// The TEI export of a synthetic edition of 1,000,000 words with 20,000
// apparatus entries, 5,000 notes and 2,000 cross references: seconds per
// export, MB/s of output and the peak resident memory; the same edition
// doubled must take about twice the time (the merge passes each part once).
// Beside it, as the I/O baseline, xmllint --noout and an identity xsltproc
// over the file written.
#include "BenchContext.h"
#include "BookEdition.h"
#include "QrxContainer.h"

#include "convert/tei/TDateiToTEI.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "platform/TShell.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

constexpr int32_t TeiBenchWords = 1000000;

struct TTeiBenchNoShell : TShell {
    bool Open(const QString&) override { return true; }
};

QByteArray TeiBenchDocument(int32_t scale)
{
    const int32_t words = TeiBenchWords * scale;
    QByteArray text;
    text.reserve(words * 7);
    const QByteArray book = BookMainText(int64_t(words) * 7);
    // Plain words with cross references spread over the text.
    int32_t w = 0;
    for (const QByteArray& paragraph : book.split('\n')) {
        if (w >= words)
            break;
        for (const QByteArray& word : paragraph.trimmed().split(' ')) {
            if (word.isEmpty() || w >= words)
                continue;
            if (w % (500 / 1) == 250 && w + 3 < words)
                text += "{R\xC2\x82" + QByteArray::number(w + 1) + '-' + QByteArray::number(w + 3) + "\\cf.\\R} ";
            text += word.startsWith('{') ? QByteArray("verbum") : word;
            text += ' ';
            ++w;
        }
        text += "\r\n";
    }
    QByteArray apparatus, notes;
    const int32_t entries = 20000 * scale, noteCount = 5000 * scale;
    for (int32_t k = 0; k < entries; ++k) {
        const int32_t at = int32_t(int64_t(k) * words / entries) + 1;
        apparatus += "{W\xC2\x82" + QByteArray::number(at) + "\\x\\W} y 1 2; z 3\r\n";
    }
    for (int32_t k = 0; k < noteCount; ++k) {
        const int32_t at = int32_t(int64_t(k) * words / noteCount) + 2;
        notes += "{W\xC2\x82" + QByteArray::number(at) + "\\\\W} a note on this word\r\n";
    }
    return QrxContainer({
        {"Format", "\\Version=100400\\nNotes=1\\nApparatus=1"},
        {"Sigla", "N|I1|TA|M1|N|I2|TB|M2|N|I3|TC|M3"},
        {"Text", text + "{S\\\\S}\r\n"},
        {"HeaderFooter", "\r\n\r\n\r\n{S\\\\S}\r\n"},
        {"Notes1", notes},
        {"Apparatus1", apparatus},
    });
}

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

// What reading the file costs the standard tools.
void TeiExportReadBack(benchmark::State& state, const char* tool)
{
    TBenchContext context;
    context.Context->SetShell(std::make_unique<TTeiBenchNoShell>());
    const QString source = context.Temp.path() + "/edition.qrx";
    {
        QFile file(source);
        file.open(QIODevice::WriteOnly);
        file.write(TeiBenchDocument(1));
    }
    TDatei* D = TDatei::Open(source, nullptr, false);
    D->Format->AppFile(1)->SetCriticus(1);
    const QString out = context.Temp.path() + "/edition.xml";
    if (!ExportTEIFile(*D, out, 1))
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
    D->CloseWithoutSaving();
}
BENCHMARK_CAPTURE(TeiExportReadBack, xmllint, "xmllint")->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(TeiExportReadBack, xsltproc, "xsltproc")->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

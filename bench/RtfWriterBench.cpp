// The RTF writer over the 10 MB book-length edition (seconds, MB/s of RTF),
// beside LibreOffice writing the same content as RTF from a .fodt; and a
// 2 MB Word document made by LibreOffice imported through the LibreOffice
// route, with the conversion and the RTF reading timed apart.
#include "BenchContext.h"
#include "BookEdition.h"
#include "QrxContainer.h"

#include "convert/TProgramImportConverters.h"
#include "convert/rtfwriter/TRtfWriter.h"
#include "convert/word/TLibreOfficeToRtf.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/transfer/TImportConverters.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <benchmark/benchmark.h>

namespace {

// Times three conversions of generated book text: the program's RTF export of an edition,
// LibreOffice's RTF export of the same words, and the import of a Word document by way of RTF.
// Each benchmark writes its input into the temporary folder of its own context before the loop
// starts. The two RTF exports take their words from the same generator at the same size, which
// makes their times comparable. Sizes are decimal here, 10,000,000 bytes for the book.
constexpr int64_t RtfWriterBenchBytes = 10 * 1000 * 1000;
// The size asked of the generated text. A docx is a compressed container, so its own size is
// reported separately as docx_MB.
constexpr qsizetype WordBenchBytes = 2 * 1000 * 1000;

// The edition's words as paragraphs of a .fodt, formats left out.
QByteArray RtfWriterBenchFodt(const QByteArray& text)
{
    QByteArray body;
    for (const QByteArray& paragraph : text.split('\n')) {
        // Splitting at the line feed leaves the carriage return of a CRLF on the paragraph;
        // trimming takes it off, and blank lines become empty and are dropped.
        QByteArray plain = paragraph.trimmed();
        // Takes off the marks and keeps the words: "{Fi+\omnis\F}" becomes "omnis". The rest goes
        // into the XML unescaped, so the text may hold no "<" or "&".
        plain.replace("{Fi+\\", "").replace("{Fb+\\", "").replace("\\F}", "");
        if (!plain.isEmpty())
            body += "<text:p>" + plain + "</text:p>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document "
           "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\" "
           "office:mimetype=\"application/vnd.oasis.opendocument.text\"><office:body><office:text>\n" +
           body + "</office:text></office:body></office:document>\n";
}

// Converts one file into the output folder, where LibreOffice names the result after the input
// with the new extension; callers rely on that to find it. False if soffice is missing, does not
// finish or exits with an error.
bool RtfWriterBenchSoffice(const QString& profileDir, const QString& format, const QString& outdir,
                           const QString& file)
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        return false;
    QProcess process;
    process.start(QStringLiteral("soffice"),
                  {"-env:UserInstallation=" + QUrl::fromLocalFile(profileDir).toString(), "--headless", "--convert-to",
                   format, "--outdir", outdir, file});
    return process.waitForFinished(-1) && process.exitCode() == 0;
}

void WriteBookAsRtf(benchmark::State& state)
{
    TBenchContext context;
    const QString source = context.Temp.path() + "/book.qrx";
    {
        // The inner block closes the file, and so flushes it, before the edition is opened below.
        QFile file(source);
        file.open(QIODevice::WriteOnly);
        file.write(QrxContainer({
            {"Format", "\\Version=100400\\nNotes=1\\nApparatus=1"},
            {"Text", BookMainText(RtfWriterBenchBytes) + "{S\\\\S}\r\n"},
            {"HeaderFooter", "\r\n\r\n\r\n{S\\\\S}\r\n"},
            {"Notes1", "\r\n"},
            {"Apparatus1", "\r\n"},
        }));
    }
    TDatei* D = TDatei::Open(source, nullptr, false);
    // The reference belongs to the open document and must not be used after CloseWithoutSaving.
    TTxtFile& text = *D->Format->TxtFile;
    const QString out = context.Temp.path() + "/book.rtf";
    int64_t bytes = 0;
    for (auto _ : state) {
        // Truncated in each pass, so each export starts from an empty file and its size counts
        // that export alone.
        QFile file(out);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        if (!ExportRTF(text, 1, text.PosLast() - 4, false, file))
            state.SkipWithError("the export failed");
        bytes += file.size();
    }
    // The bytes are summed over the passes and divided by the run's time, so the rate is in MB of
    // RTF written, not of edition text read.
    state.counters["MB/s"] = benchmark::Counter(double(bytes) / 1e6, benchmark::Counter::kIsRate);
    D->CloseWithoutSaving();
}
BENCHMARK(WriteBookAsRtf)->Unit(benchmark::kSecond)->Iterations(1);

// The same words written as RTF by LibreOffice from a .fodt.
void LibreOfficeBookAsRtf(benchmark::State& state)
{
    TBenchContext context;
    const QString fodt = context.Temp.path() + "/book.fodt";
    {
        QFile file(fodt);
        file.open(QIODevice::WriteOnly);
        file.write(RtfWriterBenchFodt(BookMainText(RtfWriterBenchBytes)));
    }
    for (auto _ : state) {
        // The time takes in LibreOffice's start and its reading of the .fodt, not the writing
        // alone.
        if (!RtfWriterBenchSoffice(context.Temp.path() + "/profile", QStringLiteral("rtf"), context.Temp.path(), fodt))
            state.SkipWithError("LibreOffice is not installed or failed");
    }
}
BENCHMARK(LibreOfficeBookAsRtf)->Unit(benchmark::kSecond)->Iterations(1);

// A Word document of about 2 MB made by LibreOffice, imported through the
// route: the conversion and the reading of its RTF reported apart.
void ImportWordDocument(benchmark::State& state)
{
    TBenchContext context;
    SetImportConverters(std::make_unique<TProgramImportConverters>());
    const QString fodt = context.Temp.path() + "/word.fodt";
    {
        QFile file(fodt);
        file.open(QIODevice::WriteOnly);
        file.write(RtfWriterBenchFodt(BookMainText(WordBenchBytes)));
    }
    // Makes the Word file before the loop, so this conversion is not timed. It also leaves a
    // result named word.docx, the path built below.
    if (!RtfWriterBenchSoffice(context.Temp.path() + "/profile", QStringLiteral("docx"), context.Temp.path(), fodt)) {
        state.SkipWithError("LibreOffice is not installed or failed");
        return;
    }
    const QString docx = context.Temp.path() + "/word.docx";
    double convertSeconds = 0, readSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // Created after the clock starts, so setting up the converter counts as conversion time.
        TLibreOfficeToRtf converter;
        const QString rtf = converter.Convert(docx);
        convertSeconds += clock.nsecsElapsed() / 1e9;
        if (rtf.isEmpty()) {
            state.SkipWithError("the conversion failed");
            break;
        }
        // Starts again from zero, so read_s holds the import alone, without the conversion or the
        // check between them.
        clock.restart();
        TDatei* D = Dateien().Import(rtf, false);
        readSeconds += clock.nsecsElapsed() / 1e9;
        // A failed import yields no document to close; its time has been added all the same.
        if (D != nullptr)
            D->CloseWithoutSaving();
        // The converted file is no longer needed once imported; removing it keeps the passes from
        // leaving files behind.
        QFile::remove(rtf);
    }
    // Averages over the passes; the lower bound of 1 avoids a division by zero when no pass was
    // completed.
    state.counters["convert_s"] = convertSeconds / double(std::max<int64_t>(1, state.iterations()));
    state.counters["read_s"] = readSeconds / double(std::max<int64_t>(1, state.iterations()));
    state.counters["docx_MB"] = double(QFileInfo(docx).size()) / 1e6;
}
BENCHMARK(ImportWordDocument)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

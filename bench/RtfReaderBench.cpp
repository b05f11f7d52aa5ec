// Reading a 10 MB RTF document made by LibreOffice from a generated
// document of mixed scripts and formats, beside LibreOffice's and unrtf's
// own plain-text conversions of the same file.
#include "BenchContext.h"

#include "convert/TProgramImportConverters.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/transfer/TImportConverters.h"
#include "platform/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

// Times three readers on one RTF file: the program's own import, LibreOffice's conversion to text
// and unrtf's. The file comes from a generated flat OpenDocument text that LibreOffice converts to
// RTF, with more paragraphs at each try until it reaches this size, 10,485,760 bytes. The first
// benchmark to ask for the file makes it, before its timed loop, and the others reuse it from a
// static temporary folder. An empty path means that it could not be made.
constexpr qsizetype RtfBenchBytes = 10 * 1024 * 1024;

// A flat document of paragraphs in Latin, Greek, Cyrillic, Hebrew and
// Japanese, with bold, italic and underlined words.
QByteArray RtfBenchFodt(qsizetype paragraphs)
{
    const char* words[] = {"Gallia", "μῆνιν", "Второй", "בראשית", "源氏物語", "omnis", "ἄειδε", "divisa"};
    // The names must match the styles defined in the document's head below; nullptr leaves the
    // word without a span.
    const char* spans[] = {"B", "I", "U", nullptr};
    QByteArray body;
    for (qsizetype p = 0; p < paragraphs; ++p) {
        body += "<text:p>";
        for (int w = 0; w < 24; ++w) {
            const char* span = spans[(p + w) % 4];
            // Formats and words shift against each other between paragraphs. In paragraph 0
            // "Gallia" falls on w = 0, 8 and 16 and is bold; paragraph 1 starts at word 7, so
            // "Gallia" falls on w = 1, 9 and 17, where (1 + 1) % 4 = 2 makes it underlined.
            const char* word = words[(p * 7 + w) % 8];
            body += span ? QByteArray("<text:span text:style-name=\"") + span + "\">" + word + "</text:span> "
                         : QByteArray(word) + ' ';
        }
        body += "</text:p>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document "
           "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
           "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
           "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.2\" "
           "office:mimetype=\"application/vnd.oasis.opendocument.text\"><office:automatic-styles>"
           "<style:style style:name=\"B\" style:family=\"text\"><style:text-properties fo:font-weight=\"bold\"/>"
           "</style:style><style:style style:name=\"I\" style:family=\"text\"><style:text-properties "
           "fo:font-style=\"italic\"/></style:style><style:style style:name=\"U\" style:family=\"text\">"
           "<style:text-properties style:text-underline-style=\"solid\"/></style:style></office:automatic-styles>"
           "<office:body><office:text>\n" +
           body + "</office:text></office:body></office:document>\n";
}

// True only if the program is found, runs to its end and exits with 0. The output is filled only
// then; on failure the caller's array keeps what it held.
bool RtfBenchRun(const QString& program, const QStringList& args, QByteArray* out = nullptr)
{
    if (QStandardPaths::findExecutable(program).isEmpty())
        return false;
    QProcess process;
    process.start(program, args);
    // -1 waits without limit; Qt's default of 30 seconds could cut off a long conversion.
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return false;
    if (out != nullptr)
        *out = process.readAllStandardOutput();
    return true;
}

// The RTF file, made once: LibreOffice grows the generated document until
// its RTF passes 10 MB.
const QString& RtfBenchFile()
{
    // Static like the path, so that the RTF file lasts until the program ends, and declared first
    // because the path's initializer uses it.
    static QTemporaryDir folder;
    static const QString path = [] {
        // A profile of its own keeps this LibreOffice apart from one the user may have open.
        const QString profile = QUrl::fromLocalFile(folder.filePath(QStringLiteral("profile"))).toString();
        const QString fodt = folder.filePath(QStringLiteral("mixed.fodt"));
        const QString rtf = folder.filePath(QStringLiteral("mixed.rtf"));
        // Tries 4,000, 8,000 and so on up to 256,000 paragraphs, seven sizes at most; the next
        // doubling passes the limit.
        for (qsizetype paragraphs = 4000; paragraphs < 400000; paragraphs *= 2) {
            QFile file(fodt);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return QString();
            file.write(RtfBenchFodt(paragraphs));
            // Closed before LibreOffice starts, so that it reads the whole document and not one
            // partly in the buffer.
            file.close();
            if (!RtfBenchRun(QStringLiteral("soffice"), {"-env:UserInstallation=" + profile, "--headless",
                                                         "--convert-to", "rtf", "--outdir", folder.path(), fodt}))
                return QString();
            if (QFileInfo(rtf).size() >= RtfBenchBytes)
                return rtf;
        }
        // Reached when even 256,000 paragraphs stay below the size: the last, smaller file is used
        // then.
        return rtf;
    }();
    return path;
}

void RtfBenchPeakMemory(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB, hence one division for MiB. It is the peak of this process
    // since its start, not of the loop alone, and leaves out child processes such as soffice.
    state.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024.0;
}

void ReadRtfDocument(benchmark::State& state)
{
    const QString file = RtfBenchFile();
    if (file.isEmpty()) {
        state.SkipWithError("LibreOffice is not installed");
        return;
    }
    TBenchContext context;
    SetImportConverters(std::make_unique<TProgramImportConverters>());
    for (auto _ : state) {
        // Closing the document is timed along with the import; it also keeps documents from piling
        // up over the passes.
        TDatei* D = Dateien().Import(file, false);
        D->CloseWithoutSaving();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(file).size());
    RtfBenchPeakMemory(state);
}
BENCHMARK(ReadRtfDocument)->Unit(benchmark::kSecond)->Iterations(3);

void LibreOfficeToText(benchmark::State& state)
{
    const QString file = RtfBenchFile();
    QTemporaryDir out;
    // The profile folder is new, so the one timed run also includes LibreOffice's start and the
    // setting up of its profile.
    const QString profile = QUrl::fromLocalFile(out.filePath(QStringLiteral("profile"))).toString();
    for (auto _ : state) {
        if (!RtfBenchRun(QStringLiteral("soffice"), {"-env:UserInstallation=" + profile, "--headless", "--convert-to",
                                                     "txt:Text", "--outdir", out.path(), file})) {
            state.SkipWithError("LibreOffice is not installed");
            return;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(file).size());
}
BENCHMARK(LibreOfficeToText)->Unit(benchmark::kSecond)->Iterations(1);

void UnrtfToText(benchmark::State& state)
{
    const QString file = RtfBenchFile();
    for (auto _ : state) {
        QByteArray text;
        // The path is tested first, so unrtf is not started without an input file. Its text
        // arrives through standard output, and reading that is part of the time.
        if (file.isEmpty() || !RtfBenchRun(QStringLiteral("unrtf"), {"--text", file}, &text)) {
            state.SkipWithError("unrtf or LibreOffice is not installed");
            return;
        }
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(file).size());
}
BENCHMARK(UnrtfToText)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

// The HTML export of a synthetic edition of 1,000,000 words with 20,000
// apparatus entries, laid out by the program's print layout: seconds per
// export, the pages and megabytes written. Beside it, as the parsing
// baseline, tidy -q -e over the pages written. Then the export of editions
// with an entry in each paragraph at two sizes four times apart.
#include "BenchContext.h"
#include "BookEdition.h"
#include "QrxContainer.h"

#include "app/TPrintLineLayout.h"
#include "convert/html/THtmlExport.h"
#include "core/TPreferences.h"
#include "document/TDatei.h"
#include "document/text/part/TLineLayout.h"
#include "platform/TShell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <benchmark/benchmark.h>

namespace {

constexpr int32_t HtmlBenchWords = 1000000;
constexpr int32_t HtmlBenchEntries = 20000;

// An edition of three witnesses with the main text and apparatus given.
QByteArray HtmlBenchEdition(const QByteArray& text, const QByteArray& apparatus)
{
    return QrxContainer({
        {"Format", "\\Version=100400\\nNotes=1\\nApparatus=1"},
        {"Sigla", "N|I1|TA|M1|N|I2|TB|M2|N|I3|TC|M3"},
        {"Text", text + "{S\\\\S}\r\n"},
        {"HeaderFooter", "\r\n\r\n\r\n{S\\\\S}\r\n"},
        {"Notes1", "\r\n"},
        {"Apparatus1", apparatus},
    });
}

struct THtmlBenchNoShell : TShell {
    bool Open(const QString&) override { return true; }
};

QByteArray HtmlBenchDocument()
{
    QByteArray text;
    text.reserve(HtmlBenchWords * 7);
    const QByteArray book = BookMainText(int64_t(HtmlBenchWords) * 7);
    int32_t w = 0;
    for (const QByteArray& paragraph : book.split('\n')) {
        if (w >= HtmlBenchWords)
            break;
        for (const QByteArray& word : paragraph.trimmed().split(' ')) {
            if (word.isEmpty() || w >= HtmlBenchWords)
                continue;
            text += word.startsWith('{') ? QByteArray("verbum") : word;
            text += ' ';
            ++w;
        }
        text += "\r\n";
    }
    QByteArray apparatus;
    for (int32_t k = 0; k < HtmlBenchEntries; ++k) {
        const int32_t at = int32_t(int64_t(k) * HtmlBenchWords / HtmlBenchEntries) + 1;
        apparatus += "{W\xC2\x82" + QByteArray::number(at) + "\\x\\W} y 1 2; z 3\r\n";
    }
    return HtmlBenchEdition(text, apparatus);
}

struct THtmlBenchSite {
    TBenchContext Context;
    TDatei* D = nullptr;
    QString Folder;

    explicit THtmlBenchSite(const QByteArray& document = HtmlBenchDocument())
    {
        Context.Context->SetShell(std::make_unique<THtmlBenchNoShell>());
        TLineLayout::Install(std::make_unique<TPrintLineLayout>());
        const QString source = Context.Temp.path() + "/edition.qrx";
        QFile file(source);
        file.open(QIODevice::WriteOnly);
        file.write(document);
        file.close();
        D = TDatei::Open(source, nullptr, false);
        Folder = Context.Temp.path() + "/site";
        QDir().mkpath(Folder);
    }
    ~THtmlBenchSite()
    {
        D->CloseWithoutSaving();
        TLineLayout::Install(nullptr);
    }
    QStringList Pages() const { return QDir(Folder).entryList({QStringLiteral("*.htm")}, QDir::Files); }
};

// Exports the site's edition once per iteration; counts the pages written
// and their megabytes.
void TimeHtmlExports(benchmark::State& state, THtmlBenchSite& site)
{
    int64_t bytes = 0;
    int64_t pages = 0;
    for (auto _ : state) {
        if (!ExportHTMLPages(*site.D, site.Folder + "/edition.htm"))
            state.SkipWithError("the export failed");
        for (const QString& page : site.Pages())
            bytes += QFileInfo(site.Folder + u'/' + page).size();
        pages += site.Pages().size();
    }
    state.counters["pages"] = double(pages);
    state.counters["MB"] = double(bytes) / 1e6;
}

void HtmlExport(benchmark::State& state)
{
    THtmlBenchSite site;
    TimeHtmlExports(state, site);
}
BENCHMARK(HtmlExport)->Unit(benchmark::kSecond)->Iterations(1);

// The book edition's main text of about `bytes` bytes (paragraphs of 120
// words) without its spans, with one apparatus entry on the third word of
// each paragraph.
QByteArray HtmlBenchParagraphDocument(int64_t bytes)
{
    QByteArray text = BookMainText(bytes);
    text.replace("{Fi+\\", "").replace("{Fb+\\", "").replace("\\F}", "");
    QByteArray apparatus;
    int64_t words = 0;
    for (const QByteArray& paragraph : text.split('\n')) {
        if (paragraph.trimmed().isEmpty())
            continue;
        apparatus += "{W\xC2\x82" + QByteArray::number(words + 3) + "\\x\\W} y 1 2; z 3\r\n";
        // Each word ends with a blank, the paragraph with CR LF.
        words += paragraph.count(' ') + 1;
    }
    return HtmlBenchEdition(text, apparatus);
}

// The export of an edition of range(0) KB with an entry in each paragraph:
// four times the text must take at most 4.5 times the time.
void HtmlExportParagraphs(benchmark::State& state)
{
    THtmlBenchSite site(HtmlBenchParagraphDocument(state.range(0) * 1024));
    TimeHtmlExports(state, site);
}
BENCHMARK(HtmlExportParagraphs)->ArgName("KB")->Arg(1024)->Arg(4096)->Unit(benchmark::kSecond)->Iterations(1);

// What parsing the pages costs a standard tool.
void HtmlExportTidy(benchmark::State& state)
{
    THtmlBenchSite site;
    if (!ExportHTMLPages(*site.D, site.Folder + "/edition.htm"))
        state.SkipWithError("the export failed");
    for (auto _ : state) {
        for (const QString& page : site.Pages()) {
            QProcess tidy;
            tidy.start(QStringLiteral("tidy"), {QStringLiteral("-q"), QStringLiteral("-e"), site.Folder + u'/' + page});
            tidy.waitForFinished(-1);
            if (tidy.exitCode() >= 2)
                state.SkipWithError(tidy.readAllStandardError().constData());
        }
    }
}
BENCHMARK(HtmlExportTidy)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

// An export writes beside its target and takes the target's place only
// when it is complete: one that fails, is cancelled or is killed half-way
// leaves the file that was there byte for byte.
#include "convert/html/THtmlExport.h"
#include "convert/plaintext/PlainTextExport.h"
#include "convert/tei/TDateiToTEI.h"
#include "core/TPreferences.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "support/Fakes.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"
#include "tests/convert/tei/TeiExportFixture.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <functional>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

const QByteArray EarlierFile = "the earlier file\r\n";

struct TExporter {
    const char* name;
    const char* file;
    std::function<bool(TDatei&, const QString&)> run;
    bool oneFile;  // a failure leaves the earlier file, never a new one
};

const std::vector<TExporter>& Exporters()
{
    static const std::vector<TExporter> exporters{
        {"TEI", "out.xml", [](TDatei& D, const QString& path) { return ExportTEIFile(D, path, 1); }, true},
        {"plain text", "out.txt",
         [](TDatei& D, const QString& path) {
             ExportPlainTextFile(*D.Format->TxtFile, path, TPlainTextOptions());
             return true;
         },
         true},
        // The pages are files of their own: the main page is the earlier or
        // the new one, whichever page the failure hit.
        {"HTML", "out.htm", [](TDatei& D, const QString& path) { return ExportHTMLPages(D, path); }, false},
    };
    return exporters;
}

// Enough text and entries for each writer to write many times.
TTeiEdition ExportEdition()
{
    QByteArray text, apparatus;
    for (int32_t i = 0; i < 300; ++i)
        text += "verbum" + QByteArray::number(i) + (i % 50 == 49 ? "\r\n" : " ");
    for (int32_t i = 0; i < 300; i += 7)
        apparatus += TeiEntry(QByteArray::number(i), "verbum" + QByteArray::number(i), "lectio 1");
    return TTeiEdition(TeiParts(text.trimmed(), apparatus));
}

bool RunExport(const TExporter& exporter, TDatei& D, const QString& path)
{
    try {
        return exporter.run(D, path);
    } catch (...) {
        return false;
    }
}

QStringList TempFilesIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("QRX*.TMP")}, QDir::Files);
}

}  // namespace

// The n-th write, sync or rename fails, until the export completes; n
// grows in steps of a sixteenth, as the plain text is written a few
// characters at a time.
TEST(Exports, FailingHalfWayKeepsTheEarlierFile)
{
    TTeiEdition edition = ExportEdition();
    edition.D().Format->AppFile(1)->SetCriticus(1);
    Preferences().HTMLFrames = false;
    TTestContext& context = edition.Test().Test();
    for (const TExporter& exporter : Exporters()) {
        SCOPED_TRACE(exporter.name);
        const QString path = edition.Out(QString::fromLatin1(exporter.file));
        ASSERT_TRUE(RunExport(exporter, edition.D(), path));
        const QByteArray complete = ReadAll(path);
        int failures = 0;
        for (int failAt = 1;; failAt += std::max(1, failAt / 16)) {
            SCOPED_TRACE(failAt);
            WriteAll(path, EarlierFile);
            auto& disk = context.UseFiles(std::make_unique<TFailingFileOps>(failAt));
            const bool ok = RunExport(exporter, edition.D(), path);
            const bool fired = disk.Fired();
            context.UseFiles(std::make_unique<TFileOps>());
            EXPECT_EQ(TempFilesIn(edition.Out(QString())), QStringList());
            const QByteArray now = ReadAll(path);
            if (!fired) {
                EXPECT_TRUE(ok);
                EXPECT_EQ(now, complete);
                break;
            }
            if (ok) {
                EXPECT_EQ(now, complete);  // a failure the export survives, as the folder's sync
                continue;
            }
            ++failures;
            if (exporter.oneFile)
                EXPECT_EQ(now, EarlierFile);
            else
                EXPECT_TRUE(now == EarlierFile || now == complete) << now.left(200).constData();
        }
        EXPECT_GT(failures, 2);  // the writers did fail half-way
    }
}

// A second process runs the export and is killed after a while; whenever
// the kill comes, the target is the earlier file or the complete new one.
TEST(Exports, KilledHalfWayKeepsTheEarlierFile)
{
    TTeiEdition edition = ExportEdition();
    edition.D().Format->AppFile(1)->SetCriticus(1);
    Preferences().HTMLFrames = false;
    for (const TExporter& exporter : Exporters()) {
        SCOPED_TRACE(exporter.name);
        const QString path = edition.Out(QString::fromLatin1(exporter.file));
        ASSERT_TRUE(RunExport(exporter, edition.D(), path));
        const QByteArray complete = ReadAll(path);
        for (const useconds_t after : {0u, 500u, 2000u, 5000u, 10000u, 20000u, 50000u, 100000u}) {
            SCOPED_TRACE(after);
            WriteAll(path, EarlierFile);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                RunExport(exporter, edition.D(), path);
                ::_exit(0);
            }
            ::usleep(after);
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            const QByteArray now = ReadAll(path);
            EXPECT_TRUE(now == EarlierFile || now == complete) << now.left(200).constData();
            for (const QString& temp : TempFilesIn(edition.Out(QString())))
                QFile::remove(edition.Out(temp));  // a killed export cannot clean up
        }
    }
}

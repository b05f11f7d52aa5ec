// Printing through a real CUPS queue of the PDF printer driver, on a
// private cupsd started for the test; skipped with its reason where that
// cannot run.
#include "PrintingFixture.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "print/printing/PrinterPageFormat.h"
#include "print/printing/TQRXPrintDialog.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* Queue = "Lectiora-PDF";
constexpr const char* Backend = "/usr/lib/cups/backend/cups-pdf";
constexpr const char* Ppd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";

bool WaitFor(const std::function<bool()>& Done, int Ms)
{
    const QDeadlineTimer deadline(Ms);
    while (!Done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

// A cupsd of its own, listening on a socket in a private folder, with one
// queue of the PDF printer driver; stopped when the test ends.
class TPrivateCups {
public:
    // Empty when it runs; else why it cannot.
    QString Start()
    {
        if (getuid() != 0)
            return QStringLiteral("the PDF printer's backend runs only for a cupsd started as root");
        for (const char* file : {"/usr/sbin/cupsd", "/usr/sbin/lpadmin", Backend, Ppd})
            if (!QFileInfo::exists(QString::fromLatin1(file)))
                return QStringLiteral("%1 is missing (packages cups, printer-driver-cups-pdf)").arg(file);
        const QString root = FDir.path();
        for (const char* sub : {"spool", "cache", "state", "tmp", "log", "ppd"})
            QDir(root).mkpath(QString::fromLatin1(sub));
        // The filters run as the unprivileged user of cupsd and write into its temporary folder.
        QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        chmod(QFile::encodeName(root + QStringLiteral("/tmp")).constData(), 01777);
        Socket = root + QStringLiteral("/cups.sock");
        Write(QStringLiteral("cupsd.conf"),
              "Listen " + Socket.toUtf8() +
                  "\nLogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n");
        Write(QStringLiteral("cups-files.conf"),
              "ServerRoot " + root.toUtf8() + "\nRequestRoot " + root.toUtf8() + "/spool\nCacheDir " +
                  root.toUtf8() + "/cache\nStateDir " + root.toUtf8() + "/state\nTempDir " + root.toUtf8() +
                  "/tmp\nErrorLog " + root.toUtf8() + "/log/error_log\nAccessLog " + root.toUtf8() +
                  "/log/access_log\nPageLog " + root.toUtf8() + "/log/page_log\nSystemGroup root\n");
        FDaemon.start(QStringLiteral("/usr/sbin/cupsd"),
                      {"-f", "-c", root + "/cupsd.conf", "-s", root + "/cups-files.conf"});
        if (!FDaemon.waitForStarted(5000) || !WaitFor([this] { return QFileInfo::exists(Socket); }, 10000))
            return QStringLiteral("cupsd did not start");
        qputenv("CUPS_SERVER", Socket.toUtf8());
        QProcess admin;
        admin.start(QStringLiteral("/usr/sbin/lpadmin"),
                    {"-p", Queue, "-E", "-v", "cups-pdf:/", "-P", QString::fromLatin1(Ppd)});
        if (!admin.waitForFinished(10000) || admin.exitCode() != 0)
            return QStringLiteral("lpadmin could not make the queue: ") + admin.readAllStandardError();
        return QString();
    }
    ~TPrivateCups()
    {
        if (FDaemon.state() != QProcess::NotRunning) {
            FDaemon.terminate();
            if (!FDaemon.waitForFinished(5000))
                FDaemon.kill();
        }
        qunsetenv("CUPS_SERVER");
    }
    QString Socket;

private:
    void Write(const QString& name, const QByteArray& text)
    {
        QFile f(FDir.filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
    }
    QTemporaryDir FDir;
    QProcess FDaemon;
};

// Where the PDF printer puts its files: the user's "PDF" folder.
QString PdfPrinterFolder()
{
    return QDir::homePath() + QStringLiteral("/PDF");
}

}  // namespace

TEST(CupsPrinting, APdfPrinterQueueGetsTheDocumentsPages)
{
    if (!HasPdfTools())
        GTEST_SKIP() << "poppler-utils missing";
    TPrivateCups cups;
    const QString why = cups.Start();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    TPrintingFixture F(30);
    ASSERT_EQ(F.PageCount(), 3);
    const QStringList before = QDir(PdfPrinterFolder()).entryList(QDir::Files);
    F.Dialog().Printer().setOutputFileName(QString());
    F.Dialog().Printer().setPrinterName(QString::fromLatin1(Queue));
    ASSERT_EQ(F.Dialog().Printer().printerName(), Queue);
    ASSERT_TRUE(IsPDFPrinter(F.Dialog().Printer()));
    // Imposed on a PDF printer: the document's A5.
    F.Master().Format->PageFormat = TPageFormat{11, 0, 0, 1, false, true};
    F.Print();
    QString made;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const QString& name : QDir(PdfPrinterFolder()).entryList(QDir::Files))
                if (!before.contains(name) && name.endsWith(QLatin1String(".pdf")))
                    made = PdfPrinterFolder() + u'/' + name;
            return !made.isEmpty() && PdfPageCount(made) == 3;
        },
        30000))
        << "nothing arrived in " << PdfPrinterFolder().toStdString();
    // The driver's PostScript path keeps no text to read back; the page
    // count and the paper tell that the document's pages went through.
    const QStringList size = PdfInfo(made, QStringLiteral("size"), 1).split(u' ');
    ASSERT_GE(size.size(), 3);
    EXPECT_NEAR(size[0].toDouble(), 148 * 72 / 25.4, 2.0);  // the driver rounds its paper
    EXPECT_NEAR(size[2].toDouble(), 210 * 72 / 25.4, 2.0);  // the driver rounds its paper
    QFile::remove(made);
}

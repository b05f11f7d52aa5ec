// Printing through a real CUPS queue of the PDF printer driver, on a
// private cupsd started for the test; skipped with its reason where that
// cannot run.
#include "PrintingFixture.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "print/printing/PrinterPageFormat.h"
#include "print/printing/TQRXPrintDialog.h"
#include "support/TPrivateCups.h"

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

constexpr const char* Queue = TPrivateCups::Queue;

// Where the PDF printer puts its files: the user's "PDF" folder.
QString PdfPrinterFolder()
{
    return TPrivateCups::PdfFolder();
}

bool WaitFor(const std::function<bool()>& Done, int Ms)
{
    return WaitForCondition(Done, Ms);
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

#include "print/pages/TDateiPrint.h"

#include "DrawHarness.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "print/pagestate/TTeil.h"
#include "layout/GoldenImages.h"
#include "layout/PrintLine.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TImageTarget.h"
#include "platform/draw/TPainterTarget.h"
#include "platform_draw/DrawTestSupport.h"

#include <QDir>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A page with text, notes, their separator, a page number and crop marks.
class TOutputPage : public TDrawPage {
public:
    TOutputPage() : TDrawPage(LetterParagraphs(3, 12), ZNotes(), 30)
    {
        PrepareDrawTests();
        Notes().AN()->Linie = {0, 500, 0, 3};
        Format().Guidelines = {100, 2800, 100, 1900, 1};
    }
    static QByteArray ZNotes()
    {
        return Entry(1, "Zaa Zab Zac Zad") + Entry(3, "Zba Zbb Zbc Zbd Zbe");
    }
    // The page on Real, and what the device context handed it.
    QStringList DrawOn(TDrawTarget& Real)
    {
        TLoggingTarget logging(Real);
        TDeviceContext dc(logging, Fonts());
        TDrawPage::DrawOn(dc, Ansicht::Printer);
        return logging.Recorded().Log();
    }
};

// A4 at Dpi.
QSize A4Pixels(int32_t Dpi)
{
    return QSize(int(210 / 25.4 * Dpi + 0.5), int(297 / 25.4 * Dpi + 0.5));
}

}  // namespace

// Everything is placed in logical units; only the device maps them.
TEST(DrawPageOutput, AScreenImageAndAPdfPageGetTheSamePrimitives)
{
    TOutputPage page;
    TImageTarget image(A4Pixels(96), 96);
    const QStringList onScreen = page.DrawOn(image);

    QTemporaryDir dir;
    const QString file = dir.filePath("page.pdf");
    QStringList onPdf;
    {
        QPdfWriter pdf(file);
        pdf.setResolution(600);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        TPainterTarget painter(pdf);
        onPdf = page.DrawOn(painter);
    }
    int32_t characters = 0;  // drawn in runs: the runs' characters show how much was drawn
    for (const QString& line : onScreen.filter(QRegularExpression("^text ")))
        characters += int32_t(line.section(u'"', 1, 1).size());
    ASSERT_GT(characters, 20);
    EXPECT_EQ(onScreen, onPdf);
    EXPECT_EQ(onScreen.filter("lines ").size(), 9);  // the separator and eight crop marks

    QProcess text;
    text.start("pdftotext", {"-layout", file, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString got = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* word : {"Aaa", "Ala", "Caa", "Zaa", "Zbe"})
        EXPECT_TRUE(got.contains(QLatin1String(word))) << word << " not in:\n" << got.toStdString();
}

TEST(DrawPageOutput, APageOnAnOffscreenImage)
{
    TOutputPage page;
    TImageTarget image(A4Pixels(96), 96);
    page.DrawOn(image);
    CompareWithGolden(image.Image(), "page", "print/golden");
}

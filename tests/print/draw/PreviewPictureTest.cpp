// The preview's picture of a page: the white page at its physical size on
// the background, a facing pair side by side, and the copy of a page as
// PDF and PNG, read back by poppler's tools.
#include "print/draw/PreviewPicture.h"

#include "DrawHarness.h"
#include "print/makeup/MakeupEdition.h"
#include "print/makeup/MakeupHarness.h"
#include "print/pages/PageDriver.h"
#include "platform_draw/DrawTestSupport.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>

namespace {

const QColor Background(128, 128, 128);

// The white run from the left edge along row y, and down column x.
int32_t WhiteAcross(const QImage& I, int32_t y)
{
    int32_t x = 0;
    while (x < I.width() && I.pixelColor(x, y) == Qt::white)
        ++x;
    return x;
}

int32_t WhiteDown(const QImage& I, int32_t x)
{
    int32_t y = 0;
    while (y < I.height() && I.pixelColor(x, y) == Qt::white)
        ++y;
    return y;
}

int32_t Pixels(double mm, int32_t dpi)
{
    return int32_t(std::lround(mm / 25.4 * dpi));
}

// Documents of plain paragraphs, the first listing the others.
TDatei* OpenPlainGroup(TDocumentTest& T, int32_t n, const QByteArray& FormatExtra)
{
    auto parts = [](const QByteArray& extra) {
        auto all = TMakeupEdition(1, 2, 0, 0).Parts(extra);
        for (auto& part : all) {
            if (part.first == "Text")
                part.second = Paragraphs(20, 6);
            else if (part.first == "Notes1" || part.first == "Apparatus1")
                part.second.clear();
        }
        return all;
    };
    QStringList others;
    for (int32_t i = 2; i <= n; ++i)
        others << "Doc" + QString::number(i);
    TDatei* M = OpenNamed(T, "Doc1", parts(FormatExtra), others);
    for (int32_t i = 2; i <= n; ++i)
        OpenNamed(T, "Doc" + QString::number(i), parts(QByteArray()));
    return M;
}

QString RunTool(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

// At the zoom of the physical size the page measures its size in pixels;
// a facing pair is two pages wide.
TEST(PreviewPicture, ThePageHasItsPhysicalSizeAndAPairTwoPages)
{
    const struct {
        const char* name;
        int32_t documents;
        const char* format;
        bool pair;
    } cases[] = {
        {"one document", 1, "", false},
        {"facing pages", 2, "\\CombineFiles=5", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest test;
        TMakeupGroup group(OpenPlainGroup(test, c.documents, c.format), 10);
        TPrintOuts& outs = group.Outs();
        ASSERT_TRUE(outs.GetPage(1, false));
        outs.Zoomfactor = 1.0;
        const TPreviewPicture picture = DrawPreviewPage(outs, QSize(1800, 1200), 96, QPoint(), Background);
        EXPECT_EQ(picture.FacingPair, c.pair);
        const int32_t width = Pixels(outs.SeitenBreite() / 10.0, 96);
        EXPECT_NEAR(WhiteAcross(picture.Image, 5), (c.pair ? 2 : 1) * width, 2);
        EXPECT_NEAR(WhiteDown(picture.Image, 5), Pixels(outs.SeitenHoehe / 10.0, 96), 2);
        EXPECT_EQ(picture.Image.pixelColor(1790, 5), Background);
    }
}

// The origin moves the page; at four times the zoom it is twice the size.
TEST(PreviewPicture, OriginAndZoomPlaceThePage)
{
    TDocumentTest test;
    TMakeupGroup group(OpenPlainGroup(test, 1, ""), 10);
    TPrintOuts& outs = group.Outs();
    ASSERT_TRUE(outs.GetPage(1, false));
    outs.Zoomfactor = 0.5;  // Z = 400
    const int32_t width = Pixels(2 * outs.SeitenBreite() / 10.0, 96);
    const TPreviewPicture picture = DrawPreviewPage(outs, QSize(1800, 600), 96, QPoint(5000, 0), Background);
    // 50 mm of the page are scrolled off to the left.
    EXPECT_NEAR(WhiteAcross(picture.Image, 5), width - Pixels(100, 96), 2);
}

TEST(PreviewPicture, ACopyIsAOnePagePdfOfThePageSizeWithItsTextAndAPng)
{
    PrepareDrawTests();
    TDocumentTest test;
    TPrintOuts outs(OpenText(LetterParagraphs(4, 12)));
    ASSERT_TRUE(outs.GetPage(1, false));
    outs.Zoomfactor = 0.5;
    const TPageCopy copy = CopyPreviewPage(outs, QStringLiteral("Lectiora 10.04"), QStringLiteral("Doc 1"));
    EXPECT_EQ(outs.Zoomfactor, 0.5);

    QTemporaryDir dir;
    const QString file = dir.filePath("page.pdf");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(copy.Pdf);
    out.close();
    const QString info = RunTool("pdfinfo", {file});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Creator:\\s+Lectiora 10.04"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Doc 1"))) << info.toStdString();
    const QRegularExpressionMatch size = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+) pts").match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    EXPECT_NEAR(size.captured(1).toDouble(), outs.SeitenBreite() / 254.0 * 72, 1.0);
    EXPECT_NEAR(size.captured(2).toDouble(), outs.SeitenHoehe / 254.0 * 72, 1.0);
    const QString text = RunTool("pdftotext", {"-layout", file, "-"});
    EXPECT_TRUE(text.contains(QRegularExpression("Aaa\\s+Aba\\s+Aca"))) << text.toStdString();

    const QImage png = QImage::fromData(copy.Png, "PNG");
    EXPECT_EQ(png.size(), QSize(Pixels(outs.SeitenBreite() / 10.0, 150), Pixels(outs.SeitenHoehe / 10.0, 150)));
}

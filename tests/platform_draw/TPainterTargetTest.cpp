#include "DrawTestSupport.h"
#include "platform/draw/TImageTarget.h"
#include "platform/draw/TPainterTarget.h"
#include "platform/fonts/TFontStore.h"

#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class TPainterTargetTest : public ::testing::Test {
protected:
    void SetUp() override { PrepareDrawTests(); }
    TFontStore FFonts;
};

bool IsDark(QRgb pixel)
{
    return qGray(pixel) < 128;
}

// Dark pixels inside and outside a device rectangle.
std::pair<int, int> DarkPixels(const QImage& image, const QRect& inside)
{
    int in = 0, out = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsDark(image.pixel(x, y)))
                ++(inside.contains(x, y) ? in : out);
    return {in, out};
}

}  // namespace

TEST_F(TPainterTargetTest, FillsAndClipsInDevicePixels)
{
    TImageTarget target(QSize(200, 100), 254);  // 1 pixel = 0.1 mm = 10 logical units
    TDeviceContext dc(target, FFonts);
    SetUpHundredthsOfMm(dc);
    dc.FillRect(100, 100, 600, 400, TBrush{false, 0});
    EXPECT_EQ(DarkPixels(target.Image(), QRect(10, 10, 50, 30)), std::make_pair(50 * 30, 0));

    dc.IntersectClipRect(0, 0, 1000, 1000);  // 100 × 100 pixels
    dc.FillRect(0, 0, 2000, 1000, TBrush{false, 0});
    EXPECT_EQ(DarkPixels(target.Image(), QRect(0, 0, 100, 100)), std::make_pair(100 * 100, 0));
}

TEST_F(TPainterTargetTest, DrawsGlyphsWhereTheRunWasMeasured)
{
    TImageTarget target(QSize(400, 120), 254);
    TDeviceContext dc(target, FFonts);
    SetUpHundredthsOfMm(dc);
    dc.SetBkMode(TDeviceContext::TBkMode::Transparent);
    dc.SetTextAlign(TDeviceContext::AlignBaseline);
    dc.SelectFont(Font("Arial", -600));  // 60 pixels to the em
    dc.TextOut(500, 900, "HIH");
    const TTextMetrics m = dc.TextMetrics();
    const int32_t w = dc.TextExtent("HIH");
    // The cell, one pixel wider on each side for antialiasing.
    const QRect cell(50 - 1, (900 - m.Ascent) / 10 - 1, w / 10 + 3, (m.Ascent + m.Descent) / 10 + 3);
    const auto [in, out] = DarkPixels(target.Image(), cell);
    EXPECT_GT(in, 300);
    EXPECT_EQ(out, 0);
}

TEST_F(TPainterTargetTest, UnderlineAndOpaqueBackground)
{
    TImageTarget target(QSize(300, 100), 254);
    TDeviceContext dc(target, FFonts);
    SetUpHundredthsOfMm(dc);
    dc.SetTextAlign(TDeviceContext::AlignBaseline);
    dc.SetBkColor(MakeColorRef(0, 0, 255));
    TFontKey font = Font("Times New Roman", -400);
    font.Underline = true;
    dc.SelectFont(font);
    dc.TextOut(200, 700, " ");  // a space: only background and underline show
    const QImage& image = target.Image();
    // Baseline at pixel 70; the line's top 123/2048 em below it (2.4
    // pixels), its thickness 100/2048 em (2 pixels); the cell's descent
    // 443/2048 em (8.7 pixels).
    EXPECT_EQ(image.pixel(21, 65), qRgb(0, 0, 255));  // inside the cell, above the line
    EXPECT_EQ(image.pixel(21, 71), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(21, 73), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(21, 76), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(21, 80), qRgb(255, 255, 255));  // below the cell
    EXPECT_EQ(image.pixel(10, 65), qRgb(255, 255, 255));  // left of the run
}

// qpdf judges the file; the text must come out as embedded glyphs.
TEST_F(TPainterTargetTest, WritesAValidPdf)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("page.pdf");
    {
        QPdfWriter writer(path);
        writer.setResolution(600);
        TPainterTarget target(writer);
        TDeviceContext dc(target, FFonts);
        SetUpHundredthsOfMm(dc);
        dc.SetTextAlign(TDeviceContext::AlignBaseline);
        dc.SetBkMode(TDeviceContext::TBkMode::Transparent);
        dc.SelectFont(Font("Cambria", -423));
        dc.TextOut(2000, 3000, QStringLiteral("Lectio difficilior \u1F08\u03b9\u03ba"));
        dc.SelectPen(TPen{TPenKind::Dash, 20, 0});
        dc.MoveTo(2000, 3200);
        dc.LineTo(12000, 3200);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_TRUE(bytes.contains("/FontFile2"));  // an embedded TrueType subset

    QProcess qpdf;
    qpdf.start("qpdf", {"--check", path});
    if (!qpdf.waitForStarted())
        GTEST_SKIP() << "qpdf not installed";
    qpdf.waitForFinished(60000);
    EXPECT_EQ(qpdf.exitCode(), 0) << qpdf.readAllStandardOutput().toStdString();
}

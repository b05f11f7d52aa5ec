#include "core/files/JpegDensity.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// The first bytes of a JPEG file: SOI, APP0 with the given identifier,
// version 1.1, units and a square density.
QByteArray Header(const QByteArray& identifier, char units, int density)
{
    QByteArray bytes("\xFF\xD8\xFF\xE0\x00\x10", 6);
    bytes += identifier;
    bytes += QByteArray("\x01\x01", 2);
    bytes += units;
    for (int i = 0; i < 2; ++i) {
        bytes += char(density >> 8);
        bytes += char(density & 0xFF);
    }
    return bytes + QByteArray("\x00\x00", 2);
}

}  // namespace

TEST(JpegDensity, ReadsOnlyJfifDensities)
{
    TTestContext test;
    const QByteArray jfif("JFIF\0", 5);
    struct { const char* name; QByteArray bytes; double want; } cases[] = {
        {"dots per inch", Header(jfif, 1, 300), 300 / 254.0},
        {"dots per centimetre", Header(jfif, 2, 118), 1.18},
        {"aspect ratio only", Header(jfif, 0, 1), 0.27},
        {"zero density", Header(jfif, 1, 0), 0.27},
        {"Exif file", Header(QByteArray("Exif\0", 5), 1, 300), 0.27},
        // The identifier alone is not enough: the bytes must be the first
        // segment's, after an APP0 marker.
        {"identifier after another marker", Header(jfif, 1, 300).replace(3, 1, "\xE1"), 0.27},
        {"no start of image", Header(jfif, 1, 300).replace(0, 2, QByteArray(2, 0)), 0.27},
        {"truncated", Header(jfif, 1, 300).left(14), 0.27},
        {"empty", QByteArray(), 0.27},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QDir(test.TempFolder()).filePath("picture.jpg");
        WriteAll(path, c.bytes);
        EXPECT_DOUBLE_EQ(GetJpegPixelsPerTmm(path), c.want);
    }
    EXPECT_DOUBLE_EQ(GetJpegPixelsPerTmm(QDir(test.TempFolder()).filePath("missing.jpg")), 0.27);
}

// A JPEG written by Qt's encoder, with 300 dots per inch.
TEST(JpegDensity, ReadsAJpegFromAnEncoder)
{
    TTestContext test;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(11811);
    image.setDotsPerMeterY(11811);
    const QString path = QDir(test.TempFolder()).filePath("encoded.jpg");
    if (!image.save(path, "JPG"))
        GTEST_SKIP() << "no JPEG encoder";
    EXPECT_DOUBLE_EQ(GetJpegPixelsPerTmm(path), 300 / 254.0);
}

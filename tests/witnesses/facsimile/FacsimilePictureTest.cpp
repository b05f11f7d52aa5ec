/*
 * Checks the picture code against real files and real pixels: the physical width read from a file,
 * the density written back into a JPEG header, the handling of damaged pictures, and the view that
 * shows unselected parts as a negative. Tests that write work on a scratch copy in the test's own
 * folder, so the fixtures keep their bytes. A written file is read back through the same code and,
 * where the tools are installed, through outside programs too. The overlay tests compare single
 * pixels first and then whole images.
 */
#include "witnesses/facsimile/FacsimileOverlay.h"
#include "witnesses/facsimile/PhysicalSize.h"
#include "witnesses/facsimile/PictureFiles.h"

#include "support/Fakes.h"
#include "support/KeptApplication.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

QString FacsimileData(const char* name)
{
    return TestData(QStringLiteral("facsimile/") + QString::fromUtf8(name));
}

// A scratch copy of a fixture in the test's folder, for the writer.
QString FacsimileScratch(TTestContext& test, const char* name)
{
    // QFile::copy does not overwrite, so an earlier copy of the same name has to go first; a test
    // that asks for the same fixture in a loop depends on this. The copy can inherit read-only
    // permissions from the fixture, so write access is set afterwards.
    const QString path = test.TempFolder() + QStringLiteral("/") + QString::fromUtf8(name);
    QFile::remove(path);
    QFile::copy(FacsimileData(name), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray FacsimileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The output is complete only once the process has ended, hence the wait before reading. Without
// the program the result is empty, so callers look for it first.
QString IdentifyVerbose(const QString& path)
{
    QProcess identify;
    identify.start(QStringLiteral("identify"), {QStringLiteral("-verbose"), path});
    identify.waitForFinished();
    return QString::fromUtf8(identify.readAllStandardOutput());
}

QString ExifToolJfif(const QString& path)
{
    QProcess exiftool;
    // "-s" prints tag names instead of descriptions, which the patterns in the test expect, and
    // "-JFIF:all" leaves out densities from other headers such as Exif.
    exiftool.start(QStringLiteral("exiftool"), {QStringLiteral("-s"), QStringLiteral("-JFIF:all"), path});
    exiftool.waitForFinished();
    return QString::fromUtf8(exiftool.readAllStandardOutput());
}

}  // namespace

TEST(FacsimilePhysicalSize, WidthsByKind)
{
    KeepApplication();
    // The width is the pixel count divided by the pixels per tenth of a millimetre. For 300 dots
    // per inch that is 300 / 254, so 2400 pixels give 2032; for 118 per centimetre it is 1.18. A
    // JPEG without a usable density, also one that starts with Exif, counts as 0.27. An SVG states
    // its width itself: 100 mm is 1000.
    struct { const char* name; double want; } cases[] = {
        {"dpi300-2400.jpg", 2032},
        {"dpcm118-2400.jpg", 2400 / 1.18},
        {"nounits-2400.jpg", 2400 / 0.27},
        {"exif-first.jpg", 64 / 0.27},
        {"wide-960.png", 2540},
        {"width-100mm.svg", 1000},
        {"width-zero.svg", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = FacsimileData(c.name);
        const QImage image = ReadPictureFile(path);
        // Only the SVG of zero width may fail to give an image. For the others a null image would
        // have width 0 and hide the real cause.
        ASSERT_FALSE(image.isNull() && c.want != 0);
        EXPECT_NEAR(PhysWidthTmmOf(PictureKindOf(path), path, image.width()), c.want, 1e-6);
    }
    // The "width" inside "stroke-width" must not be taken for the picture's own: 50 mm are 500
    // tenths, so 189 pixels give 189 / 500.
    EXPECT_DOUBLE_EQ(SvgPixelsPerTmm("<svg stroke-width=\"3\" width=\"50mm\">", 189), 189 / 500.0);
    EXPECT_DOUBLE_EQ(SvgPixelsPerTmm("<svg viewBox=\"0 0 1 1\">", 100), 0.1);
}

// The viewer measures with square pixels: both densities are written, the
// vertical one too (left as it was, a picture came out stretched).
TEST(FacsimilePhysicalSize, WriteIntoTheJfifHeader)
{
    KeepApplication();
    TTestContext test;
    // Five bytes hold the unit, then the horizontal and vertical density with the high byte first:
    // 0x01 0x2c is 300. The explicit length is needed because a zero byte would otherwise end the
    // array early, and the last row would be empty.
    struct { const char* name; QByteArray density; } cases[] = {
        {"dots per inch, 300 x 300", QByteArray("\x01\x01\x2c\x01\x2c", 5)},
        {"dots per cm, 118 x 300", QByteArray("\x02\x00\x76\x01\x2c", 5)},
        {"no density: no unit, 1 x 1", QByteArray("\x00\x00\x01\x00\x01", 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString jpeg = FacsimileScratch(test, "dpi300-2400.jpg");
        QByteArray before = FacsimileBytes(jpeg);
        // In a JFIF header the density fields start at offset 13. Five bytes replace five, so
        // nothing behind them shifts.
        before.replace(13, 5, c.density);
        WriteAll(jpeg, before);
        // 20 cm wide: 120 dots per cm.
        ASSERT_EQ(WritePhysicalSize(jpeg, 2400, 2000), TWritePhysResult::Written);
        const QByteArray after = FacsimileBytes(jpeg);
        // 2400 dots over 20 cm make 120, or 0x78, in both directions, with the unit set to
        // centimetres whatever it was before.
        EXPECT_EQ(after.mid(13, 5), QByteArray("\x02\x00\x78\x00\x78", 5));
        // The bytes before and after the five stay the same, so the picture is not encoded again
        // and loses no quality.
        EXPECT_EQ(after.left(13), before.left(13));
        EXPECT_EQ(after.mid(18), before.mid(18));
        EXPECT_NEAR(PhysWidthTmmOf(TPictureKind::Jpeg, jpeg, 2400), 2000, 1e-6);
        // The outside program is optional; a machine without it still checks the bytes above.
        if (!QStandardPaths::findExecutable(QStringLiteral("identify")).isEmpty()) {
            const QString report = IdentifyVerbose(jpeg);
            EXPECT_TRUE(report.contains(QRegularExpression("Resolution: 120x120\\b"))) << report.toStdString();
            EXPECT_TRUE(report.contains(QStringLiteral("Units: PixelsPerCentimeter"))) << report.toStdString();
        }
        if (!QStandardPaths::findExecutable(QStringLiteral("exiftool")).isEmpty()) {
            const QString report = ExifToolJfif(jpeg);
            EXPECT_TRUE(report.contains(QRegularExpression("ResolutionUnit\\s*:\\s*cm"))) << report.toStdString();
            // The vertical density is the one looked at here, since it is easily forgotten when
            // only the width is measured.
            EXPECT_TRUE(report.contains(QRegularExpression("YResolution\\s*:\\s*120"))) << report.toStdString();
        }
    }

    // Exif first: the bytes are no density; the file stays as it was.
    const QString exif = FacsimileScratch(test, "exif-first.jpg");
    const QByteArray hash = QCryptographicHash::hash(FacsimileBytes(exif), QCryptographicHash::Sha256);
    EXPECT_EQ(WritePhysicalSize(exif, 64, 100), TWritePhysResult::NotJfif);
    EXPECT_EQ(QCryptographicHash::hash(FacsimileBytes(exif), QCryptographicHash::Sha256), hash);

    // A web address names no local file that could be changed, so the answer is a failed write and
    // not NotJfif.
    EXPECT_EQ(WritePhysicalSize("http://example.org/a.jpg", 2400, 2000), TWritePhysResult::WriteFailed);
}

TEST(FacsimilePhysicalSize, AReadOnlyPictureIsNotWritten)
{
    KeepApplication();
    TTestContext test;
    const QString readOnly = FacsimileScratch(test, "dpcm118-2400.jpg");
    QFile::setPermissions(readOnly, QFile::ReadOwner);
    // A process with administrator rights can open the file in spite of its permissions, and then
    // the write would succeed. ReadWrite does not truncate, so this probe leaves the content
    // alone.
    if (QFile(readOnly).open(QIODevice::ReadWrite)) {
        GTEST_SKIP() << "running with rights past the file's permissions";
    }
    EXPECT_EQ(WritePhysicalSize(readOnly, 2400, 2000), TWritePhysResult::WriteFailed);
}

// The header was written in place: a failed write could leave a picture
// half old, half new. Now a failure at any write, sync or rename leaves the
// file as it was and no stray file beside it.
TEST(FacsimilePhysicalSize, AFailedWriteLeavesThePictureWhole)
{
    KeepApplication();
    int failures = 0;
    // Round n makes the nth file operation fail, in a fresh context with a fresh copy. The loop
    // ends with the first round in which the failure never fires: the writer then had fewer than n
    // operations, and its success is checked in full.
    for (int failAt = 1;; ++failAt) {
        SCOPED_TRACE(failAt);
        TTestContext test;
        const QString jpeg = FacsimileScratch(test, "dpi300-2400.jpg");
        const QByteArray before = FacsimileBytes(jpeg);
        // The failing operations go in after the scratch copy is made and read, so only the writer
        // meets them.
        auto& files = test.UseFiles(std::make_unique<TFailingFileOps>(failAt));
        const TWritePhysResult result = WritePhysicalSize(jpeg, 2400, 2000);
        if (!files.Fired()) {
            EXPECT_EQ(result, TWritePhysResult::Written);
            EXPECT_EQ(FacsimileBytes(jpeg).mid(13, 5), QByteArray("\x02\x00\x78\x00\x78", 5));
            break;
        }
        if (result == TWritePhysResult::Written)
            continue;  // a failure past the rename, such as the folder sync
        ++failures;
        EXPECT_EQ(result, TWritePhysResult::WriteFailed);
        EXPECT_EQ(FacsimileBytes(jpeg), before);
        EXPECT_EQ(QDir(test.TempFolder()).entryList(QDir::Files), QStringList{QStringLiteral("dpi300-2400.jpg")});
    }
    // If the writer went past the replaced file operations, the first round would end the loop
    // with nothing tested; the count rules that out.
    EXPECT_GE(failures, 2);
}

// Each damaged file loads or gives no picture; none crashes or allocates
// its claimed size, and each says why it is not whole.
TEST(FacsimilePictureFiles, CorruptPicturesLoadOrFail)
{
    KeepApplication();
    using P = TPictureProblem;
    // Loading and being whole are separate answers: the truncated JPEG gives an image and is still
    // reported as Damaged. A missing file and an empty one are told apart as well.
    struct { const char* name; bool loads; TPictureProblem problem; } cases[] = {
        {"corrupt/empty.jpg", false, P::NotAPicture},      {"corrupt/truncated.jpg", true, P::Damaged},
        {"corrupt/bad-crc.png", false, P::Damaged},        {"corrupt/huge-header.png", false, P::TooLarge},
        {"corrupt/header-only.jpg", false, P::Damaged},    {"corrupt/none-such.png", false, P::Missing},
        {"black-4.png", true, P::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TPictureRead read = ReadPicture(FacsimileData(c.name));
        // The short form and the detailed one must agree on whether there is a picture.
        EXPECT_EQ(ReadPictureFile(FacsimileData(c.name)).isNull(), !c.loads);
        if (!c.loads) {
            EXPECT_TRUE(read.Image.isNull());
        }
        EXPECT_EQ(int(read.Problem), int(c.problem));
        // Widening to 64 bits before the multiplication keeps a huge claimed size from overflowing
        // int and passing as small. A null image counts as 0.
        EXPECT_LE(qint64(read.Image.width()) * read.Image.height(), 300 * 300);
    }
}

TEST(FacsimileOverlay, SelectionShowsInItsOwnColours)
{
    KeepApplication();
    QImage picture(4, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            picture.setPixel(x, y, qRgb(40 * x, 50 * y, 200));
    // The complement flips the alpha byte too, so it is set back to opaque. Pixel (3, 3) is 120,
    // 150, 200 and its negative 135, 105, 55.
    const QRgb negative = ~picture.pixel(3, 3) | 0xFF000000;
    const TPolygonArray square = {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}};
    // The box has the picture's size, so view and picture coordinates are the same and no scaling
    // blurs the comparison.
    const QSize box(4, 4);
    const QRect all(0, 0, 4, 4);

    const QImage marked = ComposeFacsimileView(picture, square, false, box, all);
    EXPECT_EQ(marked.pixel(1, 1), picture.pixel(1, 1));
    EXPECT_EQ(marked.pixel(3, 3), negative);
    // Inverting swaps the roles: the selection turns negative and the rest keeps its colours.
    const QImage swapped = ComposeFacsimileView(picture, square, true, box, all);
    EXPECT_EQ(swapped.pixel(1, 1) | 0xFF000000, ~picture.pixel(1, 1) | 0xFF000000);
    EXPECT_EQ(swapped.pixel(3, 3), picture.pixel(3, 3));
    // With no selection nothing is set off, so the picture stays as it is instead of turning
    // negative as a whole.
    const QImage plain = ComposeFacsimileView(picture, {}, false, box, all);
    EXPECT_EQ(plain.pixel(3, 3), picture.pixel(3, 3));
    const QImage inverted = ComposeFacsimileView(picture, {}, true, box, all);
    EXPECT_EQ(inverted.pixel(3, 3), negative);
    // A one-point polygon paints a dot, a two-point one a line (pen black:
    // their pixels keep the picture's colours).
    const QImage dot = ComposeFacsimileView(picture, {{{2, 2}}}, false, box, all);
    EXPECT_EQ(dot.pixel(2, 2), picture.pixel(2, 2));
    EXPECT_EQ(dot.pixel(0, 0), ~picture.pixel(0, 0) | 0xFF000000);
    const QImage line = ComposeFacsimileView(picture, {{{0, 3}, {3, 3}}}, false, box, all);
    EXPECT_EQ(line.pixel(1, 3), picture.pixel(1, 3));
    EXPECT_EQ(line.pixel(1, 0), ~picture.pixel(1, 0) | 0xFF000000);
}

// Painting only an exposed part gives the pixels of the whole composition.
TEST(FacsimileOverlay, ExposedPartEqualsTheWhole)
{
    KeepApplication();
    // Odd sizes make the box round at zoom 0.5, where 18.5 x 11.5 becomes 19 x 12. The colours
    // change from pixel to pixel, so a part painted one pixel off shows up.
    QImage picture(37, 23, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 7) & 0xFF, (y * 11) & 0xFF, (x * y) & 0xFF));
    // An area, a dot and a line, so that each way of painting a polygon is cut by some exposed
    // part.
    const TPolygonArray selection = {{{3, 3}, {20, 4}, {15, 18}}, {{25, 5}}, {{26, 10}, {34, 20}}};
    for (double zoom : {0.5, 1.0, 3.0}) {
        SCOPED_TRACE(zoom);
        const QSize box(qRound(picture.width() * zoom), qRound(picture.height() * zoom));
        for (bool invert : {false, true}) {
            const QImage whole = ComposeFacsimileViewWhole(picture, selection, invert, box);
            for (const QRect exposed : {QRect(0, 0, box.width(), box.height()), QRect(5, 3, 9, 7),
                                        QRect(box.width() / 2, box.height() / 3, box.width() / 2, 5)}) {
                SCOPED_TRACE(exposed.x());
                const QImage part = ComposeFacsimileView(picture, selection, invert, box, exposed);
                // The part has the size of the exposed rectangle and its own origin at (0, 0),
                // just as copy returns it. The exposed rectangles lie inside the box at each zoom
                // used here.
                EXPECT_EQ(part, whole.copy(exposed));
            }
        }
    }
}

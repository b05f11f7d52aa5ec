/*
 * Writes drawing to a page file and plays it back into another target, which must receive the same
 * primitives. The file is written through a device context or by direct calls, must be closed
 * before it is read, and is then played by path. Pictures are checked by painting them again, and
 * damaged files must end in an exception.
 */
#include "DrawTestSupport.h"
#include "platform/Errors.h"
#include "platform/draw/TFileRecordingTarget.h"
#include "platform/draw/TRecordingTarget.h"
#include "platform/fonts/TFontStore.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class TFileRecordingTargetTest : public ::testing::Test {
protected:
    void SetUp() override { PrepareDrawTests(); }
    TFontStore FFonts;
    // Removed with its contents when the fixture goes, and each test has its own, so the shared
    // file name does not clash.
    QTemporaryDir FDir;
};

// Text, glyph runs, fills, lines, clips and a vector picture on one page.
void DrawPage(TDeviceContext& dc)
{
    SetUpHundredthsOfMm(dc);
    dc.SelectFont(Font("Liberation Serif", -423));
    dc.TextOut(100, 500, QStringLiteral("Ἀρχὴ ἥμισυ"));
    dc.SetBkMode(TDeviceContext::TBkMode::Opaque);
    dc.TextOut(100, 900, QStringLiteral("opaque"));
    dc.FillRect(0, 0, 300, 200, TBrush{false, 0x808080});
    dc.IntersectClipRect(0, 0, 1000, 1000);
    dc.SelectPen(TPen{TPenKind::Dash, 10, 0xFF});
    dc.MoveTo(10, 20);
    dc.LineTo(800, 20);
    dc.RestoreDC(-1);
}

}  // namespace

TEST_F(TFileRecordingTargetTest, PlayingThePageGivesTheSamePrimitives)
{
    TRecordingTarget direct(600, 600);
    {
        TDeviceContext dc(direct, FFonts);
        DrawPage(dc);
    }
    const QString path = FDir.filePath(QStringLiteral("page"));
    TFileRecordingTarget file(path, 600, 600);
    {
        TDeviceContext dc(file, FFonts);
        DrawPage(dc);
    }
    // Closed before playing, because the page is opened again by its path and has to be complete
    // by then.
    file.Close();
    TRecordingTarget played(600, 600);
    PlayRecordedPage(path, played);
    // An empty log on both sides would pass the comparison, so the direct drawing is checked
    // first.
    ASSERT_FALSE(direct.Log().isEmpty());
    EXPECT_EQ(played.Log(), direct.Log());
}

TEST_F(TFileRecordingTargetTest, VectorPicturesStayPaintings)
{
    const QString path = FDir.filePath(QStringLiteral("page"));
    TFileRecordingTarget file(path, 600, 600);
    TPictureRun run;
    run.Device = QRect(10, 10, 100, 50);
    run.Kind = QStringLiteral("svg");
    // The picture is given as a function, so the test can tell whether it came back as something
    // that still paints.
    run.Paint = [](QPainter& p, const QRectF& r) { p.fillRect(r, Qt::black); };
    file.DrawPicture(run);
    file.Close();

    // Keeps the whole picture run instead of a log line, because the test has to call its paint
    // function.
    class TPictures : public TRecordingTarget {
    public:
        void DrawPicture(const TPictureRun& p) override { Runs.push_back(p); }
        std::vector<TPictureRun> Runs;
    } played;
    PlayRecordedPage(path, played);
    ASSERT_EQ(played.Runs.size(), 1u);
    ASSERT_TRUE(bool(played.Runs[0].Paint));
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    played.Runs[0].Paint(painter, QRectF(played.Runs[0].Device));
    painter.end();
    // The rectangle covers x 10 to 110 and y 10 to 60, so (50, 30) lies inside and turns black
    // while (150, 80) keeps the white background.
    EXPECT_EQ(image.pixel(50, 30), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(150, 80), qRgb(255, 255, 255));
}

TEST_F(TFileRecordingTargetTest, DamagedFilesThrow)
{
    const QString path = FDir.filePath(QStringLiteral("page"));
    TFileRecordingTarget file(path, 600, 600);
    {
        TDeviceContext dc(file, FFonts);
        DrawPage(dc);
    }
    file.Close();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A good page is read first, so the truncated and unknown-item cases begin with valid bytes
    // and fail further in.
    const QByteArray whole = f.readAll();
    f.close();
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"not a page", QByteArray("hello world, no page here")},
        {"truncated", whole.left(whole.size() / 2)},
        {"unknown item", whole.left(16) + QByteArray(1, char(99))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile out(path);
        // Each case overwrites the same file, and truncating keeps bytes of a longer earlier case
        // from staying behind.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.bytes);
        // Closing flushes the bytes to disk before the page is opened for playing.
        out.close();
        TRecordingTarget played(600, 600);
        EXPECT_THROW(PlayRecordedPage(path, played), EQrxError);
    }
}

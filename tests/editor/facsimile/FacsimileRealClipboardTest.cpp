// The link copied from the graphics viewer as another program reads it:
// this program runs itself again under a virtual X server and xclip reads
// the clipboard there.
#include "editor/facsimile/TFrmGraphics.h"

#include "../DChildTestSupport.h"
#include "app/TQtClipboard.h"
#include "core/files/ClipboardBlocks.h"
#include "support/XclipRuns.h"

#include <gtest/gtest.h>

namespace {

// Set to "1" only in the copy that LinkReadByXclip starts; it decides which of the two tests runs
// in a process, and the other one skips itself.
const char FacsimileClipboardHelper[] = "LECTIORA_FACSIMILE_CLIPBOARD_HELPER";

}  // namespace

TEST(FacsimileRealClipboard, HelperUnderX)
{
    if (qgetenv(FacsimileClipboardHelper) != "1")
        GTEST_SKIP() << "runs inside LinkReadByXclip";
    TDChildFixture fx;
    InstallQtClipboard();
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QString picture = fx.Context().TempFolder() + QStringLiteral("/leaf.png");
    ASSERT_TRUE(image.save(picture));
    TFrmGraphics viewer;
    viewer.SetFileName(picture);
    viewer.SetActivity(TFrmGraphics::MarkRectangles);
    viewer.SetSelection({{{10, 10}, {50, 10}, {50, 30}, {10, 30}}});
    ASSERT_TRUE(viewer.CopySelectionAsLink());
    // Block is dereferenced below, so an unset one has to end the test here. The same bytes must
    // then come back through xclip, which asks the X server from a separate process.
    ASSERT_TRUE(ClipboardState().Block);
    const QByteArray read = XclipOut(QRXTextFormat);
    EXPECT_EQ(read, *ClipboardState().Block);
    EXPECT_TRUE(read.contains("FilePath=" + picture.toUtf8())) << read.constData();
}

TEST(FacsimileRealClipboard, LinkReadByXclip)
{
    // Keeps the copy from starting a further copy of itself if this test is ever selected there.
    if (qgetenv(FacsimileClipboardHelper) == "1")
        GTEST_SKIP() << "the helper itself";
    if (const QString missing = XclipRunMissing(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    QByteArray output;
    // A failure inside the copy shows here only as a false result, so its captured output is
    // printed with it.
    EXPECT_TRUE(RunHelperUnderXvfb(FacsimileClipboardHelper, QStringLiteral("FacsimileRealClipboard.HelperUnderX"), output))
        << output.constData();
}

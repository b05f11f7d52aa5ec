/*
 * Drives TFrmGraphics through its public calls and through synthetic key, wheel and mouse events,
 * then checks zoom, scroll, guide lines, physical size and the messages shown. Each test calls
 * PrepareWidgetTests and makes a TTestContext before the viewer, and the context's temporary
 * folder takes the pictures the tests write. Questions to the user are answered by callbacks put
 * into the viewer, such as AskDistance or AskColor, so no dialog has to be operated. The list of
 * recent pictures lives outside the viewer in TRecentPictures::Current(), which lets a view
 * outlast the window that made it.
 */
#include "editor/facsimile/TFrmGraphics.h"

#include "../WidgetTestSupport.h"
#include "core/files/TempFiles.h"
#include "editor/TNotifyScrollBox.h"
#include "editor/TSpeedCombobox.h"
#include "editor/facsimile/TFacsimileParts.h"
#include "support/TLoopbackServer.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"
#include "witnesses/facsimile/TRecentPictures.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString GraphicsData(const char* name)
{
    return TestData(QStringLiteral("facsimile/") + QString::fromUtf8(name));
}

// A picture of w x h pixels written as PNG into the test's folder.
QString GraphicsPng(TTestContext& test, const QString& name, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = test.TempFolder() + QStringLiteral("/") + name;
    image.save(path, "PNG");
    return path;
}

// A file that cannot be opened gives an empty array, so a comparison with expected bytes fails in
// the test instead of stopping it.
QByteArray GraphicsFileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole text at once and commits it with Return. Completion while typing is not
// exercised this way; the key-by-key cases in the zoom test do that.
void GraphicsTypeIntoBox(TSpeedCombobox* box, const QString& text)
{
    box->lineEdit()->setText(text);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
}

// A PNG whose header claims w x h pixels of 8-bit RGB and whose data is empty.
QByteArray PngHeaderOnly(quint32 w, quint32 h)
{
    // The CRC-32 that PNG prescribes, computed bit by bit. 0u - (crc & 1u) is all ones when the
    // low bit is set and zero otherwise, so the polynomial is mixed in only for a set bit.
    const auto crc32 = [](const QByteArray& bytes) {
        quint32 crc = 0xFFFFFFFFu;
        for (const char c : bytes) {
            crc ^= quint8(c);
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    // PNG stores numbers with the high byte first: 70000 is 0x00011170 and becomes 00 01 11 70.
    const auto be32 = [](quint32 v) {
        const char bytes[] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(bytes, 4);
    };
    // The length counts the data alone, while the checksum covers type and data together. With
    // either one wrong, a reader could reject the file as broken before it looks at the claimed
    // size.
    const auto chunk = [&](const QByteArray& type, const QByteArray& data) {
        return be32(quint32(data.size())) + type + data + be32(crc32(type + data));
    };
    // The lengths are given explicitly because some of these literals contain zero bytes, at which
    // a QByteArray made from a plain C string would end. IHDR comes to 4 + 4 + 5 = 13 bytes, the
    // size PNG requires.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", be32(w) + be32(h) + QByteArray("\x08\x02\0\0\0", 5)) +
           chunk("IDAT", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) + chunk("IEND", QByteArray());
}

}  // namespace

TEST(TFrmGraphics, ZoomStepsAndTheZoomBox)
{
    PrepareWidgetTests();
    TTestContext test;
    TFrmGraphics viewer;
    viewer.SetFileName(GraphicsPng(test, "a.png", 40, 30));
    ASSERT_EQ(viewer.ZoomBox()->currentText(), "100");
    // Four steps double the zoom, so one step is a factor of about 1.189, the fourth root of 2.
    // The 40 x 30 picture then measures 80 x 60.
    for (int i = 0; i < 4; ++i)
        viewer.ZoomIn();
    EXPECT_EQ(viewer.ZoomBox()->currentText(), "200");
    EXPECT_EQ(viewer.PictureBox()->size(), QSize(80, 60));
    // Text that is no number sets the zoom to 100 percent; it does not keep the 200 percent
    // reached before.
    GraphicsTypeIntoBox(viewer.ZoomBox(), "abc");
    EXPECT_DOUBLE_EQ(viewer.Zoom(), 1.0);
    // 20000 percent would be a factor of 200; it is held at 100, and the box is rewritten to 10000
    // to match.
    GraphicsTypeIntoBox(viewer.ZoomBox(), "20000");
    EXPECT_DOUBLE_EQ(viewer.Zoom(), 100.0);
    EXPECT_EQ(viewer.ZoomBox()->currentText(), "10000");
    viewer.SetZoom(0.005);
    EXPECT_EQ(viewer.ZoomBox()->currentText(), "1");
    // Typed key by key, a percentage that begins like items of the list is
    // applied as typed, not completed to one of them.
    const struct {
        const char* Typed;
        double Zoom;
    } typed[] = {{"20", 0.2}, {"12", 0.12}, {"7", 0.07}, {"1000", 10.0}, {"15", 0.15}};
    for (const auto& t : typed) {
        SCOPED_TRACE(t.Typed);
        // With everything selected the first key replaces the old text; otherwise the digits would
        // be added to the percentage of the previous case.
        viewer.ZoomBox()->lineEdit()->selectAll();
        QTest::keyClicks(viewer.ZoomBox()->lineEdit(), QString::fromLatin1(t.Typed));
        QTest::keyClick(viewer.ZoomBox()->lineEdit(), Qt::Key_Return);
        EXPECT_DOUBLE_EQ(viewer.Zoom(), t.Zoom);
        EXPECT_EQ(viewer.ZoomBox()->currentText(), QString::fromLatin1(t.Typed));
    }
    // The picture menu's keys work in the scroll box.
    viewer.SetZoom(1.0);
    // One step from 100 percent gives 118.9, which the box shows rounded as 119.
    QTest::keyClick(viewer.ScrollBox(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(viewer.ZoomBox()->currentText(), "119");
    QTest::keyClick(viewer.ScrollBox(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(viewer.Activity(), TFrmGraphics::MarkRectangles);
}

TEST(TFrmGraphics, FitPictureAndWheel)
{
    PrepareWidgetTests();
    TTestContext test;
    TFrmGraphics viewer;
    viewer.resize(700, 700);
    viewer.show();
    viewer.SetFileName(GraphicsPng(test, "wide.png", 2000, 1000));
    viewer.FitPicture();
    // Read after fitting, because scroll bars that come or go with the zoom change the size of the
    // viewport.
    const QSize client = viewer.ScrollBox()->viewport()->size();
    // The smaller of the two ratios wins, so that both sides fit. In a viewport of 600 x 600 they
    // would be 0.3 and 0.6, and the zoom 0.3.
    EXPECT_DOUBLE_EQ(viewer.Zoom(), std::min(double(client.width()) / 2000, double(client.height()) / 1000));

    viewer.SetZoom(1.0);
    viewer.SetScroll({100, 100});
    // One wheel notch towards the user, a delta of -120, scrolls down by 20 pixels: y goes from
    // 100 to 120 and x stays.
    QWheelEvent down(QPointF(50, 50), QPointF(), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewer.ScrollBox()->viewport(), &down);
    EXPECT_EQ(viewer.Scroll(), QPoint(100, 120));
    // With Alt and Shift held a notch moves sideways, and by a single pixel: x goes from 100 to
    // 99.
    QWheelEvent altShift(QPointF(50, 50), QPointF(), QPoint(), QPoint(0, 120), Qt::NoButton,
                         Qt::AltModifier | Qt::ShiftModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewer.ScrollBox()->viewport(), &altShift);
    EXPECT_EQ(viewer.Scroll(), QPoint(99, 120));
    // Ctrl zooms about the mouse: the picture point under it stays.
    const QPointF mouse(205, 145);
    // Converts the mouse position into picture coordinates: add the scroll, take off the offset of
    // 5 pixels, divide by the zoom. Here that is (99 + 205 - 5, 120 + 145 - 5) = (299, 260) at
    // zoom 1.
    const QPointF before = (QPointF(viewer.Scroll()) + mouse - QPointF(5, 5)) / viewer.Zoom();
    QWheelEvent zoom(mouse, QPointF(), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewer.ScrollBox()->viewport(), &zoom);
    // Without this check the comparison below would also pass if the wheel had done nothing. The
    // tolerance of one picture pixel is there because the scroll position is held in whole pixels.
    EXPECT_GT(viewer.Zoom(), 1.1);
    const QPointF after = (QPointF(viewer.Scroll()) + mouse - QPointF(5, 5)) / viewer.Zoom();
    EXPECT_NEAR(after.x(), before.x(), 1.0);
    EXPECT_NEAR(after.y(), before.y(), 1.0);
}

TEST(TFrmGraphics, RemembersTheViewOfEachPicture)
{
    PrepareWidgetTests();
    TTestContext test;
    const QString a = GraphicsPng(test, "a.png", 800, 600);
    const QString b = GraphicsPng(test, "b.png", 300, 200);
    {
        TFrmGraphics viewer;
        viewer.resize(300, 300);
        viewer.show();
        viewer.SetFileName(a);
        EXPECT_EQ(viewer.windowTitle(), "Graphics Viewer - a.png");
        EXPECT_TRUE(viewer.Params().startsWith("Z100|")) << viewer.Params().toStdString();
        viewer.SetZoom(1.5);
        viewer.SetScroll({40, 30});
        viewer.SetInvertColors(true);
        // SetHorizontalLine puts the line at the height of the click point, hence the position 25
        // expected further down.
        viewer.SetClickPoint({20, 25});
        viewer.SetHorizontalLine();
        viewer.SetLineColor(0x0000FF);
        viewer.SetShowRulers(false);
        // Taken before the switch to b, since loading another picture stores the view of a under
        // its address and starts b, not seen before, with default zoom and scroll and no line.
        const QString viewOfA = viewer.Params();
        viewer.SetFileName(b);
        EXPECT_DOUBLE_EQ(viewer.Zoom(), 1.0);
        EXPECT_EQ(viewer.Scroll(), QPoint(0, 0));
        EXPECT_TRUE(viewer.HorizontalLine()->isHidden());
        EXPECT_EQ(TRecentPictures::Current().ParamsOf(a), viewOfA);
        viewer.SetFileName(a);
        EXPECT_EQ(viewer.Params(), viewOfA);
        EXPECT_FALSE(viewer.HorizontalLine()->isHidden());
        EXPECT_EQ(viewer.HorizontalLine()->Position(), 25);
        EXPECT_FALSE(viewer.ShowRulers());
        // Opening a a second time adds no second entry to the list.
        EXPECT_EQ(TRecentPictures::Current().Addresses(), QStringList({a, b}));
    }
    // A new viewer offers the list in its address box.
    TFrmGraphics another;
    ASSERT_EQ(another.AddressBox()->count(), 2);
    EXPECT_EQ(another.AddressBox()->itemText(0), a);
}

TEST(TFrmGraphics, LoadsFromTheWebIntoAPrivateCopy)
{
    PrepareWidgetTests();
    TTestContext test;
    TLoopbackServer server;
    server.FResponses["/scans/F12r.jpg"] = {"200 OK", "image/jpeg", GraphicsFileBytes(GraphicsData("dpi300-2400.jpg"))};
    TFrmGraphics viewer;
    viewer.SetFileName(server.Url("/scans/F12r.jpg"), TAddressOrigin::Document);
    EXPECT_EQ(viewer.Picture().width(), 2400);
    EXPECT_EQ(viewer.windowTitle(), "Graphics Viewer - F12r.jpg");
    EXPECT_TRUE(viewer.FileNotFoundLabel()->isHidden());
    // Physical sizes are in tenths of a millimetre: 2400 pixels at 300 per inch are 8 inches, or
    // 203.2 mm, which gives 2032.
    EXPECT_NEAR(viewer.PhysWidthTmm(), 2032, 1e-6);
    // No QRX* file may remain in the temporary folder once loading is over, neither here nor after
    // the failed load below.
    EXPECT_EQ(QDir(GetTempFolder()).entryList({"QRX*"}, QDir::Files), QStringList());

    // The server has no response set for this path. The failure must clear the previous picture
    // and show in the label, without a message box.
    viewer.SetFileName(server.Url("/gone.jpg"), TAddressOrigin::Document);
    EXPECT_FALSE(viewer.FileNotFoundLabel()->isHidden());
    EXPECT_TRUE(viewer.Picture().isNull());
    EXPECT_TRUE(test.UI().FBoxes.empty());
    EXPECT_EQ(QDir(GetTempFolder()).entryList({"QRX*"}, QDir::Files), QStringList());

    // An address that comes from a document must not lead to a local file. The four forms are
    // absolute, relative, with a drive letter and a bare name; the unchanged count shows that none
    // is turned into a web request either.
    const int requests = int(server.FPaths.size());
    for (const char* local : {"/tmp/none/x.png", "./x.png", "C:\\x.png", "x.png"})
        viewer.SetFileName(QString::fromUtf8(local), TAddressOrigin::Document);
    EXPECT_EQ(int(server.FPaths.size()), requests);
    EXPECT_FALSE(viewer.FileNotFoundLabel()->isHidden());
}

// A large-format scan loads however many bytes its pixels take; what
// cannot be shown says why, and a JPEG cut short is shown with a note.
TEST(TFrmGraphics, SaysWhyAPictureIsNotShown)
{
    PrepareWidgetTests();
    TTestContext test;
    const QString folder = test.TempFolder() + QStringLiteral("/");
    // 12 000 x 12 000 one-bit pixels take 18 MB, however Qt counts them.
    QImage scan(12000, 12000, QImage::Format_Mono);
    scan.fill(1);
    ASSERT_TRUE(scan.save(folder + QStringLiteral("scan.png"), "PNG"));
    // Releases the large bitmap before the viewer loads its own copy.
    scan = QImage();
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    ASSERT_TRUE(photo.save(folder + QStringLiteral("whole.jpg"), "JPEG"));
    const QByteArray jpeg = GraphicsFileBytes(folder + QStringLiteral("whole.jpg"));
    // The first half still holds the JPEG header, so the full 300 x 200 size is known although the
    // later rows are missing.
    WriteAll(folder + QStringLiteral("cut.jpg"), jpeg.left(jpeg.size() / 2));
    WriteAll(folder + QStringLiteral("text.png"), "no picture at all");
    // The file is only 65 bytes long, but its header promises 70000 x 70000 x 3 bytes, about 14.7
    // GB. It tests the refusal by size without such a picture having to be made.
    WriteAll(folder + QStringLiteral("huge.png"), PngHeaderOnly(70000, 70000));
    // A folder with a picture's name exists but cannot be read as a file, which sets it apart from
    // the missing one.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("folder.png")));
    const struct {
        const char* File;
        QSize Shown;  // empty: nothing shown
        const char* Says;  // empty: nothing said
    } cases[] = {
        {"scan.png", QSize(12000, 12000), ""},
        {"whole.jpg", QSize(300, 200), ""},
        {"cut.jpg", QSize(300, 200), "The picture is damaged: only part of it could be read."},
        {"missing.png", QSize(), "File not found."},
        {"text.png", QSize(), "The file is not a picture."},
        {"huge.png", QSize(), "The picture is too large to be shown."},
        {"folder.png", QSize(), "The file cannot be read."},
    };
    // One viewer goes through the whole table, so a case also shows that the picture of the one
    // before is gone: missing.png follows cut.jpg, which did show something.
    TFrmGraphics viewer;
    viewer.resize(400, 300);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        viewer.SetFileName(folder + QString::fromLatin1(c.File));
        // A null picture reports a size of 0 x 0, whereas QSize() is -1 x -1, so the null case is
        // mapped to the table's value by hand.
        EXPECT_EQ(viewer.Picture().isNull() ? QSize() : viewer.Picture().size(), c.Shown);
        const QString says = QString::fromLatin1(c.Says);
        // The viewer is never shown in this test, so isVisible() would be false throughout;
        // isVisibleTo() tells whether the label would appear with its window.
        EXPECT_EQ(viewer.FileNotFoundLabel()->isVisibleTo(&viewer), !says.isEmpty());
        if (!says.isEmpty())
            EXPECT_EQ(viewer.FileNotFoundLabel()->text(), says);
    }
    EXPECT_TRUE(test.UI().FBoxes.empty());
}

TEST(TFrmGraphics, DroppedFiles)
{
    PrepareWidgetTests();
    TTestContext test;
    const QString doc = test.TempFolder() + "/edition.qrx";
    WriteAll(doc, "x");
    const QString first = GraphicsPng(test, "p1.png", 10, 10);
    const QString second = GraphicsPng(test, "p2.png", 10, 10);
    TFrmGraphics viewer;
    QStringList opened;
    viewer.OpenOtherFile = [&](const QString& file) { opened << file; };
    // The first picture that exists, p1.png, opens in this viewer. The missing file is passed over
    // silently, and the document and the second picture go to OpenOtherFile in the order they were
    // dropped.
    viewer.DropFiles({doc, test.TempFolder() + "/missing.png", first, second});
    EXPECT_EQ(viewer.Address(), first);
    EXPECT_EQ(opened, QStringList({doc, second}));
}

TEST(TFrmGraphics, PhysicalSizeCommands)
{
    PrepareWidgetTests();
    TTestContext test;
    const QString jpeg = test.TempFolder() + "/scan.jpg";
    // Works on a copy because the test writes into the file. QFile::copy takes over the
    // permissions of its source, so write access is set explicitly in case the test data is
    // read-only.
    QFile::copy(GraphicsData("dpi300-2400.jpg"), jpeg);
    QFile::setPermissions(jpeg, QFile::ReadOwner | QFile::WriteOwner);
    TFrmGraphics viewer;
    std::vector<int32_t> messages;
    viewer.ShowMessage = [&](int32_t id) { messages.push_back(id); };
    // Captured by reference in AskDistance, so assigning a new text changes what the next question
    // gets as its reply.
    QString answer;
    viewer.AskDistance = [&](QString& text) {
        text = answer;
        return true;
    };
    viewer.SetFileName(jpeg);
    EXPECT_FALSE(viewer.WritePhysicalSizeAction()->isEnabled());

    // The measured stretch is 100 pixels long. The reply "abc" is no number and leaves the
    // physical width as it was.
    viewer.SetLastDistance(100);
    answer = "abc";
    viewer.SetLastMeasuredDistance();
    EXPECT_DOUBLE_EQ(viewer.PhysWidthTmm(), 2032);
    answer = "50";
    viewer.SetLastMeasuredDistance();
    // 50 mm are 500 tenths for 100 pixels, so the 2400 pixels of the full width come to 500 * 2400
    // / 100 = 12000, the value that also ends Params().
    EXPECT_DOUBLE_EQ(viewer.PhysWidthTmm(), 500.0 * viewer.PictureBox()->width() / 100);
    EXPECT_TRUE(viewer.WritePhysicalSizeAction()->isEnabled());
    EXPECT_TRUE(viewer.Params().endsWith("|W12000.00000")) << viewer.Params().toStdString();

    // This question works in thousandths of the viewer's unit, so 2032 is passed as 2032000. The
    // original size is the one from the file, not the 12000 just measured.
    viewer.AskPhysicalSize = [](int32_t& width, int32_t& height, int32_t orgWidth, int32_t orgHeight) {
        EXPECT_EQ(orgWidth, 2032000);
        EXPECT_EQ(orgHeight, 7000);  // 8 pixels of 2400: Round(6.77) tenths of a mm
        width = 2032000;
        return true;
    };
    viewer.SetPhysicalSize();
    EXPECT_DOUBLE_EQ(viewer.PhysWidthTmm(), 2032);
    // The width is back at the file's own value, so there is nothing to write and the action is
    // disabled again.
    EXPECT_FALSE(viewer.WritePhysicalSizeAction()->isEnabled());

    viewer.AskPhysicalSize = [](int32_t& width, int32_t&, int32_t, int32_t) {
        width = 2000000;
        return true;
    };
    viewer.SetPhysicalSize();
    viewer.WritePhysicalSizeToFile();
    EXPECT_TRUE(messages.empty());
    // 2000000 means 200 mm, and 2400 pixels over 20 cm are 120 per cm. In a JFIF header byte 13 is
    // the unit, 2 for dots per centimetre, and the next two are the horizontal density, 120 or
    // 0x0078.
    EXPECT_EQ(GraphicsFileBytes(jpeg).mid(13, 3), QByteArray("\x02\x00\x78", 3));

    const QString png = GraphicsPng(test, "page.png", 960, 4);
    viewer.SetFileName(png);
    // 960 pixels at 96 per inch are 10 inches, or 254 mm.
    EXPECT_NEAR(viewer.PhysWidthTmm(), 2540, 1e-6);
    viewer.SetLastDistance(100);
    answer = "10";
    viewer.SetLastMeasuredDistance();
    // The measurement changes the size, yet for a PNG the action stays disabled. Calling the
    // command directly gets past the action, and the viewer then reports message 289.
    EXPECT_FALSE(viewer.WritePhysicalSizeAction()->isEnabled());
    viewer.WritePhysicalSizeToFile();
    EXPECT_EQ(messages, std::vector<int32_t>{289});
}

TEST(TFrmGraphics, GuideLines)
{
    PrepareWidgetTests();
    TTestContext test;
    TFrmGraphics viewer;
    viewer.resize(400, 400);
    viewer.show();
    viewer.SetFileName(GraphicsPng(test, "a.png", 800, 800));
    viewer.SetClickPoint({30, 40});
    viewer.SetVerticalLine();
    viewer.SetHorizontalLine();
    // The vertical line takes the x of the click point and the horizontal line its y.
    EXPECT_EQ(viewer.VerticalLine()->Position(), 30);
    EXPECT_EQ(viewer.HorizontalLine()->Position(), 40);
    viewer.SetZoom(2.0);
    // Line positions are in pixels as shown and follow the zoom: 40 becomes 80 and 30 becomes 60,
    // as DH80 and DV60 in Params() confirm.
    EXPECT_EQ(viewer.HorizontalLine()->Position(), 80);
    EXPECT_TRUE(viewer.Params().contains("|DH80|DV60|"));

    // Dragged past the end: kept within 0 ... height - 5.
    TFacsimileGuideLine* line = viewer.HorizontalLine();
    const int height = line->parentWidget()->height();
    QTest::mousePress(line, Qt::LeftButton, {}, QPoint(5, 1));
    // Only the global position moves, by 5000 pixels; the local one stays at the point pressed.
    // The event is built by hand so that it carries the left button as held, which marks it as a
    // drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 1), line->mapToGlobal(QPointF(5, 1 + 5000)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(line, &move);
    EXPECT_EQ(line->Position(), height - 5);
    QTest::mouseRelease(line, Qt::LeftButton);

    // Clearing also puts the positions back to 0; hiding the lines alone would leave the old
    // values behind.
    viewer.ClearLines();
    EXPECT_TRUE(viewer.HorizontalLine()->isHidden());
    EXPECT_TRUE(viewer.VerticalLine()->isHidden());
    EXPECT_EQ(viewer.HorizontalLine()->Position(), 0);
    EXPECT_EQ(viewer.VerticalLine()->Position(), 0);

    viewer.SetLineColor(0xFF);
    EXPECT_EQ(viewer.HorizontalLine()->frameShadow(), QFrame::Plain);
    // An empty answer stands for a question closed without a colour. It does not keep the 0xFF set
    // above: the colour becomes -16777201 and the frame is drawn raised instead of plain.
    viewer.AskColor = [](const QColor&) { return std::nullopt; };
    viewer.ChooseLineColor();
    EXPECT_EQ(viewer.LineColor(), -16777201);
    EXPECT_EQ(viewer.HorizontalLine()->frameShadow(), QFrame::Raised);
}

// What the window shows equals the composition: a grab of a 4 x 4 picture.
TEST(TFrmGraphics, PaintsTheSelectionOverlay)
{
    PrepareWidgetTests();
    TTestContext test;
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(qRgb(10, 100, 200));
    const QString path = test.TempFolder() + "/four.png";
    // PNG keeps colours exactly, which the pixel comparisons below rely on.
    picture.save(path);
    TFrmGraphics viewer;
    viewer.show();
    viewer.SetFileName(path);
    // The marked square covers the top left corner, and pixels inside it keep their colour.
    viewer.SetSelection({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}});
    const QImage shown = viewer.PictureBox()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Checked first because pixel() is only valid for coordinates inside the image.
    ASSERT_EQ(shown.size(), QSize(4, 4));
    EXPECT_EQ(shown.pixel(0, 0), qRgb(10, 100, 200));
    // Outside the selection the colour is inverted: 255 - 10 = 245, 255 - 100 = 155 and 255 - 200
    // = 55.
    EXPECT_EQ(shown.pixel(3, 3), qRgb(245, 155, 55));
}

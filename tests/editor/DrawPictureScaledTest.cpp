/*
 * Checks how DrawPictureScaled places, rasterizes or skips bitmap and SVG pictures, and how
 * FadePicture changes their colours. Drawing goes through a TDeviceContext either to a recording
 * target, whose picture run shows kind, rectangles and image, or to an image target whose pixels
 * are sampled. Positions are logical units of 1/100 mm, while the offset, height and width are
 * fine units, 100 to one logical unit. SetUpHundredths must therefore run on each device context
 * before anything is drawn.
 */
#include "WidgetTestSupport.h"

#include "editor/DrawPictureScaled.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TImageTarget.h"
#include "platform/draw/TRecordingTarget.h"
#include "platform/fonts/TFontStore.h"
#include "support/TTestContext.h"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Logical units of 1/100 mm on a device of dpi pixels per inch.
void SetUpHundredths(TDeviceContext& dc)
{
    dc.SetMapMode(TMappingMode::Isotropic);
    dc.SetWindowExt(32766, 32766);
    // 32766 units are 327.66 mm or 12.9 inches, so the viewport is 7740 pixels at 600 dpi. At 96
    // dpi the exact value 1238.4 is rounded to 1238, which is why device sizes are compared with a
    // tolerance.
    dc.SetViewportExt(int32_t(std::lround(dc.DpiX() * 32766 / 25.4 / 100)),
                      int32_t(std::lround(dc.DpiY() * 32766 / 25.4 / 100)));
}

TPicture RedBitmap(int w = 20, int h = 10)
{
    TPicture p;
    p.Image = QImage(w, h, QImage::Format_RGB32);
    p.Image.fill(Qt::red);
    return p;
}

// The picture has the same 2:1 shape as the bitmap, but its content is kept as source text in Svg
// and Image stays empty.
TPicture BlueSvg()
{
    TPicture p;
    p.Kind = TPicture::TKind::Svg;
    p.Svg = "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20' viewBox='0 0 40 20'>"
            "<rect width='40' height='20' fill='#0000ff'/></svg>";
    return p;
}

// Returns the first picture run as a reference into the target's items, so the target must outlive
// it. The static empty run gives the function something valid to return after ADD_FAILURE, which
// does not end the test.
const TPictureRun& OnlyPicture(const TRecordingTarget& target)
{
    static const TPictureRun none;
    for (const auto& item : target.Items())
        if (const auto* run = std::get_if<TPictureRun>(&item))
            return *run;
    ADD_FAILURE() << "no picture drawn";
    return none;
}

// The order of the members matters: fonts is initialized from context and has to stay declared
// after it.
struct TPictureFixture {
    TPictureFixture() { PrepareWidgetTests(); }
    TTestContext context;
    TFontStore& fonts = context.Context().Global<TFontStore>();
};

}  // namespace

TEST(DrawPictureScaled, RectangleSitsOnTheBaseline)
{
    TPictureFixture f;
    // 20 mm wide, 10 mm high: 200000 by 100000 fine units.
    struct {
        const char* name;
        int32_t offset;  // fine units below the baseline
        QRect want;      // logical
    } cases[] = {
        {"offset 0 sits on the baseline", 0, QRect(QPoint(500, 3000), QPoint(2499, 3999))},
        {"offset equal to the height hangs below", 100000, QRect(QPoint(500, 4000), QPoint(2499, 4999))},
        {"a part below", 30000, QRect(QPoint(500, 3300), QPoint(2499, 4299))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool svg : {false, true}) {
            TRecordingTarget target(600, 600);
            TDeviceContext dc(target, f.fonts);
            SetUpHundredths(dc);
            // Height comes before width, and the baseline follows them. The top is baseline minus
            // height plus offset: with offset 30000 it is 4000 - 1000 + 300 = 3300. QRect corners
            // are inclusive, so the right edge is 500 + 2000 - 1 = 2499 and the bottom 4299.
            DrawPictureScaled(svg ? BlueSvg() : RedBitmap(), dc, 500, c.offset, 100000, 200000, 4000, false);
            EXPECT_EQ(OnlyPicture(target).Logical, c.want) << target.Log().join('\n').toStdString();
            EXPECT_EQ(OnlyPicture(target).Kind, svg ? "svg" : "bitmap");
        }
    }
}

TEST(DrawPictureScaled, RasterizedSvgIsMadeAt2400Dpi)
{
    TPictureFixture f;
    TRecordingTarget target(300, 300);
    TDeviceContext dc(target, f.fonts);
    SetUpHundredths(dc);
    // One inch by half an inch.
    DrawPictureScaled(BlueSvg(), dc, 0, 0, 127000, 254000, 2000, true);
    // The final argument true turns the SVG into a bitmap. Its size follows from the picture's
    // measure, 254000 fine units or one inch giving 2400 pixels, and not from the 300 dpi of the
    // target.
    const TPictureRun& run = OnlyPicture(target);
    EXPECT_EQ(run.Kind, "bitmap");
    EXPECT_EQ(run.Image.size(), QSize(2400, 1200));
    EXPECT_EQ(run.Image.pixelColor(1200, 600), QColor(0, 0, 255));
}

// On screen and printer resolutions alike the picture covers the same
// logical rectangle; the device context maps it to the device's pixels.
TEST(DrawPictureScaled, SvgFollowsTheDeviceDensity)
{
    TPictureFixture f;
    for (const int dpi : {96, 600}) {
        SCOPED_TRACE(dpi);
        TRecordingTarget target(dpi, dpi);
        TDeviceContext dc(target, f.fonts);
        SetUpHundredths(dc);
        DrawPictureScaled(BlueSvg(), dc, 0, 0, 127000, 254000, 1270, false);
        const TPictureRun& run = OnlyPicture(target);
        // This QRect constructor takes width and height, unlike the corner form used above. The
        // baseline 1270 equals the height, so the top is 0.
        EXPECT_EQ(run.Logical, QRect(0, 0, 2540, 1270));
        EXPECT_NEAR(run.Device.width(), dpi, 1);
        EXPECT_NEAR(run.Device.height(), dpi / 2, 1);
    }
}

TEST(DrawPictureScaled, PaintsIntoAnImage)
{
    TPictureFixture f;
    for (const bool svg : {false, true}) {
        SCOPED_TRACE(svg);
        TImageTarget target(QSize(400, 400), 254);  // 1 pixel = 0.1 mm
        TDeviceContext dc(target, f.fonts);
        SetUpHundredths(dc);
        // 10 mm by 5 mm, top left at (5 mm, 5 mm).
        DrawPictureScaled(svg ? BlueSvg() : RedBitmap(), dc, 500, 0, 50000, 100000, 1000, false);
        const QImage& image = target.Image();
        // At 10 pixels per mm the picture covers columns 50 to 149 and rows 50 to 99. The point
        // (100, 75) lies inside, (160, 75) to the right of it.
        const QColor inside = image.pixelColor(100, 75), outside = image.pixelColor(160, 75);
        EXPECT_EQ(inside, svg ? QColor(0, 0, 255) : QColor(255, 0, 0));
        EXPECT_EQ(outside, QColor(255, 255, 255));
        EXPECT_EQ(image.pixelColor(100, 45), QColor(255, 255, 255));  // above the top
    }
}

TEST(DrawPictureScaled, BrokenPicturesAreNotDrawn)
{
    TPictureFixture f;
    TRecordingTarget target(600, 600);
    TDeviceContext dc(target, f.fonts);
    SetUpHundredths(dc);
    // Starts from a valid SVG so that the kind stays Svg and just the source is unparsable. It is
    // tried both directly and rasterized; the default TPicture below covers a null image.
    TPicture broken = BlueSvg();
    broken.Svg = "<svg";
    DrawPictureScaled(broken, dc, 0, 0, 1000, 1000, 0, false);
    DrawPictureScaled(broken, dc, 0, 0, 1000, 1000, 0, true);
    DrawPictureScaled(TPicture{}, dc, 0, 0, 1000, 1000, 0, false);
    EXPECT_TRUE(target.Items().empty());
}

// The expected values fit a mix of 30% of the channel and 70% of 224: 0 gives 156.8, rounded to
// 157, and 255 gives 76.5 + 156.8 = 233.3, so 233. A channel at 224 stays as it is.
TEST(FadePicture, ChannelsMoveTowardsLightGrey)
{
    TPictureFixture f;
    TPicture p;
    p.Image = QImage(3, 1, QImage::Format_ARGB32);
    p.Image.setPixelColor(0, 0, QColor(0, 0, 0));
    p.Image.setPixelColor(1, 0, QColor(224, 224, 224));
    p.Image.setPixelColor(2, 0, QColor(255, 0, 224));
    FadePicture(p);
    EXPECT_EQ(p.Image.format(), QImage::Format_RGB888);
    EXPECT_EQ(p.Image.pixelColor(0, 0), QColor(157, 157, 157));
    EXPECT_EQ(p.Image.pixelColor(1, 0), QColor(224, 224, 224));
    EXPECT_EQ(p.Image.pixelColor(2, 0), QColor(233, 157, 224));
    // Fading works on pixels, so an SVG comes back as a bitmap of its own size, 40 by 20, with
    // blue 255 turned into 233.
    TPicture svg = BlueSvg();
    FadePicture(svg);
    EXPECT_EQ(svg.Kind, TPicture::TKind::Bitmap);
    EXPECT_EQ(svg.Image.size(), QSize(40, 20));
    EXPECT_EQ(svg.Image.pixelColor(5, 5), QColor(157, 157, 233));
}

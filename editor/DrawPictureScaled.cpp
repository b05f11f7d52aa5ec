/*
 * Draws a picture, bitmap or SVG, into a rectangle placed by its baseline, and can turn a picture
 * into a faded bitmap. Sizes arrive in fine units and are converted to logical units for the
 * rectangle, or to pixels when an SVG is rasterized. Both the drawing and the fading use the same
 * rasterizer, whose null image means there is nothing to draw or change. The drawing itself is
 * handed to the device context as a run holding either an image or a paint callback.
 */
#include "editor/DrawPictureScaled.h"

#include "core/numbers/Units.h"
#include "platform/draw/TDeviceContext.h"

#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int32_t SvgBitmapDpi = 2400;
constexpr int64_t FinePerInch = 254000;
// A picture's bitmap is held below this many pixels a side: beyond it the
// object's size is damaged, not large.
constexpr int32_t MaxBitmapSide = 32768;

int32_t FineToPixels(int32_t fine, int32_t dpi)
{
    // The product is formed in double because 2400 times a fine length passes the int32 range at
    // about 89 mm. 100000 fine units (10 mm) at 2400 give 944.88, so 945 pixels; zero or negative
    // lengths give 1.
    return int32_t(std::clamp<int64_t>(std::llround(double(fine) * dpi / FinePerInch), 1, MaxBitmapSide));
}

}  // namespace

QImage RasterizeSvg(const QByteArray& svg, QSize sizePx)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid() || sizePx.isEmpty())
        return {};
    QImage image(sizePx, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    // A new QImage holds uninitialised memory, so it must be cleared before the SVG is painted
    // over it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(sizePx)));
    return image;
}

void DrawPictureScaled(const TPicture& picture, TDeviceContext& dc, int32_t x, int32_t baseLineOffset,
                       int32_t height, int32_t width, int32_t baseY, bool rasterizeSvgs)
{
    const int32_t w = FineToLu(width), h = FineToLu(height), b = FineToLu(baseLineOffset);
    // With h = 500, b = 100 and baseY = 2000 the rectangle runs from 1600 to 2100, 100 units of it
    // below the baseline.
    const int32_t top = baseY - (h - b), bottom = baseY + b;
    const int32_t saved = dc.SaveDC();
    TPictureRun run;
    if (picture.Kind == TPicture::TKind::Svg && !rasterizeSvgs) {
        // The callback shares ownership of the renderer, which therefore lives as long as any copy
        // of the callback, even after this function returns.
        auto renderer = std::make_shared<QSvgRenderer>(picture.Svg);
        if (renderer->isValid()) {
            run.Kind = QStringLiteral("svg");
            // The device context maps the rectangle for screen, printer and
            // PDF alike, so the renderer always gets device pixels.
            run.Paint = [renderer](QPainter& painter, const QRectF& device) { renderer->render(&painter, device); };
            dc.DrawPicture(x, top, x + w, bottom, std::move(run));
        }
    } else {
        run.Kind = QStringLiteral("bitmap");
        run.Image = picture.Kind == TPicture::TKind::Svg
                        ? RasterizeSvg(picture.Svg, QSize(FineToPixels(width, SvgBitmapDpi),
                                                          FineToPixels(height, SvgBitmapDpi)))
                        : picture.Image;
        if (!run.Image.isNull())
            dc.DrawPicture(x, top, x + w, top + h, std::move(run));
    }
    dc.RestoreDC(saved);
}

void FadePicture(TPicture& picture)
{
    QImage image = picture.Kind == TPicture::TKind::Svg ? RasterizeSvg(picture.Svg, QSvgRenderer(picture.Svg).defaultSize())
                                                        : picture.Image;
    // Returning before any assignment leaves an unreadable picture exactly as it was.
    if (image.isNull())
        return;
    image = image.convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y) {
        // Rows may end in padding bytes, so each is fetched by itself rather than walking the
        // buffer as one block.
        uchar* line = image.scanLine(y);
        for (int i = 0; i < image.width() * 3; ++i)
            line[i] = uchar(std::nearbyint(0.3 * line[i] + 0.7 * 224));
    }
    picture.Kind = TPicture::TKind::Bitmap;
    picture.Image = image;
    picture.Svg.clear();
}

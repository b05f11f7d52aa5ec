/*
 * Switches one image between being painted and being read: Painter() starts a painter with the
 * stored clip, and Image() destroys it before handing out the pixels.
 */
#include "platform/draw/TImageTarget.h"

#include <cmath>

TImageTarget::TImageTarget(QSize sizePx, int32_t dpi)
    : FDpi(dpi > 0 ? dpi : 96), FImage(sizePx, QImage::Format_ARGB32_Premultiplied)
{
    // An inch is 0.0254 m, so 96 dpi becomes 3780 dots per metre.
    const int dotsPerMeter = int(std::lround(FDpi / 0.0254));
    FImage.setDotsPerMeterX(dotsPerMeter);
    FImage.setDotsPerMeterY(dotsPerMeter);
    FImage.fill(Qt::white);
}

TImageTarget::~TImageTarget() = default;

TPainterTarget& TImageTarget::Painter()
{
    if (!FPainter) {
        FPainter = std::make_unique<TPainterTarget>(FImage);
        FPainter->Clip(FClip);
    }
    return *FPainter;
}

void TImageTarget::Clip(const TClipChange& clip)
{
    // Kept even while no painter exists, so that the next one starts with it.
    FClip = clip;
    if (FPainter)
        FPainter->Clip(clip);
}

const QImage& TImageTarget::Image()
{
    FPainter.reset();
    return FImage;
}

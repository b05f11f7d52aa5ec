/*
 * Plain arithmetic between picture pixels, zoomed pixels and client offsets, with no state kept
 * between calls. The fitting and text functions return unclamped zooms, so the limits hold only
 * for values passed through ClampZoom.
 */
#include "witnesses/facsimile/FacsimileZoom.h"

#include "witnesses/facsimile/TViewParams.h"

#include <QString>
#include <algorithm>
#include <cmath>

namespace {

constexpr double FacsimileMinZoom = 0.01;
constexpr double FacsimileMaxZoom = 100.0;

// The margin on one axis and the move that brings [low, high] inside it.
int32_t FacsimileAxisDelta(int32_t low, int32_t high, int32_t client)
{
    const int32_t margin = client / 25;
    // When both edges lie outside, the low one decides. With client 500 the margin is 20: low 5
    // gives -15; low 100 with high 495 gives 15.
    if (low < margin)
        return low - margin;
    if (high > client - margin)
        return high + margin - client;
    return 0;
}

}  // namespace

double ClampZoom(double zoom)
{
    // NaN compares false with 0 and so takes the minimum; std::clamp would not catch it.
    if (!std::isfinite(zoom))
        return zoom > 0 ? FacsimileMaxZoom : FacsimileMinZoom;
    return std::clamp(zoom, FacsimileMinZoom, FacsimileMaxZoom);
}

double ZoomFromBoxText(const QString& text)
{
    bool ok = false;
    const int percent = text.trimmed().toInt(&ok);
    return (ok ? percent : 100) / 100.0;
}

double FitPictureZoom(int32_t clientW, int32_t clientH, int32_t picW, int32_t picH)
{
    if (picW <= 0 || picH <= 0)
        return 1.0;
    return std::min(double(clientW) / picW, double(clientH) / picH);
}

std::optional<double> FitSelectionZoom(int32_t clientW, int32_t clientH, const TRect& bounds)
{
    const int32_t w = bounds.Right - bounds.Left;
    const int32_t h = bounds.Bottom - bounds.Top;
    if (w <= 0 || h <= 0)
        return std::nullopt;
    // The margin is added in picture pixels: client 500 and width 80 give 500 / (80 + 20) = 5.
    return std::min(double(clientW) / (w + clientW / 25), double(clientH) / (h + clientH / 25));
}

int32_t AnchoredScroll(int32_t position, int32_t anchor, double oldZoom, double newZoom)
{
    // Position 100, anchor 50, zoom 1 to 2: 150 becomes 300, less 50 gives 250.
    return RoundFacsimile((position + anchor) * newZoom / oldZoom) - anchor;
}

QPoint SelectionScrollDelta(const TRect& bounds, double zoom, QPoint scroll, int32_t clientW, int32_t clientH)
{
    const int32_t left = RoundFacsimile(bounds.Left * zoom) - scroll.x();
    const int32_t right = RoundFacsimile(bounds.Right * zoom) - scroll.x();
    const int32_t top = RoundFacsimile(bounds.Top * zoom) - scroll.y();
    const int32_t bottom = RoundFacsimile(bounds.Bottom * zoom) - scroll.y();
    return {FacsimileAxisDelta(left, right, clientW), FacsimileAxisDelta(top, bottom, clientH)};
}

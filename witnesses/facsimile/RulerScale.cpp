#include "witnesses/facsimile/RulerScale.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double RulerMinStep = 3.0;
// Below this the loop would never reach a visible step.
constexpr double RulerMinPixelsPerTmm = 1e-12;
// Room for a label centred on a tick just left of the ruler, pixels.
constexpr double RulerLabelRoom = 50.0;

}  // namespace

QString RulerUnitName(int32_t n)
{
    switch (n) {
    case -1: return QStringLiteral("1/10mm");
    case 0: return QStringLiteral("mm");
    case 1: return QStringLiteral("cm");
    case 2: return QStringLiteral("dm");
    case 3: return QStringLiteral("m");
    default: return QString(n - 3, QLatin1Char('0')) + QLatin1Char('m');
    }
}

std::optional<TRulerScale> RulerScaleOf(double pixelsPerTmm)
{
    if (!(pixelsPerTmm > RulerMinPixelsPerTmm) || !std::isfinite(pixelsPerTmm))
        return std::nullopt;
    TRulerScale scale;
    scale.Step = pixelsPerTmm;
    while (scale.Step < RulerMinStep) {
        scale.Step *= 10;
        ++scale.N;
    }
    scale.Unit = RulerUnitName(scale.N);
    return scale;
}

std::vector<TRulerTick> RulerTicks(const TRulerScale& scale, double origin, int32_t scroll, double limit)
{
    std::vector<TRulerTick> ticks;
    // Ticks left of the ruler are skipped, not walked: at a high zoom the
    // scroll position runs to hundreds of thousands of pixels.
    const double firstVisible = std::floor((scroll - origin - RulerLabelRoom) / scale.Step);
    for (int32_t k = int32_t(std::max(1.0, firstVisible));; ++k) {
        const double at = origin + k * scale.Step - scroll;
        if (at >= limit)
            break;
        ticks.push_back({at, k % 5 == 0 ? 6 : 3, k % 10 == 0, k});
    }
    return ticks;
}

QString DistanceText(double zoomedPixels, double pictureBoxWidth, double physWidthTmm, const QLocale& locale)
{
    if (pictureBoxWidth <= 0)
        return {};
    const auto scale = RulerScaleOf(pictureBoxWidth / physWidthTmm);
    if (!scale || physWidthTmm <= 0)
        return {};
    double v = zoomedPixels / pictureBoxWidth * physWidthTmm;
    if (scale->N == -1)
        return locale.toString(v / 10, 'f', 2) + RulerUnitName(0);
    v /= std::pow(10.0, scale->N + 1);
    return locale.toString(v, 'f', 2) + scale->Unit;
}

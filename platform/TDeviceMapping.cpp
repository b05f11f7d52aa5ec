/*
 * Converts points between logical and device coordinates, each axis on its own, from the origins
 * and extents held in the object. The integer conversions share one rounding and clamping path;
 * the real-valued ones work from the scale factors instead. Every accepted extent change passes
 * through the isotropic correction, which acts only in that mode.
 */
#include "platform/TDeviceMapping.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

int32_t ClampToInt32(__int128 value)
{
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    return int32_t(value < lo ? lo : value > hi ? hi : int64_t(value));
}

// numerator / denominator to the nearest integer, halves away from zero.
// 128 bits: an int32 difference of two int32 values times an extent does
// not fit 64 bits at the extremes.
__int128 RoundedQuotient(__int128 numerator, int64_t denominator)
{
    // A positive denominator lets the numerator's sign alone decide the rounding direction: 5 / -2
    // becomes -5 / 2, whose quotient -2 and remainder -1 round to -3.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    __int128 quotient = numerator / denominator;
    const __int128 remainder = numerator % denominator;
    if (2 * (remainder < 0 ? -remainder : remainder) >= denominator)
        quotient += numerator < 0 ? -1 : 1;
    return quotient;
}

// One axis: (value - fromOrg) * toExt / fromExt + toOrg.
int32_t MapAxis(int32_t value, int32_t fromOrg, int32_t fromExt, int32_t toExt, int32_t toOrg)
{
    const __int128 offset = __int128(value) - fromOrg;
    // The origin is added before clamping, so a result beyond the int32 range stops at its limit
    // instead of wrapping.
    return ClampToInt32(RoundedQuotient(offset * toExt, fromExt) + toOrg);
}

int32_t ShrunkExtent(int32_t extent, double factor)
{
    const int32_t shrunk = int32_t(std::lround(extent * factor));
    // A shrink that rounds to 0 keeps one unit with the extent's sign, since extents serve as
    // divisors.
    return shrunk != 0 ? shrunk : (extent >= 0 ? 1 : -1);
}

}  // namespace

// A resolution of 0 or less becomes 96, so the divisions in FixIsotropic stay valid.
TDeviceMapping::TDeviceMapping(int32_t logPixelsX, int32_t logPixelsY)
    : FLogPixelsX(logPixelsX > 0 ? logPixelsX : 96), FLogPixelsY(logPixelsY > 0 ? logPixelsY : 96)
{
}

void TDeviceMapping::SetMapMode(TMappingMode mode)
{
    // Origins survive every mode change; extents are reset only for the text mode.
    FMode = mode;
    if (mode == TMappingMode::Text) {
        FWindowExt = QPoint(1, 1);
        FViewportExt = QPoint(1, 1);
    }
}

bool TDeviceMapping::SetWindowExt(int32_t cx, int32_t cy)
{
    if (FMode == TMappingMode::Text || cx == 0 || cy == 0)
        return false;
    FWindowExt = QPoint(cx, cy);
    FixIsotropic();
    return true;
}

bool TDeviceMapping::SetViewportExt(int32_t cx, int32_t cy)
{
    if (FMode == TMappingMode::Text || cx == 0 || cy == 0)
        return false;
    FViewportExt = QPoint(cx, cy);
    FixIsotropic();
    return true;
}

// With equal resolutions, window 100 x 100 and viewport 200 x 100, the x unit is twice the y unit,
// so the viewport becomes 100 x 100. It only shrinks: a viewport cut by one call does not grow
// back in the next, so set the window extent first and the viewport extent last.
void TDeviceMapping::FixIsotropic()
{
    if (FMode != TMappingMode::Isotropic)
        return;
    // Physical size of one logical unit on each axis, in inches.
    const double unitX = std::fabs(ScaleX()) / FLogPixelsX;
    const double unitY = std::fabs(ScaleY()) / FLogPixelsY;
    if (unitX > unitY)
        FViewportExt.setX(ShrunkExtent(FViewportExt.x(), unitY / unitX));
    else if (unitY > unitX)
        FViewportExt.setY(ShrunkExtent(FViewportExt.y(), unitX / unitY));
}

QPoint TDeviceMapping::LPtoDP(QPoint logical) const
{
    return QPoint(MapAxis(logical.x(), FWindowOrg.x(), FWindowExt.x(), FViewportExt.x(), FViewportOrg.x()),
                  MapAxis(logical.y(), FWindowOrg.y(), FWindowExt.y(), FViewportExt.y(), FViewportOrg.y()));
}

// The same formula with window and viewport swapped. Rounding can lose the way back: with window
// extent 10 and viewport extent 1, logical 4 maps to device 0 and returns as 0.
QPoint TDeviceMapping::DPtoLP(QPoint device) const
{
    return QPoint(MapAxis(device.x(), FViewportOrg.x(), FViewportExt.x(), FWindowExt.x(), FWindowOrg.x()),
                  MapAxis(device.y(), FViewportOrg.y(), FViewportExt.y(), FWindowExt.y(), FWindowOrg.y()));
}

QPointF TDeviceMapping::LPtoDPF(QPointF logical) const
{
    return QPointF((logical.x() - FWindowOrg.x()) * ScaleX() + FViewportOrg.x(),
                   (logical.y() - FWindowOrg.y()) * ScaleY() + FViewportOrg.y());
}

TDeviceMapping::TCoefficients TDeviceMapping::Coefficients() const
{
    const double scaleX = ScaleX();
    const double scaleY = ScaleY();
    // The origins folded into one offset: window origin 10, scale 2 and viewport origin 5 give
    // -15, so logical 12 maps to 9.
    return {scaleX, scaleY, FViewportOrg.x() - FWindowOrg.x() * scaleX,
            FViewportOrg.y() - FWindowOrg.y() * scaleY};
}

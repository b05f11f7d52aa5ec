/*
 * Converts points between logical and device units from a window rectangle, a viewport rectangle
 * and the device resolution. Setters keep the extents nonzero, which the conversions rely on
 * because they divide by them. Integer conversions in both directions share one rounding helper
 * with source and target swapped, so a round trip can lose precision when the scales differ.
 */
#include "platform/draw/TDcMapping.h"

#include <cmath>
#include <limits>

namespace {

int32_t Clamp32(__int128 value)
{
    constexpr int32_t lo = std::numeric_limits<int32_t>::min();
    constexpr int32_t hi = std::numeric_limits<int32_t>::max();
    return int32_t(value < lo ? lo : value > hi ? hi : value);
}

// numerator / denominator to the nearest integer, halves away from zero. 128
// bits: a 32-bit difference of two 32-bit values times an extent may not fit
// 64 bits.
__int128 RoundedQuotient(__int128 numerator, int64_t denominator)
{
    // A mirrored axis has a negative extent; moving the sign to the numerator lets the half test
    // compare magnitudes. For -5 / 2 the quotient is -2 with remainder -1, and 2 * 1 >= 2 pushes
    // it to -3.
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

int32_t MapAxis(int32_t value, int32_t fromOrg, int32_t fromExt, int32_t toExt, int32_t toOrg)
{
    return Clamp32(RoundedQuotient((__int128(value) - fromOrg) * toExt, fromExt) + toOrg);
}

int32_t Shrunk(int32_t extent, double factor)
{
    const int32_t shrunk = int32_t(std::lround(extent * factor));
    // An extent must not round to 0, as ToLogical divides by it: 3 * 0.1 becomes 1, and -3 * 0.1
    // becomes -1.
    return shrunk != 0 ? shrunk : (extent >= 0 ? 1 : -1);
}

}  // namespace

TDcMapping::TDcMapping(int32_t dpiX, int32_t dpiY)
    : FDpiX(dpiX > 0 ? dpiX : 96), FDpiY(dpiY > 0 ? dpiY : 96)
{
}

void TDcMapping::SetMode(TMode mode)
{
    FMode = mode;
    if (mode == TMode::Text) {
        FWindowExt = QPoint(1, 1);
        FViewportExt = QPoint(1, 1);
    }
}

bool TDcMapping::SetWindowExt(int32_t cx, int32_t cy)
{
    if (FMode == TMode::Text || cx == 0 || cy == 0)
        return false;
    FWindowExt = QPoint(cx, cy);
    // Shrinking starts from the current viewport, so call order matters: with equal resolutions,
    // window 100x50 then viewport 200x100 keeps 200x100, while the reverse order from 1:1 ends at
    // 100x50.
    KeepIsotropic();
    return true;
}

bool TDcMapping::SetViewportExt(int32_t cx, int32_t cy)
{
    if (FMode == TMode::Text || cx == 0 || cy == 0)
        return false;
    FViewportExt = QPoint(cx, cy);
    KeepIsotropic();
    return true;
}

void TDcMapping::KeepIsotropic()
{
    if (FMode != TMode::Isotropic)
        return;
    // Physical size of one logical unit on each axis, in inches.
    const double unitX = std::fabs(ScaleX()) / FDpiX;
    const double unitY = std::fabs(ScaleY()) / FDpiY;
    if (unitX > unitY)
        FViewportExt.setX(Shrunk(FViewportExt.x(), unitY / unitX));
    else if (unitY > unitX)
        FViewportExt.setY(Shrunk(FViewportExt.y(), unitX / unitY));
}

QPoint TDcMapping::ToDevice(QPoint logical) const
{
    return QPoint(MapAxis(logical.x(), FWindowOrg.x(), FWindowExt.x(), FViewportExt.x(), FViewportOrg.x()),
                  MapAxis(logical.y(), FWindowOrg.y(), FWindowExt.y(), FViewportExt.y(), FViewportOrg.y()));
}

QPoint TDcMapping::ToLogical(QPoint device) const
{
    return QPoint(MapAxis(device.x(), FViewportOrg.x(), FViewportExt.x(), FWindowExt.x(), FWindowOrg.x()),
                  MapAxis(device.y(), FViewportOrg.y(), FViewportExt.y(), FWindowExt.y(), FWindowOrg.y()));
}

QPointF TDcMapping::ToDeviceF(QPointF logical) const
{
    return QPointF((logical.x() - FWindowOrg.x()) * ScaleX() + FViewportOrg.x(),
                   (logical.y() - FWindowOrg.y()) * ScaleY() + FViewportOrg.y());
}

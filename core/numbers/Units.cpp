/*
 * Converts lengths between the layout units and prepares a device so that its logical units match
 * them. The conversions either compute in double and round through Round32, or multiply and divide
 * in 32-bit integers through Mul32 and Div32. The two ways differ in their last digit and in where
 * they wrap, so they are not interchangeable. Pixel conversions go through logical units and
 * depend on the mapping that SetupDC sets.
 */
#include "core/numbers/Units.h"

#include "core/format/FormatAlgebra.h"
#include "core/text/ValueRoutines.h"
#include "platform/Errors.h"

#include <cmath>

namespace {

using FormatAlgebra::NotSetInt;
constexpr double TwipsPerTmm = 5.66928;              // the system's factor, not 1440/254
constexpr int32_t SetupWindowExtent = 32766;

// An Integer result keeps the low 32 bits, as the assignment always did.
int32_t Round32(double x)
{
    return int32_t(uint32_t(uint64_t(RoundToInt64(x))));
}

// Multiplies unsigned because signed overflow is undefined, while this product has to wrap.
int32_t Mul32(int32_t a, int32_t b)
{
    return int32_t(uint32_t(a) * uint32_t(b));
}

// "div" of a 32-bit value; the one overflowing case (-2^31 div -1) does not
// occur with the positive divisors used here.
int32_t Div32(int32_t a, int32_t b)
{
    return a / b;
}

}  // namespace

int64_t RoundThousandfold(double x)
{
    return RoundToInt64(x * 1000);
}

int32_t TmmToFine(int32_t x)
{
    return Mul32(x, 1000);
}

int32_t TmmFloatToLu(double x)
{
    return Round32(x / 10 * 100);
}

int32_t TmmToLu(int32_t x)
{
    return Mul32(x, 10);
}

int32_t TmmToPixelX(const TDeviceMapping& dc, int32_t x)
{
    return LuToPixelX(dc, TmmToLu(x));
}

int32_t FineToLu(int32_t x)
{
    return Round32(double(x) / 10 / 1000 * 100);
}

int32_t FineToTmm(int32_t x)
{
    return Round32(double(x) / 1000);
}

int32_t FineToPixelY(const TDeviceMapping& dc, int32_t x)
{
    return LuToPixelY(dc, FineToLu(x));
}

// The result is a double but holds a whole number: 1000 fine units are 72000 div 25400 = 2.
double FineToDeciPt(int32_t x)
{
    return Div32(Mul32(x, 72), 25400);
}

// 12 pt is 120, giving 30480000 div 720 = 42333. The product leaves the 32-bit range from 8455 on.
int32_t DeciPtToFine(int32_t x)
{
    return Div32(Mul32(x, 254000), 720);
}

// Rounds where DeciPtToLu truncates: 100 gives 353 here and 352 there.
int32_t DeciPtFloatToLu(double x)
{
    return Round32(x / 72 * 100 * 2.54);
}

int32_t DeciPtToLu(int32_t x)
{
    return Div32(Mul32(x, 25400), 7200);
}

int32_t LuToFine(int32_t x)
{
    return Mul32(x, 100);
}

double LuToTmmFloat(int32_t x)
{
    return double(x) / 100 * 10;
}

int32_t LuToPixelX(const TDeviceMapping& dc, int32_t x)
{
    return dc.LPtoDP(QPoint(x, 0)).x();
}

int32_t LuToPixelY(const TDeviceMapping& dc, int32_t x)
{
    return dc.LPtoDP(QPoint(0, x)).y();
}

int32_t PixelToLuX(const TDeviceMapping& dc, int32_t x)
{
    return dc.DPtoLP(QPoint(x, 0)).x();
}

int32_t PixelToLuY(const TDeviceMapping& dc, int32_t x)
{
    return dc.DPtoLP(QPoint(0, x)).y();
}

int32_t PixelToFineX(const TDeviceMapping& dc, int32_t x)
{
    return LuToFine(PixelToLuX(dc, x));
}

int32_t PixelToFineY(const TDeviceMapping& dc, int32_t x)
{
    return LuToFine(PixelToLuY(dc, x));
}

double TmmToInch(double x)
{
    return x / 254;
}

int32_t TwipsToTmm(int32_t x)
{
    // Scaling the not-set value would turn it into an ordinary length.
    return x == NotSetInt ? x : Round32(x / TwipsPerTmm);
}

int32_t TmmToTwips(int32_t x)
{
    return x == NotSetInt ? x : Round32(x * TwipsPerTmm);
}

// Passes through whole tmm, so 240 twips become 42 tmm and then 119 deci-points.
int32_t TwipsToDeciPt(int32_t x)
{
    return x == NotSetInt ? x : Round32(TwipsToTmm(x) / 25.4 * 72);
}

int32_t DeciPtToTwips(int32_t x)
{
    return x == NotSetInt ? x : TmmToTwips(Round32(x * 25.4 / 72));
}

int32_t DeciPtToTmm(int32_t x)
{
    return x == NotSetInt ? x : Round32(double(x) / 720 * 254);
}

int32_t TmmToDeciPt(int32_t x)
{
    return x == NotSetInt ? x : Round32(double(Mul32(x, 720)) / 254);
}

int32_t TmmFloatToDeciPt(double x)
{
    return Round32(x * 720 / 254);
}

void SetupDC(TDeviceMapping& dc, double scale)
{
    // Written as a negation so that NaN is refused as well.
    if (!(scale > 0) || !std::isfinite(scale))
        throw EQrxError("device set-up with a scale that is not a positive number");
    dc.SetBackgroundTransparent(true);
    dc.SetTextAlignment(TextAlign::Baseline | TextAlign::UpdateCP);
    dc.SetMapMode(TMappingMode::Isotropic);
    dc.SetWindowExt(SetupWindowExtent, SetupWindowExtent);
    const auto viewportExtent = [scale](int32_t logPixels) {
        // At 96 dots per inch and scale 1 this is 3145536 / 2540, rounded to 1238; 2540 logical
        // units, one inch, then cover about 96 pixels.
        return Round32(Mul32(logPixels, SetupWindowExtent) / 25.4 / 100 / scale);
    };
    dc.SetViewportExt(viewportExtent(dc.LogPixelsX()), viewportExtent(dc.LogPixelsY()));
}

#include "dialogs/objectscale/TOLEScaleSizes.h"

#include <cmath>
#include <limits>

namespace {

constexpr double OleFinePerTenthMm = 1000;

// Nearest integer, halves to the even neighbour, held inside 32 bits: a
// typed 1e12 cm must not wrap around into a negative size.
int32_t OleRoundFine(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = std::nearbyint(value);
    if (rounded >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (rounded <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(rounded);
}

// Centimetres shown: fine units to whole tenths of a millimetre, / 100.
double OleFineToCm(int32_t fine)
{
    return std::nearbyint(fine / OleFinePerTenthMm) / 100.0;
}

// A limit in fine units; none for 0 or less.
std::optional<double> OleLimit(int32_t tenthsMm)
{
    if (tenthsMm <= 0)
        return std::nullopt;
    return tenthsMm * OleFinePerTenthMm;
}

}  // namespace

TOLEScaleSizes::TOLEScaleSizes(int32_t ASX, int32_t ASY, int32_t ACX, int32_t ACY, int32_t AmaxHorz,
                               int32_t AmaxVert, bool AIsotropic)
    : FSX(ASX), FSY(ASY), FCX(ACX), FCY(ACY), FMaxHorz(AmaxHorz), FMaxVert(AmaxVert), FIsotropic(AIsotropic)
{
}

double TOLEScaleSizes::WidthCm() const
{
    return OleFineToCm(FSX);
}

double TOLEScaleSizes::HeightCm() const
{
    return OleFineToCm(FSY);
}

std::optional<double> TOLEScaleSizes::WidthPercent() const
{
    if (FCX == 0)
        return std::nullopt;
    return 100.0 * FSX / FCX;
}

std::optional<double> TOLEScaleSizes::HeightPercent() const
{
    if (FCY == 0)
        return std::nullopt;
    return 100.0 * FSY / FCY;
}

bool TOLEScaleSizes::TypeWidthCm(double cm)
{
    return SetWidth(std::nearbyint(cm * 100) * OleFinePerTenthMm);
}

bool TOLEScaleSizes::TypeHeightCm(double cm)
{
    return SetHeight(std::nearbyint(cm * 100) * OleFinePerTenthMm);
}

bool TOLEScaleSizes::TypeWidthPercent(double percent)
{
    FSX = OleRoundFine(percent / 100 * FCX);
    if (FIsotropic)
        FSY = OleRoundFine(percent / 100 * FCY);
    return KeepInLimits();
}

bool TOLEScaleSizes::TypeHeightPercent(double percent)
{
    FSY = OleRoundFine(percent / 100 * FCY);
    if (FIsotropic)
        FSX = OleRoundFine(percent / 100 * FCX);
    return KeepInLimits();
}

void TOLEScaleSizes::SetIsotropic(bool on)
{
    FIsotropic = on;
    TypeWidthCm(WidthCm());
}

void TOLEScaleSizes::Original()
{
    FSX = FCX;
    FSY = FCY;
    KeepInLimits();
}

bool TOLEScaleSizes::SetWidth(double width)
{
    FSX = OleRoundFine(width);
    if (FIsotropic)
        FSY = HeightForWidth(FSX);
    return KeepInLimits();
}

bool TOLEScaleSizes::SetHeight(double height)
{
    FSY = OleRoundFine(height);
    if (FIsotropic)
        FSX = WidthForHeight(FSY);
    return KeepInLimits();
}

// A size of 0 would make the object vanish, and a negative one has no
// meaning on the page: both become the smallest size.
bool TOLEScaleSizes::KeepInLimits()
{
    bool cut = false;
    if (FSX < 1)
        FSX = 1;
    if (const std::optional<double> limit = OleLimit(FMaxHorz); limit && FSX > *limit) {
        FSX = OleRoundFine(*limit);
        if (FIsotropic)
            FSY = HeightForWidth(FSX);
        cut = true;
    }
    if (FSY < 1)
        FSY = 1;
    if (const std::optional<double> limit = OleLimit(FMaxVert); limit && FSY > *limit) {
        FSY = OleRoundFine(*limit);
        if (FIsotropic)
            FSX = WidthForHeight(FSY);
        cut = true;
    }
    return cut;
}

// Without an unscaled width there is no ratio to keep: the other side stays.
int32_t TOLEScaleSizes::HeightForWidth(int32_t width) const
{
    return FCX == 0 ? FSY : OleRoundFine(double(FCY) / FCX * width);
}

int32_t TOLEScaleSizes::WidthForHeight(int32_t height) const
{
    return FCY == 0 ? FSX : OleRoundFine(double(FCX) / FCY * height);
}

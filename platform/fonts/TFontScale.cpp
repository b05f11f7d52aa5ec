/*
 * Scales font units by an exact integer fraction that the constructor derives from the height.
 * Each value is multiplied first and rounded once, and totals are scaled whole, with one part
 * taken as the remainder so that the parts add up.
 */
#include "platform/fonts/TFontScale.h"

#include <cstdlib>
#include <limits>

namespace {

// numerator / denominator (denominator > 0) to the nearest integer, halves
// to the even neighbour, clamped to the 32-bit range.
int32_t RoundHalfEven(__int128 numerator, int64_t denominator)
{
    __int128 quotient = numerator / denominator;
    // Division truncates toward zero, so a negative remainder is moved up to make the quotient a
    // floor. For -7 / 2, -3 and -1 become -4 and 1; the tie then stays at the even -4.
    __int128 remainder = numerator % denominator;
    if (remainder < 0) {
        remainder += denominator;
        --quotient;
    }
    // Now 0 <= remainder < denominator and numerator = quotient × d + remainder.
    if (2 * remainder > denominator || (2 * remainder == denominator && (quotient & 1) != 0))
        ++quotient;
    constexpr int32_t lo = std::numeric_limits<int32_t>::min();
    constexpr int32_t hi = std::numeric_limits<int32_t>::max();
    return int32_t(quotient < lo ? lo : quotient > hi ? hi : quotient);
}

}  // namespace

TFontScale::TFontScale(const TDesignMetrics& design, int32_t height)
    : FDesign(design)
{
    const int64_t cell = int64_t(design.Ascent) + design.Descent;
    // A positive height without a usable cell is read as an em height. Height 0 takes neither
    // branch and keeps the factor 1 / 1.
    if (height < 0 || (height > 0 && cell <= 0)) {
        FNumerator = std::llabs(int64_t(height));
        FDenominator = design.UnitsPerEm > 0 ? design.UnitsPerEm : 1;
    } else if (height > 0) {
        FNumerator = height;
        FDenominator = cell;
    }
}

int32_t TFontScale::Scale(int32_t fontUnits) const
{
    return RoundHalfEven(__int128(fontUnits) * FNumerator, FDenominator);
}

TAbcWidths TFontScale::Scale(const TAbcWidths& abc) const
{
    TAbcWidths scaled;
    scaled.A = Scale(abc.A);
    scaled.B = Scale(abc.B);
    // At a factor of one half, widths 1, 1, 1 give A = 0 and B = 0, while the advance 3 rounds
    // from 1.5 to 2, so C becomes 2.
    scaled.C = Scale(abc.Advance()) - scaled.A - scaled.B;
    return scaled;
}

TTextMetrics TFontScale::TextMetrics() const
{
    TTextMetrics m;
    m.Height = Scale(FDesign.Ascent + FDesign.Descent);
    m.Ascent = Scale(FDesign.Ascent);
    m.Descent = m.Height - m.Ascent;
    m.InternalLeading = m.Height - Em();
    m.ExternalLeading = Scale(FDesign.ExternalLeading);
    m.AveCharWidth = Scale(FDesign.AveCharWidth);
    m.MaxCharWidth = Scale(FDesign.MaxCharWidth);
    m.FirstChar = FDesign.FirstChar;
    m.LastChar = FDesign.LastChar;
    m.DefaultChar = FDesign.DefaultChar;
    m.BreakChar = FDesign.BreakChar;
    return m;
}

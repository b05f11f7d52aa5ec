#pragma once

#include "platform/fonts/TFontFace.h"

#include <cstdint>

// Text metrics of a face at a requested height, in the unit of that height.
struct TTextMetrics {
    int32_t Height = 0;  // Ascent + Descent
    int32_t Ascent = 0;
    int32_t Descent = 0;
    int32_t InternalLeading = 0;  // Height - em; negative when the cell is smaller than the em
    int32_t ExternalLeading = 0;
    int32_t AveCharWidth = 0;
    int32_t MaxCharWidth = 0;
    char16_t FirstChar = 0, LastChar = 0, DefaultChar = 0, BreakChar = 0;
    bool operator==(const TTextMetrics&) const = default;
};

// Scales design metrics to a requested height, read as a logical font reads
// it: negative is the em height, positive the cell height (Ascent + Descent),
// 0 the design size itself. Every value v becomes Round(v × n / d) with the
// exact factor n / d (|height| / units per em, or height / design cell) and
// halves rounded to the even neighbour. Sums are kept whole: the descent is
// the rounded cell less the rounded ascent, and the C width the rounded
// advance less the rounded A and B, so that Height and A + B + C are the
// scaled totals rather than sums of rounded parts.
class TFontScale {
public:
    TFontScale(const TDesignMetrics& design, int32_t height);

    int32_t Em() const { return Scale(FDesign.UnitsPerEm); }
    int32_t Scale(int32_t fontUnits) const;
    TAbcWidths Scale(const TAbcWidths& abc) const;
    TTextMetrics TextMetrics() const;
    // The factor n / d as a real, for drawing.
    double Factor() const { return double(FNumerator) / double(FDenominator); }

private:
    TDesignMetrics FDesign;
    int64_t FNumerator = 1;
    int64_t FDenominator = 1;
};

#pragma once

#include "print/lines/TMainLineMeasure.h"

#include <cstdint>

// Main-text lines whose breaks and heights follow from the text alone: a
// line holds at most Width visible characters and breaks after the last
// space before that; CR LF ends a paragraph. Markup takes no room; a
// chapter tag sets the chapter line to its number unless that is negative.
// A line is Height high, and Height more for every "^" in it; a "%" starts
// a drop capital that spans the two lines below.
class TFakeMainLineMeasure : public TMainLineMeasure {
public:
    explicit TFakeMainLineMeasure(int32_t Width = 1000, int32_t Height = 50000) : FWidth(Width), FHeight(Height) {}

    TLineHeight Measure(TDCFile& F, TTextStatus& S, const TAbsatz& Def, THeaderRefs& Refs) override;

    int32_t Calls = 0;

private:
    int32_t FWidth;
    int32_t FHeight;
};

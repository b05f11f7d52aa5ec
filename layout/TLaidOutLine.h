#pragma once

#include "layout/TPrintChar.h"

#include <climits>
#include <cstdint>
#include <vector>

// One tab of a laid-out line: the gap it leaves from L to R (fine units
// from the paragraph's left edge), its kind and fill character (1: the gap
// is closed by widening the text before it), and the font the fill is drawn
// in (the position of its "{F" tag, -1 the paragraph's).
struct TTabEntry {
    int32_t L = 0;
    int32_t R = 0;
    char16_t Fill = 0;
    char T = 0;
    int32_t FontPos = -1;
};

// The drop capital a line makes: its character, the offset of its glyph
// from the cursor and the baseline (fine units), its size in per cent of
// its font (0: none on the line).
struct TDropCapGlyph {
    char32_t C = 0;
    int32_t OffsX = 0;
    int32_t OffsY = 0;
    int32_t Proz = 0;
};

// The vertical reach of the fonts whose characters are on a line, fine
// units from the baseline: the smallest ascent without and with the
// internal leading, the smallest descent (INT32_MAX while no character set
// them) and the tallest ascent with the internal leading.
struct TLineReach {
    int32_t MinAscent = INT32_MAX;
    int32_t MinAscentPlusLeading = INT32_MAX;
    int32_t MinDescent = INT32_MAX;
    int32_t MaxAscentPlusLeading = 0;
    bool IsSet() const { return MinAscent != INT32_MAX; }
};

// A laid-out line as the drawing side takes it: the elements with their
// final x (fine units from the device's left edge: line start, alignment
// and justification applied), the tab gaps, and the first inner and outer
// margin area of the line (-1 when none) for the margin printer.
struct TLaidOutLine {
    std::vector<TPrintChar> Elements;
    std::vector<TTabEntry> Tabs;
    int32_t X0 = 0;
    int32_t FirstInnerMargin = -1;
    int32_t FirstOuterMargin = -1;
    TDropCapGlyph DropCap;
    TLineReach Reach;
    // A left-to-right character followed the right-to-left run the line
    // began with; a character with a negative A width was set.
    bool LTRBeginn = false;
    bool HasDiacritics = false;
};

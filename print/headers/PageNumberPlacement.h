#pragma once

#include <cstdint>

// Where the page number goes: the alignment of its 1000-tmm box ('L', 'R'
// or 'C') and the box's offset from the margin (tmm), so that the number's
// left edge, right edge or centre lies at R + Offset, R being X on an
// unmirrored page and PageWidth - X on a mirrored one. Align is the
// document's letter: 'C' centred, 'L' and 'B' left, 'R' right, 'I' inner,
// 'O' outer; an unknown letter counts as 'L'.
struct TPageNumberPlacement {
    char Align = 'L';
    int32_t VonRand = 0;  // tmm
};

// Width of the box the page number is set in, tmm.
constexpr int32_t PageNumberBoxWidth = 1000;

TPageNumberPlacement PlacePageNumber(char Align, bool Mirrored, int32_t PageWidth, int32_t X, int32_t Offset);

#pragma once

#include "layout/TPrintChar.h"

#include <cstdint>
#include <vector>

class TCaretZeile;

// Justification room per item, fine units: applied after each expanding
// space, space character or other character of a line without tabs.
struct TJustification {
    int32_t PerExtSpace = 0;
    int32_t PerSpace = 0;
    int32_t PerChar = 0;
};

// The elements of a line at their final x, and which lie in a
// right-to-left run; of those, which read left to right there (a word of a
// left-to-right script or a number, by the Unicode bidi algorithm).
struct TLinePositions {
    std::vector<TPrintChar> Elements;
    std::vector<bool> RightToLeft;
    std::vector<bool> ReadsLeftToRight;

    // txt[0..n) laid out from the line's start: moves them to x0, adds the
    // justification and mirrors right-to-left runs (closed: a run start's
    // P holds the run's end x), keeping left-to-right text in them in order.
    static TLinePositions Place(const TPrintChar* txt, int32_t n, int32_t x0, const TJustification& j);

    // One caret entry per character, object, field, drop capital, hidden
    // item and line end; combining marks share the box of their character.
    void FillCaret(TCaretZeile& caret, int32_t startPos) const;
};

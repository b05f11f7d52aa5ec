#pragma once

#include <cstdint>

// One tab stop slot of a paragraph format. Kind "L" left, "R" right, "C"
// centre, "V" vertical line, "X" a removed stop (cancels the stop at X of
// an underlying format), 0 an empty slot.
struct TTab {
    int32_t X = 0;    // tenths of a millimetre
    char T = 0;
    char16_t Fill = 0;  // 0 none, 1 justify, else the fill character

    bool IsUsed() const { return T != 0; }
    bool IsReal() const { return T != 0 && T != 'X'; }
    bool SameAs(const TTab& other) const { return T == other.T && X == other.X && Fill == other.Fill; }
};

#pragma once

#include <cstdint>

// A star's colour as three levels of 1 to 7; a dot is drawn with each level
// times a brightness factor of at most 32.
struct TStarColour {
    int32_t Red = 1;
    int32_t Green = 1;
    int32_t Blue = 1;
    bool operator==(const TStarColour&) const = default;
};

// The colour made from three draws: a in 0..5, u uniform in [0, 1) (the
// green level is sqrt(u) x 7 before the rules), c in 0..4. favourBlue
// raises blue to at least the red draw. Light colours win: the levels grow
// together until they add up to more than 13.
TStarColour StarColourOf(int32_t a, double u, int32_t c, bool favourBlue);

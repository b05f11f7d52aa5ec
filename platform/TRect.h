#pragma once

#include <cstdint>

// An integer rectangle by its four edges, as the records, the settings and
// the callers' geometry store it: Right and Bottom are the edges after the
// last column and row, not the last pixel inside.
struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

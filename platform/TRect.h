#pragma once

#include <cstdint>

// A rectangle by its four edges, as the callers' geometry was written:
// Right and Bottom are the edges after the last column and row.
struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
};

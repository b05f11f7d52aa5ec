#pragma once

#include <cstdint>

// An integer point, as the records and settings store it.
struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

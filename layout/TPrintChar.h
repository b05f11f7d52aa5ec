#pragma once

#include <cstdint>

// One laid-out item of a line. Ch is a UTF-16 unit (32 and above) or an
// element code below 32; X its start from the line's start and W its
// advance, in fine units; F a text position or a parameter, by code. P is
// the parameter of a few codes: a small-capitals size switch (code 18, F
// -2) its size in per cent, a drop element (code 22) 0 for a drop capital
// and 1 for the "drop" command, a right-to-left run start (code 15) the
// run's end x once the run is closed (-1 while open); an end marker has P
// -2.
struct TPrintChar {
    int32_t X = 0;
    int32_t F = 0;
    uint16_t Ch = 0;
    int32_t W = 0;
    int32_t P = 0;
};

// Element codes below 32.
namespace ElementCode {
constexpr uint16_t Nothing = 0, Areas = 1, Object = 8, Tab = 9, LineEnd = 13, ExpandingSpace = 14;
constexpr uint16_t RightToLeft = 15, Hidden = 16, Mark = 17, FontChange = 18, ControlColour = 19;
constexpr uint16_t CombiningMarker = 20, FoldedPoint = 21, DropCapital = 22, Field = 23, FixedSpace = 31;
}  // namespace ElementCode

#pragma once

#include "core/format/FormatAlgebra.h"
#include "core/numbers/Units.h"

#include <algorithm>
#include <cstdint>

// Field guards shared by the files of TClassicLine: a damaged format is
// read as 0 where a field is not set and held within bounds that keep
// sums in fine units inside 32 bits.
namespace ClassicLineSupport {

using FormatAlgebra::NotSetInt;

inline int32_t SetOr0(int32_t v)
{
    return v == NotSetInt ? 0 : v;
}

// Geometry of a damaged format is held within ten metres (in tenths of a
// millimetre), so that sums of a few values stay inside 32 bits in fine units.
constexpr int32_t MaxTmm = 100000;

inline int32_t TmmField(int32_t v)
{
    return std::clamp(SetOr0(v), -MaxTmm, MaxTmm);
}

inline int32_t FineOfTmm(int32_t v)
{
    return TmmToFine(TmmField(v));
}

// Line spacing and paragraph spacing likewise, within 800 points (the
// conversion to fine units keeps 32 bits up to about 845 points).
inline int32_t DeciPtField(int32_t v)
{
    return std::clamp(SetOr0(v), -8000, 8000);
}

inline int32_t ClampToInt(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, -1000000000, 1000000000));
}

}  // namespace ClassicLineSupport

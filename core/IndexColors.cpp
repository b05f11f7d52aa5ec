#include "core/IndexColors.h"

#include <cmath>

namespace {

constexpr uint32_t Palette[20] = {
    46079,   7683712, 26879,   14138790, 2097345, 6464206, 6713473, 3439872, 9336566, 9065216,
    6060799, 8009555, 36607,   5318835,  51444,   858239,  43667,   1389401, 1260273, 1453091,
};

// Each byte blended on the squares of its values, as light mixes.
uint32_t BlendColors(uint32_t c1, uint32_t c2, int32_t percent)
{
    const double w = percent / 100.0;
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double a = (c1 >> shift) & 0xFF;
        const double b = (c2 >> shift) & 0xFF;
        const auto byte = uint32_t(std::nearbyint(std::sqrt(a * a * (1 - w) + b * b * w)));
        result |= (byte & 0xFF) << shift;
    }
    return result;
}

}  // namespace

// Never asked for a negative index; such an index gets the first colour.
uint32_t IndexColor(int32_t index)
{
    if (index < 0)
        return Palette[0];
    if (index < 20)
        return Palette[index];
    return BlendColors(IndexColor(index % 20), IndexColor(index / 3), 50);
}

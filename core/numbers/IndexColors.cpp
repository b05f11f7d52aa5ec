#include "core/numbers/IndexColors.h"

#include "core/numbers/Colors.h"

namespace {

constexpr uint32_t Palette[20] = {
    46079,   7683712, 26879,   14138790, 2097345, 6464206, 6713473, 3439872, 9336566, 9065216,
    6060799, 8009555, 36607,   5318835,  51444,   858239,  43667,   1389401, 1260273, 1453091,
};

}  // namespace

// Never asked for a negative index; such an index gets the first colour.
uint32_t IndexColor(int32_t index)
{
    if (index < 0)
        return Palette[0];
    if (index < 20)
        return Palette[index];
    return uint32_t(BlendColors(TColor(IndexColor(index % 20)), TColor(IndexColor(index / 3)), 50));
}

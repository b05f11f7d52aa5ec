/*
 * Draws from a Mersenne Twister whose sequence repeats from run to run until Randomize reseeds it.
 */
#include "platform/TRandom.h"

uint32_t TSystemRandom::Next(uint32_t range)
{
    // Otherwise range - 1 would wrap to 4294967295.
    if (range == 0)
        return 0;
    return std::uniform_int_distribution<uint32_t>(0, range - 1)(FEngine);
}

void TSystemRandom::Randomize()
{
    std::random_device device;
    FEngine.seed(device());
}

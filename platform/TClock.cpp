/*
 * Reads the monotonic system clock in milliseconds, as a 32-bit count that wraps and as a 64-bit
 * one that does not.
 */
#include "platform/TClock.h"

#include <ctime>

uint32_t TSystemClock::GetTickCount()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint32_t(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
}

uint64_t TClock::GetTickCount64()
{
    const uint32_t now = GetTickCount();
    // A reading below the last one counts as one wrap: 4294967290 followed by 5 gives 2^32 + 5.
    if (now < FLastTicks)
        ++FWraps;
    FLastTicks = now;
    return (FWraps << 32) | now;
}

uint64_t TSystemClock::GetTickCount64()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
}

QDateTime TSystemClock::Now()
{
    return QDateTime::currentDateTime();
}

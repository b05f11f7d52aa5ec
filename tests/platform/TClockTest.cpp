#include "platform/TClock.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// Answers the 32-bit readings it is given, in order.
class TScriptedClock : public TClock {
public:
    explicit TScriptedClock(std::deque<uint32_t> Ticks) : FTicks(std::move(Ticks)) {}
    uint32_t GetTickCount() override
    {
        const uint32_t t = FTicks.front();
        FTicks.pop_front();
        return t;
    }
    QDateTime Now() override { return {}; }

private:
    std::deque<uint32_t> FTicks;
};

}  // namespace

// A 32-bit counter read often enough goes on past its wrap without
// running backwards.
TEST(TClock, SixtyFourBitReadingCountsTheWraps)
{
    TScriptedClock clock({0xFFFFFF00u, 0xFFFFFFFFu, 0x10u, 0x20u, 0xFFFFFFF0u, 0x5u});
    EXPECT_EQ(clock.GetTickCount64(), 0xFFFFFF00ull);
    EXPECT_EQ(clock.GetTickCount64(), 0xFFFFFFFFull);
    EXPECT_EQ(clock.GetTickCount64(), 0x100000010ull);
    EXPECT_EQ(clock.GetTickCount64(), 0x100000020ull);
    EXPECT_EQ(clock.GetTickCount64(), 0x1FFFFFFF0ull);
    EXPECT_EQ(clock.GetTickCount64(), 0x200000005ull);
}

TEST(TClock, SystemClockRunsForward)
{
    TSystemClock clock;
    const uint64_t first = clock.GetTickCount64();
    EXPECT_GE(clock.GetTickCount64(), first);
}

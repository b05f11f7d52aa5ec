#include "platform/TTimer.h"

#include "support/TTestContext.h"

#include <gtest/gtest.h>

// The fake clock fires what falls due on its way, each at its own moment,
// and a handler that changes its interval gets the next tick that much later.
TEST(TFakeTimers, AdvanceFiresDueTimersInOrderAtTheirMoments)
{
    TTestContext t;
    QStringList fired;
    std::unique_ptr<TTimer> slow, fast;
    slow = NewTimer(1000, [&] { fired << QStringLiteral("slow@%1").arg(t.Clock().GetTickCount()); });
    fast = NewTimer(300, [&] {
        fired << QStringLiteral("fast@%1").arg(t.Clock().GetTickCount());
        fast->SetInterval(500);
    });
    slow->Start();
    fast->Start();
    t.Clock().Advance(1200);
    EXPECT_EQ(fired.join(u' '), "fast@1300 fast@1800 slow@2000");
    EXPECT_EQ(t.Clock().GetTickCount(), 2200u);
    fast->Stop();
    t.Clock().Advance(1000);
    EXPECT_EQ(fired.join(u' '), "fast@1300 fast@1800 slow@2000 slow@3000");
    EXPECT_EQ(t.Timers().ActiveCount(), 1);
}

TEST(TFakeTimers, HandlerMayFreeItsOwnTimer)
{
    TTestContext t;
    int ticks = 0;
    std::unique_ptr<TTimer> once = NewTimer(10, [&] {
        ++ticks;
        once.reset();
    });
    once->Start();
    t.Clock().Advance(100);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(t.Timers().ActiveCount(), 0);
}

/*
 * Ticks a splash window by hand on a fake clock and checks when it closes, with the splash setting
 * off and on. RunLogo turns both the initialisation and the window's sleeping into clock advances,
 * so closing times can be compared exactly.
 */
#include "tests/app/AppTestSupport.h"
#include "app/mainwindow/TLogoWnd.h"
#include "core/files/TQRXIniFile.h"
#include "support/TTestContext.h"

#include <gtest/gtest.h>

namespace {

// Ticks the window as its timer would, on the fake clock; the
// initialisation takes initMs. Returns the clock's ticks at closing,
// counted from the first tick.
struct TLogoRun {
    uint32_t closedAfterMs = 0;
    bool everVisible = false;
    bool initialisedBeforeClose = false;
};

TLogoRun RunLogo(TTestContext& context, uint32_t initMs)
{
    TLogoRun run;
    bool initialised = false;
    TLogoWnd logo([&] {
        initialised = true;
        context.Clock().Advance(initMs);
    });
    logo.Sleep = [&](uint32_t ms) { context.Clock().Advance(ms); };
    const uint32_t first = context.Clock().GetTickCount();
    // The bound of ten makes a window that stays open fail the Closed() check below instead of
    // looping endlessly.
    for (int ticks = 0; ticks < 10 && !logo.Closed(); ++ticks) {
        // The first tick runs at once; before a later one the clock moves by the wait the window
        // asked for.
        if (ticks > 0 && logo.NextTickMs() > 0)
            context.Clock().Advance(uint32_t(logo.NextTickMs()));
        if (logo.ShowMe && !logo.isVisible())
            logo.show();  // as Run shows it
        run.everVisible = run.everVisible || logo.isVisible();
        logo.Tick();
    }
    run.initialisedBeforeClose = initialised;
    run.closedAfterMs = context.Clock().GetTickCount() - first;
    EXPECT_TRUE(logo.Closed());
    return run;
}

}  // namespace

TEST(TLogoWnd, WithoutSplashScreenNeverShowsAndClosesAfterInit)
{
    EnsureApplication();
    TTestContext context;
    Settings().WriteBool(QStringLiteral("Preferences"), QStringLiteral("ShowSplashScreen"), false);
    const TLogoRun run = RunLogo(context, 200);
    EXPECT_FALSE(run.everVisible);
    EXPECT_TRUE(run.initialisedBeforeClose);
    // The initialisation alone accounts for the 200 ms: no fade and no minimum time are added.
    EXPECT_EQ(run.closedAfterMs, 200u);
}

TEST(TLogoWnd, SplashStaysAtLeastOneAndAHalfSeconds)
{
    EnsureApplication();
    // With 635 ms of initialisation (1400 - 765) and a 765 ms fade the work ends at 1400, so the
    // minimum of 1500 still decides.
    struct {
        const char* name;
        uint32_t initMs;
        uint32_t closedAfterMs;
    } cases[] = {
        {"quick initialisation", 50, 1500},
        {"initialisation ends just before", 1400 - 765, 1500},
        {"slow initialisation", 3000, 3765 + 10},  // fade + init, then the shortest wait
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTestContext context;
        const TLogoRun run = RunLogo(context, c.initMs);
        EXPECT_TRUE(run.everVisible);
        EXPECT_EQ(run.closedAfterMs, c.closedAfterMs);
    }
}

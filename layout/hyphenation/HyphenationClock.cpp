/*
 * Widens the tick count by summing the steps between calls, in state held by the application
 * context; calls 2^32 ticks or more apart lose whole wraps.
 */
#include "layout/hyphenation/HyphenationClock.h"

#include "platform/TAppContext.h"

namespace {

struct TWideTicks {
    bool FStarted = false;
    uint32_t FLast = 0;
    int64_t FTotal = 0;
};

}  // namespace

int64_t HyphenationTicks()
{
    TAppContext& context = TAppContext::Current();
    TWideTicks& wide = context.Global<TWideTicks>();
    const uint32_t now = context.Clock().GetTickCount();
    if (!wide.FStarted) {
        wide.FStarted = true;
        wide.FTotal = now;
    } else {
        // From 0xFFFFFFF0 to 0x10 the step is 0x20, 32 ticks.
        wide.FTotal += int64_t(uint32_t(now - wide.FLast));  // unsigned difference survives the wrap
    }
    wide.FLast = now;
    return wide.FTotal;
}

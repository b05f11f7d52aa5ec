#include "support/TTestContext.h"

TTestContext::TTestContext()
{
    auto clock = std::make_unique<TFakeClock>();
    FClock = clock.get();
    FContext.SetClock(std::move(clock));
    auto ui = std::make_unique<TRecordingInteraction>();
    FUI = ui.get();
    FContext.SetUI(std::move(ui));
    FContext.SetRandom(std::make_unique<TFakeRandom>());
    FContext.SetTempFolder(FTemp.path());
}

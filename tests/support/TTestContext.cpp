#include "support/TTestContext.h"

TTestContext::TTestContext()
{
    auto clock = std::make_unique<TFakeClock>();
    FClock = clock.get();
    FContext.SetClock(std::move(clock));
    auto ui = std::make_unique<TRecordingInteraction>();
    FUI = ui.get();
    FContext.SetUI(std::move(ui));
    auto shell = std::make_unique<TRecordingShell>();
    FShell = shell.get();
    FContext.SetShell(std::move(shell));
    FContext.SetRandom(std::make_unique<TFakeRandom>());
    FContext.SetTempFolder(FTemp.path());
}

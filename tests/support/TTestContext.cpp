/*
 * Builds the fakes and hands over their ownership, keeping a plain pointer to those a test will
 * want to steer. Each pointer is taken before the move, which empties the unique_ptr but leaves
 * the object where it is.
 */
#include "support/TTestContext.h"

#include <QFile>

// The stores read these variables when they are first opened, which is
// within the context.
TTestContext::TTestContext()
    : FUserConfig("XDG_CONFIG_HOME", QFile::encodeName(FTemp.filePath(QStringLiteral("config")))),
      FMachineConfig("XDG_CONFIG_DIRS", QFile::encodeName(FTemp.filePath(QStringLiteral("machine-config")))),
      FUserState("XDG_STATE_HOME", QFile::encodeName(FTemp.filePath(QStringLiteral("state"))))
{
    auto clock = std::make_unique<TFakeClock>();
    FClock = clock.get();
    FContext.SetClock(std::move(clock));
    auto timers = std::make_unique<TFakeTimers>();
    FTimers = timers.get();
    // Without this link, advancing the clock would change the time but fire no timers.
    FClock->FTimers = FTimers;
    SetCurrentTimers(std::move(timers));
    auto ui = std::make_unique<TRecordingInteraction>();
    FUI = ui.get();
    FContext.SetUI(std::move(ui));
    auto shell = std::make_unique<TRecordingShell>();
    FShell = shell.get();
    FContext.SetShell(std::move(shell));
    FContext.SetRandom(std::make_unique<TFakeRandom>());
    FContext.SetTempFolder(FTemp.path());
}

#pragma once

#include "platform/TPowerStatus.h"

#include <QMetaObject>
#include <cstdint>
#include <functional>
#include <memory>

class TTimer;
class TTimerWindow;

// The main window's periodic work. The general timer (1 s) lights the
// Caps and Num lamps, blinks the macro-recording mark, re-reads the power
// state at most every 10 s (the kernel sends no events), runs the
// embedded-object check and every 60th tick runs the AutoSave pass while
// "AutoRecover" is on. The background
// timer (100 ms) gives the page-layout manager one step unless a modal
// form, a common dialog, a message box or a progress dialog is open or a
// step still runs. The idle pass (the event queue ran empty) unloads
// unneeded documents, but not right after a tick. Runs on the timer
// service and clock of the application context, so tests drive it with
// the fake clock.
class TMainTimers {
public:
    static constexpr uint32_t GeneralIntervalMs = 1000;
    static constexpr uint32_t BackgroundIntervalMs = 100;
    static constexpr int32_t TicksPerAutoSave = 60;
    static constexpr uint32_t PowerReadIntervalMs = 10000;

    // Starts both timers and, when an event loop exists, the idle hook.
    explicit TMainTimers(TTimerWindow& window);
    ~TMainTimers();
    TMainTimers(const TMainTimers&) = delete;
    TMainTimers& operator=(const TMainTimers&) = delete;

    void TimerGeneralTimer();
    void TimerBackgroundTimer();
    void Idle();
    // User activity: background pagination waits again.
    void NotIdle();

    // Ticks since the last AutoSave pass.
    int32_t TimerCount() const { return FTimerCount; }
    // A tick ran since the idle pass last looked.
    bool TimerIdle() const { return FTimerIdle; }
    // A background step is running.
    bool BackgroundActivity() const { return FBackgroundActivity; }

    // Where the lock state comes from; the X server's unless a test sets one.
    std::function<bool(bool& capsLock, bool& numLock)> ReadLocks;
    // Where the power state comes from; the system's unless a test sets one.
    std::function<TACLineStatus()> ReadPower;
    // The embedded-object check of every general tick (the container pool's).
    std::function<void()> CheckEmbeddedObjects;

private:
    void LampStep();
    void RecordMarkStep();
    void PowerStep();
    void AutoSaveStep();
    bool BackgroundMustWait() const;

    TTimerWindow& FWindow;
    std::unique_ptr<TTimer> FTimerGeneral;
    std::unique_ptr<TTimer> FTimerBackground;
    QMetaObject::Connection FIdleHook;
    // Shared with the power source installed for the page layout, which
    // outlives nothing of ours but may be asked after we are gone.
    std::shared_ptr<TACLineStatus> FPower;
    uint64_t FPowerReadAt = 0;  // clock ms of the last read
    int32_t FTimerCount = 0;
    bool FTimerIdle = false;
    bool FBackgroundActivity = false;
};

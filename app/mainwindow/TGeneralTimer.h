#pragma once

#include <cstdint>
#include <memory>

class TTimer;

// The main window's once-a-second timer: it counts its ticks and every 60th
// tick runs the AutoSave pass over the open documents while the preference
// "AutoRecover" is on. Runs on the timer service of the application
// context, so tests drive it with the fake clock.
class TGeneralTimer {
public:
    static constexpr uint32_t IntervalMs = 1000;
    static constexpr int32_t TicksPerAutoSave = 60;

    TGeneralTimer();
    ~TGeneralTimer();
    TGeneralTimer(const TGeneralTimer&) = delete;
    TGeneralTimer& operator=(const TGeneralTimer&) = delete;

    void Tick();
    // Ticks since the last AutoSave pass.
    int32_t TimerCount() const { return FTimerCount; }
    // A tick ran since the idle work last looked.
    bool TimerIdle() const { return FTimerIdle; }
    void ClearTimerIdle() { FTimerIdle = false; }

private:
    void AutoSaveStep();

    std::unique_ptr<TTimer> FTimer;
    int32_t FTimerCount = 0;
    bool FTimerIdle = false;
};

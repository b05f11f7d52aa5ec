#pragma once

#include <cstdint>
#include <functional>
#include <memory>

// A repeating timer as the forms use it: an interval in ms, an active state
// and a handler. Setting the interval of an active timer starts the interval
// anew, so a handler that shortens it gets its next tick that much later.
class TTimer {
public:
    virtual ~TTimer() = default;
    virtual void SetInterval(uint32_t ms) = 0;
    virtual uint32_t Interval() const = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
};

// Makes timers. Beside the clock seam, so tests that move the fake clock
// also fire the timers that fall due on the way.
class TTimerService {
public:
    virtual ~TTimerService() = default;
    virtual std::unique_ptr<TTimer> CreateTimer(std::function<void()> onTimer) = 0;
};

// Timers of the Qt event loop of the calling thread.
class TQtTimerService : public TTimerService {
public:
    std::unique_ptr<TTimer> CreateTimer(std::function<void()> onTimer) override;
};

// The timer service of the current application context: Qt's unless one was set.
TTimerService& CurrentTimers();
void SetCurrentTimers(std::unique_ptr<TTimerService> timers);
// A stopped timer of the current service with the given interval.
std::unique_ptr<TTimer> NewTimer(uint32_t intervalMs, std::function<void()> onTimer);

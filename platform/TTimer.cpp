/*
 * Provides repeating timers on top of QTimer, through a service held by the current application
 * context. NewTimer asks that service for a timer, sets its interval and leaves starting it to the
 * caller, who owns the result.
 */
#include "platform/TTimer.h"

#include "platform/TAppContext.h"

#include <QTimer>

namespace {

// A handler may free its own timer (a form closing on its last tick), so
// the QTimer goes later, when its signal has returned.
struct TDeleteLater {
    void operator()(QTimer* timer) const
    {
        // Deletion waits for the event loop, so stopping first keeps further ticks from reaching a
        // handler whose owner is gone.
        timer->stop();
        timer->deleteLater();
    }
};

class TQtTimer : public TTimer {
public:
    explicit TQtTimer(std::function<void()> onTimer) : FTimer(new QTimer)
    {
        // The connection belongs to the QTimer and ends with it; the handler must not outlive what
        // it captures.
        QObject::connect(FTimer.get(), &QTimer::timeout, std::move(onTimer));
    }
    void SetInterval(uint32_t ms) override { FTimer->setInterval(int(ms)); }
    uint32_t Interval() const override { return uint32_t(FTimer->interval()); }
    void Start() override { FTimer->start(); }
    void Stop() override { FTimer->stop(); }
    bool IsActive() const override { return FTimer->isActive(); }

private:
    std::unique_ptr<QTimer, TDeleteLater> FTimer;
};

struct TTimerSlot {
    std::unique_ptr<TTimerService> FTimers = std::make_unique<TQtTimerService>();
};

}  // namespace

std::unique_ptr<TTimer> TQtTimerService::CreateTimer(std::function<void()> onTimer)
{
    return std::make_unique<TQtTimer>(std::move(onTimer));
}

TTimerService& CurrentTimers()
{
    return *TAppContext::Current().Global<TTimerSlot>().FTimers;
}

void SetCurrentTimers(std::unique_ptr<TTimerService> timers)
{
    // Affects only timers made afterwards; existing Qt timers keep running without the service
    // that made them.
    TAppContext::Current().Global<TTimerSlot>().FTimers = std::move(timers);
}

std::unique_ptr<TTimer> NewTimer(uint32_t intervalMs, std::function<void()> onTimer)
{
    auto timer = CurrentTimers().CreateTimer(std::move(onTimer));
    timer->SetInterval(intervalMs);
    return timer;
}

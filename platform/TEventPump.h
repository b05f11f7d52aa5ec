#pragma once

#include <memory>

// Lets a long run on the main thread keep the windows alive: ProcessEvents
// handles what is pending (repaints, a click on Cancel) and returns. Tests
// install a fake that calls back into the running code instead.
class TEventPump {
public:
    virtual ~TEventPump() = default;
    virtual void ProcessEvents() = 0;
};

// Processes the pending events of the calling thread's Qt event loop; does
// nothing before the application object exists.
class TQtEventPump : public TEventPump {
public:
    void ProcessEvents() override;
};

// The pump of the current application context: Qt's unless one was set.
TEventPump& CurrentEventPump();
void SetCurrentEventPump(std::unique_ptr<TEventPump> pump);

#pragma once

#include <cstdint>
#include <memory>

// Whether the user pressed Esc while a long run on the main thread went on.
// PeekEscape takes what is pending: in mode 1 paint events are handled and
// every other input event is dropped, so clicks and keys typed during the
// run do not reach the windows afterwards. Tests install a scripted one.
class TEscapeCheck {
public:
    virtual ~TEscapeCheck() = default;
    virtual bool PeekEscape(int32_t mode) = 0;
};

// Without a window system no key can be pressed: the pending events are
// processed through the event pump and the answer is no.
class TPumpingEscapeCheck : public TEscapeCheck {
public:
    bool PeekEscape(int32_t mode) override;
};

// The check of the current application context; the windowed start installs
// the one that reads keys (platform/draw/TQtEscapeCheck.h).
TEscapeCheck& CurrentEscapeCheck();
void SetCurrentEscapeCheck(std::unique_ptr<TEscapeCheck> check);
bool PeekEscape(int32_t mode);

// Asks PeekEscape at most once every PollInterval ms of the clock seam: a
// look at the event queue after every step of a walk would cost more than
// the walk. The first call looks at once.
class TEscapePoller {
public:
    static constexpr uint32_t PollInterval = 50;  // ms

    explicit TEscapePoller(int32_t mode = 1) : FMode(mode) {}
    bool Pressed();

private:
    int32_t FMode;
    bool FPolled = false;
    uint32_t FLastPoll = 0;  // ticks of the last look
};

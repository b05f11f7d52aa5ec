/*
 * Routes Esc queries to the check held by the current application context, which starts as the
 * pumping one and can be replaced. The poller sits in front and limits how often the event queue
 * is looked at.
 */
#include "platform/TEscapeCheck.h"

#include "platform/TAppContext.h"
#include "platform/TEventPump.h"


namespace {

struct TEscapeCheckSlot {
    std::unique_ptr<TEscapeCheck> FCheck = std::make_unique<TPumpingEscapeCheck>();
};

}  // namespace

bool TPumpingEscapeCheck::PeekEscape(int32_t)
{
    CurrentEventPump().ProcessEvents();
    return false;
}

TEscapeCheck& CurrentEscapeCheck()
{
    return *TAppContext::Current().Global<TEscapeCheckSlot>().FCheck;
}

void SetCurrentEscapeCheck(std::unique_ptr<TEscapeCheck> check)
{
    TAppContext::Current().Global<TEscapeCheckSlot>().FCheck = std::move(check);
}

bool PeekEscape(int32_t mode)
{
    return CurrentEscapeCheck().PeekEscape(mode);
}

bool TEscapePoller::Pressed()
{
    const uint32_t now = TAppContext::Current().Clock().GetTickCount();
    // Unsigned subtraction stays right across a tick wrap: from 4294967290 to 10 is 16 ms.
    if (FPolled && now - FLastPoll < PollInterval)
        return false;
    FPolled = true;
    FLastPoll = now;
    return PeekEscape(FMode);
}

#pragma once

#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

// The busy cursor for the time of a long piece of work, back to the
// default however the work ends.
class TBusyCursor {
public:
    TBusyCursor() { TAppContext::Current().UI().SetScreenCursor(TScreenCursor::Busy); }
    ~TBusyCursor() { TAppContext::Current().UI().SetScreenCursor(TScreenCursor::Default); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

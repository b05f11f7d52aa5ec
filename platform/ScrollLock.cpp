#include "platform/ScrollLock.h"

namespace {

std::function<bool()>& Reader()
{
    static std::function<bool()> reader;
    return reader;
}

// No X keyboard library is linked: without one the indicator reads as off,
// which is the state of every display the program is tested on.
bool DisplayScrollLock()
{
    return false;
}

}  // namespace

bool ScrollLockOn()
{
    return Reader() ? Reader()() : DisplayScrollLock();
}

void SetScrollLockReader(std::function<bool()> reader)
{
    Reader() = std::move(reader);
}

/*
 * Holds one replaceable reader function for the whole process, which ScrollLockOn asks at each
 * call.
 */
#include "platform/ScrollLock.h"

namespace {

std::function<bool()>& Reader()
{
    static std::function<bool()> reader;
    return reader;
}

}  // namespace

bool ScrollLockOn()
{
    return Reader() ? Reader()() : false;
}

void SetScrollLockReader(std::function<bool()> reader)
{
    Reader() = std::move(reader);
}

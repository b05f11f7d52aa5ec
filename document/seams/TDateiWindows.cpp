/*
 * Gives access to the window services held by the application context, a do-nothing base until
 * another object is set.
 */
#include "document/seams/TDateiWindows.h"

#include "platform/TAppContext.h"

namespace {

struct TDateiWindowsSlot {
    std::unique_ptr<TDateiWindows> Windows = std::make_unique<TDateiWindows>();
};

}  // namespace

TDateiWindows& DateiWindows()
{
    return *TAppContext::Current().Global<TDateiWindowsSlot>().Windows;
}

// Destroys the previous object, so no reference from DateiWindows() may be kept across this call.
void SetDateiWindows(std::unique_ptr<TDateiWindows> windows)
{
    TAppContext::Current().Global<TDateiWindowsSlot>().Windows = std::move(windows);
}

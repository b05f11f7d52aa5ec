/*
 * Keeps the current TLaunchedDialogs object in the application context, starting with the base
 * class, whose methods open nothing.
 */
#include "dialogs/launchers/TLaunchedDialogs.h"

#include "platform/TAppContext.h"

namespace {

struct TLaunchedDialogsSlot {
    std::unique_ptr<TLaunchedDialogs> Dialogs = std::make_unique<TLaunchedDialogs>();
};

}  // namespace

TLaunchedDialogs& LaunchedDialogs()
{
    return *TAppContext::Current().Global<TLaunchedDialogsSlot>().Dialogs;
}

// Destroys the previous object, so no reference from LaunchedDialogs() may be used after this
// call. LaunchedDialogs() dereferences the pointer unchecked: do not pass null.
void SetLaunchedDialogs(std::unique_ptr<TLaunchedDialogs> dialogs)
{
    TAppContext::Current().Global<TLaunchedDialogsSlot>().Dialogs = std::move(dialogs);
}

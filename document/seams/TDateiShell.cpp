/*
 * Keeps the shell in a slot of the application context, beginning with the headless base.
 */
#include "document/seams/TDateiShell.h"

#include "platform/TAppContext.h"

namespace {

struct TDateiShellSlot {
    std::unique_ptr<TDateiShell> Shell = std::make_unique<TDateiShell>();
};

}  // namespace

TDateiShell& DateiShell()
{
    return *TAppContext::Current().Global<TDateiShellSlot>().Shell;
}

void SetDateiShell(std::unique_ptr<TDateiShell> shell)
{
    TAppContext::Current().Global<TDateiShellSlot>().Shell = std::move(shell);
}

// The constructor and destructor each look the shell up, so it must not be replaced in between, or
// begin and end reach different shells.
TNavigatorUpdates::TNavigatorUpdates()
{
    DateiShell().NavigatorBeginUpdate();
}

TNavigatorUpdates::~TNavigatorUpdates()
{
    DateiShell().NavigatorEndUpdate();
}

/*
 * Passes desktop requests on to the application context or to platform functions and keeps no
 * state of its own.
 */
#include "core/SystemHelpers.h"

#include "platform/TAppContext.h"
#include "platform/TPowerStatus.h"
#include "platform/TUserAccount.h"

namespace {

void Beep()
{
    // A warning may be sounded while no context exists; the call then does nothing.
    if (TAppContext::Exists())
        TAppContext::Current().UI().Beep();
}

}  // namespace

bool ShellOpen(const QString& target)
{
    return TAppContext::Current().Shell().Open(target);
}

bool HasAdminRights()
{
    return IsUserAdministrator();
}

bool IsOnMainsPower(const QString& powerSupplyFolder)
{
    return ACLineStatus(powerSupplyFolder) == TACLineStatus::Online;
}

QString GetUserDisplayName()
{
    return UserDisplayName();
}

void BeepWarning()
{
    Beep();
}

void BeepInfo()
{
    Beep();
}

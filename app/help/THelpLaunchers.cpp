/*
 * Hands out the application context's THelpLaunchers by reference, so callers can both fill and
 * call its members.
 */
#include "app/help/THelpLaunchers.h"

#include "platform/TAppContext.h"

THelpLaunchers& HelpLaunchers()
{
    return TAppContext::Current().Global<THelpLaunchers>();
}

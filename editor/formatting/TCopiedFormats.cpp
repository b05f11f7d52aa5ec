/*
 * Gives access to the copied formats held by the application context.
 */
#include "editor/formatting/TCopiedFormats.h"

#include "platform/TAppContext.h"

TCopiedFormats& TCopiedFormats::Current()
{
    return TAppContext::Current().Global<TCopiedFormats>();
}

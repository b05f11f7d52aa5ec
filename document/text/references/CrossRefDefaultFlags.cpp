/*
 * Gives access to the application context's one shared pair of flag bytes.
 */
#include "document/text/references/CrossRefDefaultFlags.h"

#include "platform/TAppContext.h"

TCrossRefDefaultFlags& CrossRefDefaultFlags()
{
    return TAppContext::Current().Global<TCrossRefDefaultFlags>();
}

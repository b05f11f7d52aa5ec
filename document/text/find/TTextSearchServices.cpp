/*
 * Hands out the one service object kept by the application context.
 */
#include "document/text/find/TTextSearchServices.h"

#include "platform/TAppContext.h"

TTextSearchServices& TextSearchServices()
{
    return TAppContext::Current().Global<TTextSearchServices>();
}

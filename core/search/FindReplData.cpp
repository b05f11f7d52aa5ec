/*
 * Hands out the find and search data held by the current application context.
 */
#include "core/search/FindReplData.h"

#include "platform/TAppContext.h"

TFindReplData& FindReplData()
{
    return TAppContext::Current().Global<TFindReplData>();
}

TFindMssData& FindMssData()
{
    return TAppContext::Current().Global<TFindMssData>();
}

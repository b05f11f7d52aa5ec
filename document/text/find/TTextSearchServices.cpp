#include "document/text/TTextSearchServices.h"

#include "platform/TAppContext.h"

TTextSearchServices& TextSearchServices()
{
    return TAppContext::Current().Global<TTextSearchServices>();
}

/*
 * Makes font objects and frees them, telling the measuring context first, while the pointer is
 * still valid.
 */
#include "layout/fonts/FontObjects.h"

#include "layout/fonts/TFontDC.h"
#include "platform/TAppContext.h"

bool DeleteGdiObject(TFontObject* h)
{
    if (h == nullptr)
        return false;
    // Without an application context there is no FontDC to tell.
    if (TAppContext::Exists())
        FontDC().NotifyDeleteObject(h);
    delete h;
    return true;
}

TFontHandle CreateFontObject(const TFontKey& key)
{
    return TFontHandle(new TFontObject{key});
}

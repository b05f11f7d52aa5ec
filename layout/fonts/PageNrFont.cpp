/*
 * Makes the page numbers' font through a TDesignSchrift that lives only for the call.
 */
#include "layout/fonts/PageNrFont.h"

#include "core/format/TSchrift.h"
#include "core/formatpart/TFormatPageNr.h"
#include "layout/fonts/TDesignSchrift.h"
#include "platform/TAppContext.h"
#include "platform/fonts/TFontStore.h"

TFontHandle GetPageNrFont(const TFormatPageNr& pageNr, TDeviceContext& dc)
{
    // Completed on a copy, so that pageNr keeps its unset fields.
    TSchrift s = pageNr.Schrift;
    s.NoUndefined(DefaultSchrift);
    const TDesignSchrift font(TAppContext::Current().Global<TFontStore>(), s);
    return font.GetDeviceSchrift(dc, 100);
}

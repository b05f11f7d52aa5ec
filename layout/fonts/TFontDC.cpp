/*
 * Tracks the selected font object by address, so it must be told when that object goes: a new one
 * at the same address would pass for selected and be skipped.
 */
#include "layout/fonts/TFontDC.h"

#include "platform/TAppContext.h"
#include "platform/fonts/TFontStore.h"

TFontDC::TFontDC()
    : TFontDC(TAppContext::Current().Global<TFontStore>())
{
}

TFontDC::TFontDC(TFontStore& fonts)
    : FContext(FTarget, fonts), FStockFont(FContext.Font())
{
}

void TFontDC::SelectFont(const TFontObject* font)
{
    if (font == nullptr || font == FHF)
        return;
    FContext.SelectFont(font->Key);
    FHF = font;
}

void TFontDC::NotifyDeleteObject(const TFontObject* h)
{
    if (h == nullptr || h != FHF)
        return;
    FContext.SelectFont(FStockFont);
    FHF = nullptr;
}

TFontDC& FontDC()
{
    return TAppContext::Current().Global<TFontDC>();
}

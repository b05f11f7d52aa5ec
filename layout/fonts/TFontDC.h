#pragma once

#include "layout/fonts/FontObjects.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TDiscardingTarget.h"

class TFontStore;

// The one measuring context of the program: a device context on a device
// that draws nothing, in text mapping (logical units are device units), so
// that a font selected at its design size measures in design units. It
// remembers the font object selected into it, so that selecting it again
// costs nothing. One per application context (FontDC()); main thread only.
class TFontDC {
public:
    TFontDC();  // on the context's font store
    explicit TFontDC(TFontStore& fonts);

    // Selects font unless it is the one selected already.
    void SelectFont(const TFontObject* font);
    // When h is the selected font: selects the stock font and forgets h.
    void NotifyDeleteObject(const TFontObject* h);
    const TFontObject* HF() const { return FHF; }
    TDeviceContext& FDC() { return FContext; }

private:
    TDiscardingTarget FTarget;
    TDeviceContext FContext;
    TFontKey FStockFont;
    const TFontObject* FHF = nullptr;  // not owned; nil when none
};

TFontDC& FontDC();

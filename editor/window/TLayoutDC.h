#pragma once

#include "platform/TAppContext.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TDiscardingTarget.h"
#include "platform/fonts/TFontStore.h"

// A device context on the window's mapping that keeps nothing drawn on it:
// lines laid out on it are positioned as for the screen (the caret places
// are then those of the screen to the pixel) but leave no trace.
class TLayoutDC {
public:
    explicit TLayoutDC(const TDeviceMapping& mapping)
        : FTarget(mapping.LogPixelsX(), mapping.LogPixelsY()),
          FDC(FTarget, TAppContext::Current().Global<TFontStore>())
    {
        FDC.SetMapping(mapping);
    }
    TDeviceContext& DC() { return FDC; }

private:
    TDiscardingTarget FTarget;
    TDeviceContext FDC;
};

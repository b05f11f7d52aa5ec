/*
 * Picks text colours from a format, the view mode and the system's window-text colour. The short
 * overloads look up the current system colour and preference and pass them on; the long ones work
 * from their arguments alone.
 */
#include "layout/fonts/TextColors.h"

#include "core/format/TSchrift.h"
#include "layout/TLayoutPreferences.h"
#include "layout/fonts/TSystemPalette.h"
#include "platform/TAppContext.h"

namespace {

constexpr int32_t DeviceOutputBits = 6;  // printing, export

}  // namespace

TColorRef ScreenTextColor(const TSchrift& S, int32_t Mode)
{
    return ScreenTextColor(S, Mode, SystemColors().WindowText());
}

TColorRef ScreenTextColor(const TSchrift& S, int32_t Mode, TColorRef windowText)
{
    // Undefined: not set, or a system colour; drawn as the default text.
    const bool undefined = S.Color < 0;
    if ((Mode & DeviceOutputBits) != 0)
        return undefined ? 0 : TColorRef(S.Color) & 0xFFFFFF;
    if (undefined || S.Color == 0)
        return windowText;
    const TColorRef c = TColorRef(S.Color) & 0xFFFFFF;
    // All three must exceed 208: 209, 209, 209 is darkened, while 255, 255, 208 stays as it is.
    if ((c & 0xFF) > 208 && ((c >> 8) & 0xFF) > 208 && ((c >> 16) & 0xFF) > 208)
        return 0xD0D0D0;
    return c;
}

TColorRef HiddenCommandColor()
{
    return HiddenCommandColor(SystemColors().WindowText(),
                              TAppContext::Current().Global<TLayoutPreferences>().HiddenText);
}

TColorRef HiddenCommandColor(TColorRef windowText, TColorRef hiddenText)
{
    TColorRef out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int32_t w = int32_t((windowText >> shift) & 0xFF), h = int32_t((hiddenText >> shift) & 0xFF);
        // Window text 0 and hidden text 128 give -64, which the mask wraps to 192; 255 and 128
        // give 318, wrapped to 62.
        out |= (TColorRef((3 * w - h) / 2) & 0xFF) << shift;
    }
    return out;
}

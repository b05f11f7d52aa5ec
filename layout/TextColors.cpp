/*
 * Works out text colours from a format's colour, the output mode and the window colours, keeping
 * no state between calls.
 */
#include "layout/TextColors.h"

#include "core/format/TSchrift.h"
#include "layout/PrintLine.h"

TColorRef ScreenTextColor(const TSchrift& S, int32_t AnsichtModus, TColorRef windowText)
{
    const bool undefined = S.Color < 0;  // not set, or a system colour
    if (Ansicht::IsDeviceOutput(AnsichtModus))
        return undefined ? 0 : TColorRef(S.Color) & 0xFFFFFF;
    if (undefined || S.Color == 0)
        return windowText;
    const TColorRef c = TColorRef(S.Color) & 0xFFFFFF;
    if ((c & 0xFF) > 208 && ((c >> 8) & 0xFF) > 208 && ((c >> 16) & 0xFF) > 208)
        return 0xD0D0D0;
    return c;
}

TColorRef HiddenCommandColor(TColorRef windowText, TColorRef hiddenText)
{
    TColorRef out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int32_t w = int32_t((windowText >> shift) & 0xFF), h = int32_t((hiddenText >> shift) & 0xFF);
        // Window 0 and hidden 128 give -64, which the mask turns into 192; without the mask a
        // channel would spill into its neighbours.
        out |= (TColorRef((3 * w - h) / 2) & 0xFF) << shift;
    }
    return out;
}

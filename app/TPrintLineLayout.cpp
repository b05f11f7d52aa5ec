/*
 * Measures the next line of a text by running PrintLine in its printer view on a device context
 * built afresh for each call, and returns height and descent. The line counters and vertical
 * position accumulate in the caller's S, so consecutive lines need the same S.
 */
#include "app/TPrintLineLayout.h"

#include "core/markup/TTextStatus.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "layout/PrintLine.h"
#include "platform/TAppContext.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TDiscardingTarget.h"
#include "platform/fonts/TFontStore.h"

#include <cmath>

namespace {

// Logical units of 1/100 mm, as every layout device has them.
void SetUpLogicalUnits(TDeviceContext& dc)
{
    constexpr int32_t extent = 32766;
    dc.SetMapMode(TMappingMode::Isotropic);
    dc.SetWindowExt(extent, extent);
    // The ratio of the extents is pixels per unit: at 300 dpi the viewport is 300 * 32766 / 2540 =
    // 3870, so 2540 units span 300 pixels, one inch.
    dc.SetViewportExt(int32_t(std::lround(dc.DpiX() * extent / 25.4 / 100)),
                      int32_t(std::lround(dc.DpiY() * extent / 25.4 / 100)));
}

}  // namespace

TPrintLineLayout::TPrintLineLayout(int32_t dpi) : FDpi(dpi) {}
TPrintLineLayout::~TPrintLineLayout() = default;

TLineHeight TPrintLineLayout::NextLine(TDCFile& F, TTextStatus& S)
{
    TDiscardingTarget target(FDpi, FDpi);
    TDeviceContext dc(target, TAppContext::Current().Global<TFontStore>());
    SetUpLogicalUnits(dc);
    TDateiFormatBasic* format = F.GetDateiFormat();
    if (format == nullptr) {
        // Built only when a text without a format first comes up, then kept for later calls.
        if (!FBareFormat)
            FBareFormat = std::make_unique<TDateiFormat>(nullptr, false);
        format = FBareFormat.get();
    }
    TLineResult result;
    PrintLine(dc, F, *format, F.Ab, S, 0, Ansicht::Printer, 0, nullptr, 0, nullptr, result);
    // The line counts once it is laid out; a chapter tag in it has set
    // its number.
    ++S.nKZeile;
    ++S.nPZeile;
    ++S.nSZeile;
    S.YZeile += result.H;
    return {result.H, result.Descent};
}

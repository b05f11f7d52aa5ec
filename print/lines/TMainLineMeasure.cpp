#include "print/lines/TMainLineMeasure.h"

#include "core/markup/TTextStatus.h"
#include "document/text/part/TDCFile.h"
#include "layout/PrintLine.h"
#include "platform/TAppContext.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TDiscardingTarget.h"
#include "platform/fonts/TFontStore.h"

#include <cmath>

namespace {

// Lines break the same on screen, printer and PDF only when they are
// measured at one resolution.
constexpr int32_t MeasuringDpi = 1200;

class TPrinterLineMeasure : public TMainLineMeasure {
public:
    TLineHeight Measure(TDCFile& F, TTextStatus& S, const TAbsatz& Def, THeaderRefs& Refs) override
    {
        TDiscardingTarget target(MeasuringDpi, MeasuringDpi);
        TDeviceContext dc(target, TAppContext::Current().Global<TFontStore>());
        // Logical units of 1/100 mm, as every layout device has them.
        constexpr int32_t extent = 32766;
        dc.SetMapMode(TMappingMode::Isotropic);
        dc.SetWindowExt(extent, extent);
        dc.SetViewportExt(int32_t(std::lround(dc.DpiX() * extent / 25.4 / 100)),
                          int32_t(std::lround(dc.DpiY() * extent / 25.4 / 100)));
        TDateiFormatBasic* format = F.GetDateiFormat();
        TLineResult result;
        if (format == nullptr) {
            // A part without a document has no formats to lay out with.
            S.ActPos = F.PosLast() - 1;
            S.Absatz = true;
            return {};
        }
        PrintLine(dc, F, *format, Def, S, 0, Ansicht::Printer, 0, nullptr, 0, &Refs, result);
        return {result.H, result.Descent};
    }
};

}  // namespace

TMainLineMeasure& TMainLineMeasure::Printer()
{
    static TPrinterLineMeasure measure;
    return measure;
}

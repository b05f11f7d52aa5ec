#include "layout/PrintLine.h"

#include "core/TTextStatus.h"
#include "layout/TClassicLine.h"

namespace {

// The shaping engine is not built: every document is laid out by the
// classic engine, as with rendering level 0.
int32_t LocalRendering(TDateiFormatBasic&)
{
    return 0;
}

void CountDropCapLines(TTextStatus& TS)
{
    if (TS.DropCap.y() > 0)
        ++TS.nDropCapLines;
    else
        TS.nDropCapLines = 0;
}

}  // namespace

void PrintLine(TDeviceContext& DC, TDCFile& F, TDateiFormatBasic& Format, const TAbsatz& DefAbsatz,
               TTextStatus& TS, int32_t Width, int32_t AnsichtModus, int32_t XOffset,
               TCaretZeile* CaretZeile, uint32_t Flags, THeaderRefs* HeaderRefs, TLineResult& Result)
{
    (void)XOffset;
    (void)HeaderRefs;
    CountDropCapLines(TS);
    TS.Flags &= uint16_t(~1u);
    TS.MaxUmbruch = 0;
    Result = TLineResult();
    if (LocalRendering(Format) == 0) {
        TClassicLine line(DC, F, Format, DefAbsatz, TS, Width, AnsichtModus, Flags);
        line.Run(CaretZeile, Result);
    }
}

/*
 * Turns a range of text into one line by having SetUpRangeLine prepare the copy and start status,
 * then laying it out with PrintLine.
 */
#include "print/draw/RangeAsLine.h"

#include "core/markup/TTextStatus.h"
#include "document/text/maintext/RangeLineSetup.h"
#include "document/text/part/TDCFile.h"

TLineResult DrawRangeAsLine(TDeviceContext& DC, TDCFile& F, int32_t N, int32_t M, int32_t Y, int32_t XOffset,
                            int32_t Mode, uint32_t Flags, THeaderRefs* Refs)
{
    TDateiFormatBasic* format = F.GetDateiFormat();
    if (format == nullptr)
        return {};
    TRangeLineSetup line = SetUpRangeLine(F, N, M, Y);
    if (!line.Copy)
        return {};
    TLineResult r;
    PrintLine(DC, *line.Copy, *format, line.Copy->Ab, line.Status, 0, Mode, XOffset, nullptr, Flags, Refs, r);
    // Callers stacking by H need the paragraph's spacing counted in as well.
    r.H += line.Spacing;
    return r;
}

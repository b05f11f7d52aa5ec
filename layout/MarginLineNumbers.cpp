/*
 * Corrects the line counters for lines a margin setting leaves uncounted, and hands both margin
 * sides to PrintMarginColumn. The correction must come first, since the printed numbers are read
 * from those counters.
 */
#include "layout/MarginLineNumbers.h"

#include "core/format/TAbsatz.h"
#include "core/markup/TTextStatus.h"
#include "document/format/TDateiFormat.h"
#include "layout/MarginColumn.h"

void UncountLine(const TAbsatz& absatz, TTextStatus& TS)
{
    int32_t setting = 0;
    // An inner 5 or 6 ends the search; any other inner value gives way to a set outer one, so
    // inner 3 with outer 6 yields 6.
    for (int k = 1; k <= 2 && setting != 5 && setting != 6; ++k)
        if (absatz.A[k].MarginNr != FormatAlgebra::NotSetInt)
            setting = absatz.A[k].MarginNrLines();
    if (setting != 5 && setting != 6)
        return;
    if (TS.nKZeile > 0)
        --TS.nKZeile;
    if (setting == 6) {
        --TS.nPZeile;
        --TS.nSZeile;
    }
}

void PrintMarginColumns(TDeviceContext& DC, TDCFile& F, TDateiFormatBasic& Format, const TAbsatz& absatz,
                        TTextStatus& TS, int32_t AnsichtModus, int32_t XOffset, uint32_t Flags,
                        const TMarginLine& line, int32_t FirstInner, int32_t FirstOuter)
{
    const auto* doc = dynamic_cast<TDateiFormat*>(&Format);
    // TS already stands at the start of the next line.
    const int32_t endPos = TS.ActPos - 1;
    PrintMarginColumn(DC, F, FirstInner, endPos, 'I', Format, absatz.A[1], TS, AnsichtModus, XOffset, Flags, line,
                      doc != nullptr ? &doc->LineNumbers.Inner : nullptr);
    PrintMarginColumn(DC, F, FirstOuter, endPos, 'O', Format, absatz.A[2], TS, AnsichtModus, XOffset, Flags, line,
                      doc != nullptr ? &doc->LineNumbers.Outer : nullptr);
}

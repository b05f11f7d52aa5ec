#include "layout/PrintLine.h"

#include "core/markup/TCommandStr.h"
#include "core/markup/TTextStatus.h"
#include "document/format/TDateiFormat.h"
#include "document/text/TDCFile.h"
#include "document/text/TMarkupWalker.h"
#include "core/numbers/Units.h"
#include "layout/MarginColumn.h"
#include "layout/TClassicLine.h"
#include "layout/TClassicLineSupport.h"
#include "layout/THeaderRefs.h"
#include "layout/TLayoutPreferences.h"
#include "platform/TAppContext.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A margin-number lines setting of 5 (inner part first, else outer) keeps
// the line out of the chapter count, 6 out of every count: the caller has
// counted it, so the counts go back.
void UncountLine(const TAbsatz& absatz, TTextStatus& TS)
{
    int32_t setting = 0;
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

// The inner column, then the outer one.
void PrintMarginColumns(TDeviceContext& DC, TDCFile& F, TDateiFormatBasic& Format, const TAbsatz& absatz,
                        TTextStatus& TS, int32_t AnsichtModus, int32_t XOffset, uint32_t Flags,
                        const TMarginLine& line, const TLaidOutLine& laid)
{
    const auto* doc = dynamic_cast<TDateiFormat*>(&Format);
    const int32_t endPos = TS.ActPos - 1;
    PrintMarginColumn(DC, F, laid.FirstInnerMargin, endPos, 'I', Format, absatz.A[1], TS, AnsichtModus, XOffset,
                      Flags, line, doc != nullptr ? &doc->LineNumbers.Inner : nullptr);
    PrintMarginColumn(DC, F, laid.FirstOuterMargin, endPos, 'O', Format, absatz.A[2], TS, AnsichtModus, XOffset,
                      Flags, line, doc != nullptr ? &doc->LineNumbers.Outer : nullptr);
}

// The document's format keeps the most lines a drop capital has spanned.
void CountDropCapLines(TTextStatus& TS, TDateiFormatBasic& Format)
{
    if (TS.DropCap.y() <= 0) {
        TS.nDropCapLines = 0;
        return;
    }
    TS.nDropCapLines = int32_t(uint32_t(TS.nDropCapLines) + 1u);  // wraps as a 32-bit counter
    if (auto* format = dynamic_cast<TDateiFormat*>(&Format))
        format->maxDropCapLines = std::max(format->maxDropCapLines, TS.nDropCapLines);
}

}  // namespace

void PrintLine(TDeviceContext& DC, TDCFile& F, TDateiFormatBasic& Format, const TAbsatz& DefAbsatz,
               TTextStatus& TS, int32_t Width, int32_t AnsichtModus, int32_t XOffset,
               TCaretZeile* CaretZeile, uint32_t Flags, THeaderRefs* HeaderRefs, TLineResult& Result,
               TLaidOutLine* Laid)
{
    CountDropCapLines(TS, Format);
    TS.Flags &= uint16_t(~1u);
    TS.MaxUmbruch = 0;
    Result = TLineResult();
    // A document's rendering level (TDateiFormat::LocalRendering) of 1 or 2
    // chooses the shaping engine; until it exists the classic engine lays
    // out every document.
    const int32_t top = TS.YZeile;
    TLaidOutLine laid;
    THeaderRefs& refs = HeaderRefs != nullptr ? *HeaderRefs : ::HeaderRefs();
    TClassicLine line(DC, F, Format, DefAbsatz, TS, Width, AnsichtModus, XOffset, Flags, refs);
    line.Run(CaretZeile, Result, &laid);
    const bool beside = AnsichtModus != Ansicht::Edit && (Flags & PrintFlags::MarginColumn) == 0;
    if (beside)
        UncountLine(line.LineAbsatz(), TS);
    if (beside && (Flags & PrintFlags::NoMarginTexts) == 0) {
        const int32_t zeile = ClassicLineSupport::DeciPtField(line.LineAbsatz().A[0].Zeile);
        const TMarginLine margin{top, line.LineSpaceBefore(), DeciPtToFine(std::abs(zeile))};
        PrintMarginColumns(DC, F, Format, line.LineAbsatz(), TS, AnsichtModus, XOffset, Flags, margin, laid);
    }
    if (Laid != nullptr)
        *Laid = std::move(laid);
}

bool IsCommandShown(TDCFile& F, int32_t Pos)
{
    // A tag starting at Pos counts.
    const int32_t tag = F.SearchBack(int32_t(std::min<int64_t>(int64_t(Pos) + 2, INT32_MAX)), "{Q\\");
    if (tag < 0)
        return false;
    TMarkupWalker walker(F);
    TCommandStr command;
    walker.GetCommand(tag + 1, command);
    const char first = command.Command.isEmpty() ? 0 : command.Command.front();
    return TAppContext::Current().Global<TLayoutPreferences>().ShowsCommandClass(first);
}

bool IsHangingQuote(char32_t Ch)
{
    return Ch == 34 || Ch == 39 || Ch == 130 || Ch == 132 || (Ch >= 145 && Ch <= 148) ||
           (Ch >= 8216 && Ch <= 8222);
}

char32_t PlainGreekCapital(char32_t c)
{
    struct { char32_t First; char32_t Plain; } const ranges[] = {
        {0x1F08, 0x391}, {0x1F18, 0x395}, {0x1F28, 0x397}, {0x1F38, 0x399},
        {0x1F48, 0x39F}, {0x1F58, 0x3A5}, {0x1F68, 0x3A9},
    };
    for (const auto& r : ranges)
        if (c >= r.First && c <= r.First + 7)
            return r.Plain;
    return c == 0x1FEC ? 0x3A1 : 0;
}

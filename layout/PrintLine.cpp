#include "layout/PrintLine.h"

#include "core/markup/TCommandStr.h"
#include "core/markup/TTextStatus.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "document/text/markup/TMarkupWalker.h"
#include "core/numbers/Units.h"
#include "layout/MarginColumn.h"
#include "layout/MarginLineNumbers.h"
#include "layout/PrintLineEx.h"
#include "layout/classic/TClassicLine.h"
#include "layout/classic/TClassicLineSupport.h"
#include "layout/THeaderRefs.h"
#include "layout/TLayoutPreferences.h"
#include "platform/TAppContext.h"

#include <algorithm>
#include <cstdlib>

namespace {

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

// A document's rendering level chooses the engine: 0 classic, 1 and 2
// shaping. A bare format (no document) is laid out classically.
int32_t ShapingLevel(TDateiFormatBasic& Format)
{
    const auto* doc = dynamic_cast<const TDateiFormat*>(&Format);
    return doc != nullptr ? doc->LocalRendering() : 0;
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
    THeaderRefs& refs = HeaderRefs != nullptr ? *HeaderRefs : ::HeaderRefs();
    if (ShapingLevel(Format) > 0) {
        // The shaping engine counts and prints its margin numbers itself.
        uint32_t flags = Flags;
        PrintLineEx(DC, F, Format, DefAbsatz, TS, Width, AnsichtModus, XOffset, CaretZeile, flags, refs, Result);
        if (Laid != nullptr)
            *Laid = TLaidOutLine();
        return;
    }
    const int32_t top = TS.YZeile;
    TLaidOutLine laid;
    TClassicLine line(DC, F, Format, DefAbsatz, TS, Width, AnsichtModus, XOffset, Flags, refs);
    line.Run(CaretZeile, Result, &laid);
    const bool beside = AnsichtModus != Ansicht::Edit && (Flags & PrintFlags::MarginColumn) == 0;
    if (beside)
        UncountLine(line.LineAbsatz(), TS);
    if (beside && (Flags & PrintFlags::NoMarginTexts) == 0) {
        const int32_t zeile = ClassicLineSupport::DeciPtField(line.LineAbsatz().A[0].Zeile);
        const TMarginLine margin{top, line.LineSpaceBefore(), DeciPtToFine(std::abs(zeile))};
        PrintMarginColumns(DC, F, Format, line.LineAbsatz(), TS, AnsichtModus, XOffset, Flags, margin,
                           laid.FirstInnerMargin, laid.FirstOuterMargin);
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

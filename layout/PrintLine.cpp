#include "layout/PrintLine.h"

#include "core/markup/TCommandStr.h"
#include "core/markup/TTextStatus.h"
#include "document/format/TDateiFormat.h"
#include "document/text/TDCFile.h"
#include "document/text/TMarkupWalker.h"
#include "layout/TClassicLine.h"
#include "layout/TLayoutPreferences.h"
#include "platform/TAppContext.h"

#include <algorithm>

namespace {

// The shaping engine is not built: every document is laid out by the
// classic engine, as with rendering level 0.
int32_t LocalRendering(TDateiFormatBasic&)
{
    return 0;
}

// The margin printer sets the margin texts beside the line and numbers
// it; it is not built, so nothing is printed and TS.MrgI/MrgO stay.
void PrintMarginTextsAndLineNumbers(TTextStatus&, int32_t, uint32_t) {}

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
    (void)HeaderRefs;
    CountDropCapLines(TS, Format);
    TS.Flags &= uint16_t(~1u);
    TS.MaxUmbruch = 0;
    Result = TLineResult();
    if (LocalRendering(Format) == 0) {
        TClassicLine line(DC, F, Format, DefAbsatz, TS, Width, AnsichtModus, XOffset, Flags);
        line.Run(CaretZeile, Result, Laid);
    }
    if (AnsichtModus != Ansicht::Edit && (Flags & (PrintFlags::MarginColumn | PrintFlags::NoMarginTexts)) == 0)
        PrintMarginTextsAndLineNumbers(TS, AnsichtModus, Flags);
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

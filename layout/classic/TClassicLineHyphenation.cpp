// The automatic hyphenation try before each character of the text.
#include "layout/classic/TClassicLine.h"

#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "layout/classic/TClassicLineSupport.h"
#include "layout/fonts/TDesignSchrift.h"
#include "layout/hyphenation/THyphenation.h"

using namespace ClassicLineSupport;

namespace {

// Tenths of a millimetre; 0 without a document format.
int32_t HyphenationZone(TDateiFormatBasic& format)
{
    const auto* document = dynamic_cast<const TDateiFormat*>(&format);
    return document != nullptr ? document->Silbentrennung.Breite : 0;
}

}  // namespace

// Only near the line's end, and only when the last plain break would leave
// more than the hyphenation zone empty, is the service asked: a break
// before the character whose hyphen still fits.
void TClassicLine::TryAutoHyphenation(int32_t last)
{
    if (!FPara.AutoHyphenation())
        return;
    const int32_t pos = FFile.CorrectCharBegin(last);
    if (!FR->NoUmbruch && FSaved->Pos >= pos)
        return;
    if (FR->UBreite >= 6 * Font().GetEMWidth() || FineOfTmm(HyphenationZone(FFormat)) >= FR->lBreakUBreiteNonHyph)
        return;
    THyphenation& hyphenation = Hyphenation();
    if (!hyphenation.IsAutoHyphenationPos(FFile, pos))
        return;
    const uint32_t hyphen = hyphenation.HyphenationChar();
    const int32_t w = hyphen != 0 ? Font().Advance(hyphen) + Font().Wide : 0;
    if (FR->UBreite - w < 1)
        return;
    FR->UmbruchChar = TPrintChar{FR->PBreite, pos, char16_t(hyphen), w};
    FR->HasUmbruchChar = hyphen != 0;
    SetBreak(pos, 1 | 2);
    FR->HasUmbruchChar = false;
}

// Drop capitals: the paragraph's first character set large, and the place a
// "drop" command leaves for the following lines.
#include "layout/classic/TClassicLine.h"

#include "core/text/UnicodeText.h"
#include "core/numbers/Units.h"
#include "layout/classic/TClassicLineSupport.h"
#include "layout/fonts/TDesignSchrift.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace ClassicLineSupport;

namespace {

int32_t RoundHalfEven(double v)
{
    return ClampToInt(int64_t(std::nearbyint(std::clamp(v, -2e9, 2e9))));
}

}  // namespace

// The paragraph's first character outside the edit view becomes its drop
// capital, scaled so that it reaches from the first line's ascent down to
// the baseline of its last line.
bool TClassicLine::MakeDropCapital(char32_t c, int32_t last)
{
    const int32_t lines = std::clamp(SetOr0(FPara.DropCap.Lines), 0, 100);
    if (lines <= 0 || FModus == Ansicht::Edit || !FStartsParagraph || !FR->FirstChar || FR->HasDrop ||
        FR->Flg.IsBereichText() || c <= ' ' || (FFlags & PrintFlags::MarginColumn) != 0)
        return false;
    TSchrift s = FPara.DropCap.ToSchrift();
    s.NoUndefined(FSchrift);
    if (FPara.DropCap.Wide == NotSetInt)
        s.Wide = FSchrift.Wide;
    if (s.GetFontStyle(TSchrift::fsNoDiacritics) == 1)
        c = BaseChar(c);
    const TDesignSchrift drop(FFonts, s);
    const TGlyphBox box = drop.GetGlyphMetrics(c);
    const int64_t h = int64_t(box.YMax) - box.YMin;
    if (h <= 0)
        return false;  // nothing to scale: the character stays in the line
    const int64_t zeile = DeciPtToFine(std::abs(DeciPtField(FPara.Zeile)));
    const int32_t dropH = ClampToInt(zeile * (lines - 1) + drop.D.Ascent - drop.D.IntLeading);
    const double scale = double(dropH) / double(h);
    AddElement(ElementCode::DropCapital, last, 0).P = 0;
    const int32_t x = RoundHalfEven((double(box.Advance) - box.XMin) * scale) + drop.Wide;
    FR->Txt[size_t(FR->nTxt)].W = x;
    FR->DropCapX = x;
    FR->DropCapY = ClampToInt(int64_t(dropH) - zeile);
    TDropCapGlyph& glyph = FR->DropCapGlyph;
    glyph.C = c;
    glyph.Proz = RoundHalfEven(100 * scale);
    glyph.OffsY = ClampToInt(int64_t(dropH) + drop.D.IntLeading - drop.D.Ascent -
                             RoundHalfEven((double(h) - box.YMax) * scale));
    glyph.OffsX = -RoundHalfEven(box.XMin * scale);
    if (FParaSchrift.SchriftIsRTL())
        glyph.OffsX -= RoundHalfEven((double(box.XMax) - box.XMin) * scale);
    FR->PBreite += x;
    FR->UBreite -= x;
    FR->DropCapX += FineOfTmm(FPara.Einzug);
    FR->HasDrop = true;
    FR->FirstChar = false;
    FR->KernPrev = 0;
    SelectFont(FR->PosLastSchr);
    return true;
}

// After a "drop" command the following lines start where the text after
// the command does, measured from the paragraph's margin.
void TClassicLine::PlaceDropCommand(const TLinePositions& placed, int32_t xMargin)
{
    const std::vector<TPrintChar>& els = placed.Elements;
    for (size_t i = 0; i < els.size(); ++i) {
        if (els[i].Ch != ElementCode::DropCapital || els[i].P != 1)
            continue;
        for (size_t k = i + 1; k < els.size(); ++k)
            if (els[k].Ch > ' ') {
                FR->DropCapX = els[k].X - xMargin;
                break;
            }
    }
}

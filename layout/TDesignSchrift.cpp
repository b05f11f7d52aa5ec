#include "layout/TDesignSchrift.h"

#include "core/format/FormatAlgebra.h"
#include "core/numbers/Units.h"
#include "layout/OpenTypeTags.h"
#include "platform/fonts/TFontKey.h"
#include "platform/fonts/TFontStore.h"

#include <algorithm>

namespace {

TFontKey KeyOf(const TSchrift& s)
{
    const TFontDescription lf = s.ToLogFont();
    TFontKey key;
    key.FaceName = lf.Name;
    key.Weight = lf.Weight;
    key.Italic = lf.Italic;
    key.StrikeOut = lf.StrikeOut;
    key.Charset = 1;
    return key;
}

// Sizes of a damaged format are held so that a full line of its widths
// still sums within 32 bits: at most 800 points, letter spacing and shift
// at most 100 points either way.
constexpr int32_t MaxSize = 8000, MaxOffset = 1000;  // tenths of a point

int32_t Held(int32_t v, int32_t bound)
{
    return v == FormatAlgebra::NotSetInt ? 0 : std::clamp(v, -bound, bound);
}

// The em in fine units; a size below one tenth of a point would make a
// font without extent, so it is held at one.
int32_t EmHeight(const TSchrift& s)
{
    return DeciPtToFine(std::clamp(s.Size, 1, MaxSize));
}

}  // namespace

TDesignSchrift::TDesignSchrift(TFontStore& fonts, const TSchrift& s)
    : FFace(fonts.Face(KeyOf(s))), FScale(FFace.Metrics(), -EmHeight(s))
{
    const TTextMetrics tm = FScale.TextMetrics();
    Ascent = tm.Ascent;
    Descent = tm.Descent;
    IntLeading = tm.InternalLeading;
    ExtLeading = tm.ExternalLeading;
    FirstChar = tm.FirstChar;
    LastChar = tm.LastChar;
    DefChr = tm.DefaultChar;
    Wide = DeciPtToFine(Held(s.Wide, MaxOffset));
    Shift = DeciPtToFine(Held(s.Pos, MaxOffset));
    FontHasFeature(fonts, KeyOf(s), ToOpenTypeTag("latn"), HasOTKern, ToOpenTypeTag("kern"));
}

TFontKey TDesignSchrift::GetDeviceSchrift(const TSchrift& s, int32_t proz)
{
    TFontKey key = KeyOf(s);
    const int64_t em = FineToLu(EmHeight(s));
    key.Height = -int32_t(std::max<int64_t>(1, em * std::clamp(proz, 1, 1000) / 100));
    return key;
}

TAbcWidths TDesignSchrift::GetABC(char32_t c) const
{
    if (c < FirstChar || c > LastChar)
        c = DefChr;
    if (auto found = FWidths.find(c); found != FWidths.end())
        return found->second;
    const TAbcWidths abc = FScale.Scale(FFace.CharAbc(c));
    FWidths.emplace(c, abc);
    return abc;
}

int32_t TDesignSchrift::GetKernAmount(char32_t first, char32_t second) const
{
    const int32_t amount = FFace.KernAmount(first, second);
    return amount == 0 ? 0 : FScale.Scale(amount);
}

TGlyphBox TDesignSchrift::GetGlyphMetrics(char32_t c) const
{
    const TGlyphBox box = FFace.GlyphBox(FFace.GlyphIndex(c));
    return TGlyphBox{FScale.Scale(box.XMin), FScale.Scale(box.YMin), FScale.Scale(box.XMax),
                     FScale.Scale(box.YMax), FScale.Scale(box.Advance)};
}

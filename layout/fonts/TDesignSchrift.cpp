#include "layout/fonts/TDesignSchrift.h"

#include "core/format/FormatAlgebra.h"
#include "core/numbers/Units.h"
#include "core/text/ValueRoutines.h"
#include "layout/shaping/OpenTypeTags.h"
#include "layout/fonts/TFontCache.h"
#include "layout/fonts/TFontDC.h"
#include "platform/TAppContext.h"
#include "platform/fonts/TFontStore.h"

#include <algorithm>
#include <cmath>

namespace {

// Sizes of a damaged format are held so that a full line of its widths
// still sums within 32 bits: at most 800 points, letter spacing and shift
// at most 100 points either way.
constexpr int32_t MaxSize = 8000, MaxOffset = 1000;  // tenths of a point

int32_t Held(int32_t v, int32_t bound)
{
    return v == FormatAlgebra::NotSetInt ? 0 : std::clamp(v, -bound, bound);
}

// A size below one tenth of a point would make a font without extent.
int32_t HeldSize(const TSchrift& s)
{
    return std::clamp(s.Size, 1, MaxSize);
}

// Fonts are keyed for any character set; the metrics build narrows it to
// Western when the font would otherwise pick another one.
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

bool CharsetsMatch(int32_t a, int32_t b)
{
    return a == b || (a == 0 && b == 1) || (a == 1 && b == 0);
}

int64_t Now()
{
    return FontCacheNow();
}

// Spacing between hyphens, dashes and figures that fonts rarely kern: a
// pair listed here moves apart by the em divided by Divisor / 100.
struct TBuiltInKern {
    std::u32string_view First, Second;
    int32_t Divisor;
};
constexpr std::u32string_view Dashes = U"\u0096\u0097\u2013\u2014\u2015";
constexpr TBuiltInKern BuiltInKerns[] = {
    {U"-", U"0468", 1000},
    {U"-", U"59", 2000},
    {Dashes, U"045689", 1000},
    {U"0345689", U"-", 2000},
    {U"0345689", Dashes, 1000},
};

}  // namespace

TDesignSchrift::TDesignSchrift(TFontStore& fonts)
    : FFonts(fonts)
{
    D.Initialise();
}

TDesignSchrift::TDesignSchrift(TFontStore& fonts, const TSchrift& s, bool smallCaps)
    : TDesignSchrift(fonts)
{
    Get(s, smallCaps);
}

TDesignSchrift::~TDesignSchrift()
{
    hFnt.reset();
    D.Finalise();
}

void TDesignSchrift::SelectFont() const
{
    FontDC().SelectFont(hFnt.get());
}

void TDesignSchrift::Get(const TSchrift& S, bool SmallCaps)
{
    D.EMSqu = 0;
    D.ABC2 = 0;
    D.Finalise();
    const bool hit = LookUpCache(S);
    D.S = S;
    if (!hit)
        Build(S);
    Scale(S, SmallCaps);
    Wide = DeciPtToFine(Held(S.Wide, MaxOffset));
    Shift = DeciPtToFine(Held(S.Pos, MaxOffset));
    FFontName = S.SchriftFontName();
}

bool TDesignSchrift::LookUpCache(const TSchrift& S)
{
    for (TFontCache& entry : FontCache()) {
        const TSchrift& e = entry.Data.S;
        // An empty entry holds no metrics, whatever a damaged format asks.
        if (entry.Data.EMSqu == 0 || (e.Flags & 5) != (S.Flags & 5) || !CharsetsMatch(e.Charset, S.Charset)
            || e.NID != S.NID)
            continue;
        D.AssignFrom(entry.Data);
        entry.TimeStamp = Now();
        UseFont(entry.LogF);
        return true;
    }
    return false;
}

void TDesignSchrift::UseFont(const TFontKey& key)
{
    FFace = &FFonts.Face(key);
    FFontKey = key;
    hFnt = CreateFontObject(key);
}

void TDesignSchrift::Build(const TSchrift& S)
{
    const int64_t start = Now();
    TFontKey key = KeyOf(S);
    key.Height = 100;
    UseFont(key);
    // A font that answers "any character set" with one of its own scripts
    // is measured as its Western face.
    const uint8_t actual = FFace->Charsets().empty() ? 0 : FFace->Charsets().front();
    if (key.Charset == 1 && actual != 0 && actual != 2) {
        key.Charset = 0;
        UseFont(key);
    }
    const TDesignMetrics& m = FFace->Metrics();
    D.TrueType = m.Outline;
    D.CapsProz = 80;
    D.SubProz = 67;
    D.SubPos = 16;
    D.SuperProz = 67;
    D.SuperPos = 30;
    key.FaceName = FFace->FamilyName().left(32);
    D.ABCArr.fill(TAbcWidths{});
    if (D.TrueType) {
        D.EMSqu = uint16_t(std::clamp(m.UnitsPerEm, 1, 65535));
        ReadFace(key);
        ReadOutlineMetrics();
        D.ABC2 = 65533;
    } else {
        D.EMSqu = 2048;
        ReadFace(key);
        for (char32_t c = 31; c <= 126; ++c)
            D.ABCArr[c - 31] = TAbcWidths{0, FFace->CharAbc(c).Advance(), 0};
    }
    FontHasFeature(FFonts, key, ToOpenTypeTag("latn"), D.HasOTKern, ToOpenTypeTag("kern"));
    StoreInCache(key, start);
}

// The face at its design size, and the metrics its text-metric record
// gives there.
void TDesignSchrift::ReadFace(const TFontKey& key)
{
    UseFont(key.WithHeight(-int32_t(D.EMSqu)));
    const TDesignMetrics& m = FFace->Metrics();
    D.Ascent = m.Ascent;
    D.Descent = m.Descent;
    D.IntLeading = m.InternalLeading;
    D.ExtLeading = m.ExternalLeading;
    D.ABC1 = m.FirstChar;
    D.ABC2 = m.LastChar;
    D.DefChr = m.DefaultChar;
}

void TDesignSchrift::ReadOutlineMetrics()
{
    for (char32_t c = 31; c <= 126; ++c)
        D.ABCArr[c - 31] = FFace->CharAbc(c);
    const std::vector<TKernPair>& pairs = FFace->KernPairs();  // sorted by first, then second
    if (!pairs.empty())
        D.Kerns = std::make_shared<const std::vector<TKernPair>>(pairs);
    D.nKerns = int32_t(pairs.size());
}

// The entry with the largest dispose value goes, the first of equal ones.
void TDesignSchrift::StoreInCache(const TFontKey& key, int64_t start)
{
    auto& cache = FontCache();
    const int64_t now = Now();
    size_t chosen = 0;
    for (size_t i = 1; i < cache.size(); ++i)
        if (cache[i].DisposeValue(now) > cache[chosen].DisposeValue(now))
            chosen = i;
    TFontCache& entry = cache[chosen];
    entry.LogF = key;
    entry.Data.AssignFrom(D);
    entry.TimeStamp = start;
    // A build the counter did not see still counts as used.
    entry.Time = std::max<int64_t>(1, now - start);
}

void TDesignSchrift::Scale(const TSchrift& S, bool smallCaps)
{
    const double f = std::nearbyint(double(HeldSize(S)) / D.EMSqu / 72.0 * 2540000.0);
    double l = f;
    if (smallCaps)
        l = l * D.CapsProz / 100.0;
    if (S.GetFontStyle(TSchrift::fsSuperscript) == 1)
        l = l * D.SuperProz / 100.0;
    if (S.GetFontStyle(TSchrift::fsSubscript) == 1)
        l = l * D.SubProz / 100.0;
    LSize = RoundToInt(l);
    const int32_t F = int32_t(f);
    D.Ascent = RoundToInt(f * D.Ascent / 100.0);
    D.Descent = RoundToInt(f * D.Descent / 100.0);
    D.ExtLeading = int32_t(int64_t(F) * D.ExtLeading / 100);
    D.IntLeading = int32_t(int64_t(F) * D.IntLeading / 100);
}

// A character the face lacks takes its widths from the face that draws it
// in its place, at the same em, so that lines break where the device
// draws them.
TAbcWidths TDesignSchrift::CharAbc(char32_t c) const
{
    const uint32_t glyph = FFace->GlyphIndex(c);
    if (glyph != 0)
        return FFace->GlyphAbc(glyph);
    const uint8_t slot = FFonts.FallbackSlot(FFontKey, c);
    if (slot == 0)
        return FFace->GlyphAbc(0);
    const TFontFace& standIn = FFonts.FallbackFace(slot);
    const TAbcWidths abc = standIn.CharAbc(c);
    const int64_t own = FFace->Metrics().UnitsPerEm, other = std::max(1, standIn.Metrics().UnitsPerEm);
    const auto toOwn = [&](int32_t v) { return int32_t(std::llround(double(v) * double(own) / double(other))); };
    const int32_t a = toOwn(abc.A), b = toOwn(abc.B);
    return TAbcWidths{a, b, toOwn(abc.Advance()) - a - b};
}

TAbcWidths TDesignSchrift::GetABC(char32_t Nr) const
{
    TAbcWidths abc;
    if (!D.TrueType) {
        abc.B = Nr >= 31 && Nr <= 126 ? D.ABCArr[Nr - 31].B : CharAbc(Nr).Advance();
    } else if (Nr >= 31 && Nr <= 126) {
        abc = D.ABCArr[Nr - 31];
    } else if (Nr >= 127 && Nr <= 129) {
        return abc;
    } else if (Nr >= 0x10000) {
        abc.B = CharAbc(Nr).Advance();
    } else {
        abc = CharAbc(Nr);
    }
    // C takes what rounding left over, so that A + B + C is the scaled
    // advance and a monospaced font keeps one width for every character.
    const int32_t b = int16_t(abc.B);
    const int32_t a = ToSize(abc.A), scaledB = ToSize(b);
    return TAbcWidths{a, scaledB, ToSize(abc.A + b + abc.C) - a - scaledB};
}

int32_t TDesignSchrift::GetTextExtentX(const QString& str) const
{
    SelectFont();
    return ToSize(FontDC().FDC().TextExtent(str));
}

TGlyphBox TDesignSchrift::GetGlyphMetrics(char32_t c) const
{
    const TGlyphBox box = FFace->GlyphBox(FFace->GlyphIndex(c));
    return TGlyphBox{ToSize(box.XMin), ToSize(box.YMin), ToSize(box.XMax), ToSize(box.YMax), ToSize(box.Advance)};
}

const std::vector<TCodeRange>& TDesignSchrift::GetGlyphset() const
{
    if (D.GlyphSet == nullptr)
        const_cast<TFontData&>(D).GlyphSet = &FFace->Coverage();
    return *D.GlyphSet;
}

// Spaces, the hyphen, the word joiner and the supplementary planes count as
// present in every font: the layout draws them itself or through fallback.
bool TDesignSchrift::HasGlyph(char32_t Ch) const
{
    if (Ch == 0x20 || (Ch >= 0x2002 && Ch <= 0x200B) || Ch == 0x2010 || Ch == 0x2060 || Ch == 0x3000
        || (Ch >= 0x10000 && Ch <= 0xFFFFF))
        return true;
    if (Ch <= 0xFFFF) {
        const std::vector<TCodeRange>& ranges = GetGlyphset();
        const auto found = std::upper_bound(ranges.begin(), ranges.end(), Ch,
                                            [](char32_t c, const TCodeRange& r) { return c < r.First; });
        return found != ranges.begin() && Ch <= std::prev(found)->Last;
    }
    return FFace->HasGlyph(Ch);
}

int32_t TDesignSchrift::GetKernAmount(char32_t K1, char32_t K2) const
{
    if (D.nKerns == 0 || !D.Kerns)
        return 0;
    const std::vector<TKernPair>& pairs = *D.Kerns;
    auto p = std::lower_bound(pairs.begin(), pairs.end(), K1,
                              [](const TKernPair& pair, char32_t c) { return pair.First < c; });
    for (; p != pairs.end() && p->First == K1; ++p)
        if (p->Second == K2) {
            if (const int32_t amount = ToSize(p->Amount); amount != 0)
                return amount;
            break;
        }
    return BuiltInKern(K1, K2);
}

int32_t TDesignSchrift::BuiltInKern(char32_t K1, char32_t K2) const
{
    // Most pairs hold no hyphen, dash or figure: they leave at once.
    const auto listed = [](char32_t c) {
        return c == U'-' || (c >= U'0' && c <= U'9') || Dashes.find(c) != std::u32string_view::npos;
    };
    if (!listed(K1) || !listed(K2))
        return 0;
    for (const TBuiltInKern& row : BuiltInKerns)
        if (row.First.find(K1) != std::u32string_view::npos && row.Second.find(K2) != std::u32string_view::npos)
            return int32_t(int64_t(D.EMSqu) * LSize / row.Divisor);
    return 0;
}

int32_t TDesignSchrift::GetSubScriptPos() const
{
    return std::abs(HeldSize(D.S)) * D.SubPos / 100;
}

int32_t TDesignSchrift::GetSuperScriptPos() const
{
    return std::abs(HeldSize(D.S)) * D.SuperPos / 100;
}

int32_t TDesignSchrift::SubScriptPosOf(const TSchrift& s)
{
    static const TFontData loaded;
    return std::abs(HeldSize(s)) * loaded.SubPos / 100;
}

int32_t TDesignSchrift::SuperScriptPosOf(const TSchrift& s)
{
    static const TFontData loaded;
    return std::abs(HeldSize(s)) * loaded.SuperPos / 100;
}

TFontHandle TDesignSchrift::GetDeviceSchrift(TDeviceContext& dc, int32_t sizeProz) const
{
    return CreateFontObject(GetDeviceSchrift(D.S, sizeProz));
}

TFontKey TDesignSchrift::GetDeviceSchrift(const TSchrift& s, int32_t proz)
{
    TFontKey key = KeyOf(s);
    if (s.Size == FormatAlgebra::NotSetInt)
        return key;
    double height = HeldSize(s) * 254.0 / 72.0 * std::clamp(proz, 1, 1000) / 100.0;
    const TFontData defaults;
    if (s.GetFontStyle(TSchrift::fsSuperscript) == 1)
        height = height * defaults.SuperProz / 100.0;
    if (s.GetFontStyle(TSchrift::fsSubscript) == 1)
        height = height * defaults.SubProz / 100.0;
    key.Height = -std::max(1, RoundToInt(height));
    return key;
}

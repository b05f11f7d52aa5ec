#include "layout/shaping/TFMUsp10.h"

#include "core/numbers/Units.h"
#include "layout/shaping/TScriptCaches.h"
#include "layout/shaping/ShapingFaces.h"
#include "platform/fonts/TFontStore.h"
#include "platform/shaping/JustificationClasses.h"
#include "platform/TAppContext.h"
#include "platform/UniscribeLevel.h"
#include "platform/shaping/OpenTypeTag.h"
#include "platform/shaping/TShapeMemo.h"
#include "platform/shaping/TShapeFace.h"

#include <unicode/uchar.h>

#include <algorithm>

namespace {

uint8_t JustifyClassOf(uint16_t visAttr)
{
    return uint8_t(visAttr & VisAttr::JustifyMask);
}

bool IsNonArabicMark(char16_t c)
{
    return u_charType(c) == U_NON_SPACING_MARK && !(c >= 0x0600 && c <= 0x077F);
}

// After Arabic letters digits are Arabic numbers, and a percent or plus
// sign beside them no longer joins them: it takes its own level in the
// line. Such a sign starts or ends a run of its own in right-to-left
// paragraphs, so that every run has one level in the line.
bool SignBesideDigit(char16_t a, char16_t b)
{
    const auto digit = [](char16_t c) {
        const UCharDirection d = u_charDirection(c);
        return d == U_EUROPEAN_NUMBER || d == U_ARABIC_NUMBER;
    };
    const auto sign = [](char16_t c) {
        const UCharDirection d = u_charDirection(c);
        return d == U_EUROPEAN_NUMBER_TERMINATOR || d == U_EUROPEAN_NUMBER_SEPARATOR;
    };
    return (digit(a) && sign(b)) || (sign(a) && digit(b));
}

}  // namespace

TFMUsp10::TFMUsp10() = default;

TFMUsp10::~TFMUsp10()
{
    FreeItems();
    if (!FScriptCache.IsNull())
        ScriptCaches().Release(FScriptCache);
}

void TFMUsp10::SetSchrift(TSchrift& schr, bool absRTL, int32_t aFlags, bool doFreeAll)
{
    TFontMachine::SetSchrift(schr, absRTL, aFlags, doFreeAll);
    if (doFreeAll)
        FreeAll();
    CanShape = true;
    FMinKashidaWidth = NotAsked;
    FKashidaGlyph = 0;
}

void TFMUsp10::Recycle()
{
    TFMUsp10::FreeAll();
    ForgetRun();
    Str.Clear();
    CanShape = false;
    ScriptControl = {};
    FBaseLevel = 0;
    FMinKashidaWidth = NotAsked;
    FKashidaGlyph = 0;
    FShapeCount = 0;
}

const TSchrift& TFMUsp10::CurrentFormat() const
{
    return FSchrift ? *FSchrift : DefaultSchrift;
}

void TFMUsp10::FreeAll()
{
    FreeItems();
    if (!FScriptCache.IsNull())
        ScriptCaches().Release(FScriptCache);
    FScriptCache = {};
}

// Machines free their items again and again (a new format, a new text, a
// new run): without an analysis there is nothing to free, as none of the
// fields below is set before one is taken.
void TFMUsp10::FreeItems()
{
    if (!W && nItems < 0)
        return;
    W.reset();
    nItems = -1;
    FOwnVisAttr.clear();
    FVisAttrOwned = false;
    AdvanceJustify.clear();
    FJustifiedOwn = false;
    FOwnAbc.clear();
    FAbcOwned = false;
    FPlaced = FJustified = false;
}

TCacheHandle TFMUsp10::ScriptCache()
{
    TScriptCaches& caches = ScriptCaches();
    if (FScriptCache.IsNull() || caches.IndexOf(FScriptCache) < 0)
        FScriptCache = caches.Get(CurrentFormat());
    return FScriptCache;
}

void TFMUsp10::SelectFont()
{
    ScriptCache();
}

const TShapeFont& TFMUsp10::ShapingFont()
{
    return *ScriptCaches().Font(ScriptCache());
}

const TShapedWordKey& TFMUsp10::WordKey()
{
    TShapedWordKey& key = FKey;
    if (!FKeyMade || !SameShapingFormat(key.Format, CurrentFormat())) {
        key.Format = ShapingFormatOf(CurrentFormat());
        FKeyFormatHash = ShapingFormatHash(key.Format);
        FKeyMade = true;
    }
    key.Machine = MachineKind();
    key.CanShape = CanShape;
    key.AbsatzRTL = AbsatzRTL;
    key.BaseLevel = FBaseLevel;
    key.InvertPre = ScriptControl.fInvertPreBoundDir;
    key.InvertPost = ScriptControl.fInvertPostBoundDir;
    key.Level = UniscribeLevel::Get();
    return key;
}

void TFMUsp10::Analyse(const TOpenTypeString& s)
{
    if (nItems >= 0 && Str.Equals(s))
        return;
    FreeItems();
    Str = s;
    TShapedWords& words = ShapedWords();
    if (Str.Len() == 0 && words.Usable()) {
        W = words.EmptyWord();
    } else {
        const TShapedWordKey& key = WordKey();
        W = words.Find(key, FKeyFormatHash, Str);
        if (!W) {
            W = std::make_shared<TShapedWord>();
            AnalyseAfresh();
            words.Keep(key, FKeyFormatHash, Str, W);
        }
    }
    nItems = W->nItems;
    AnalysisTaken();
}

void TFMUsp10::AnalyseAfresh()
{
    Itemize();
    const int32_t n32 = W->nItems;
    nItems = n32;
    const size_t n = size_t(n32);
    std::vector<TScriptItem>& items = W->Items;
    W->cGlyphs.assign(n, 0);
    W->Glyphs.assign(n, {});
    W->LogClust.assign(n, {});
    W->VisAttr.assign(n, {});
    W->ShapedAdvance.assign(n, {});
    W->ShapedOffset.assign(n, {});
    W->Strs.assign(n, {});
    const bool formatRTL = TFontMachine::IsRTL();
    if (formatRTL != AbsatzRTL && FBaseLevel == 1)
        for (size_t i = 0; i < n; ++i)
            items[i].a.fRTL = items[i].a.fLayoutRTL = !AbsatzRTL && !Str.IsNumber();
    std::vector<uint8_t> levels(n);
    for (size_t i = 0; i < n; ++i)
        levels[i] = items[i].a.fRTL ? 1 : (FBaseLevel != 0 ? 2 : 0);
    W->VisualToLogical = VisualToLogicalOrder(levels);
    for (int32_t i = 0; i < n32; ++i) {
        const int32_t start = items[size_t(i)].iCharPos;
        W->Strs[size_t(i)] = Str.Copy(start + 1, items[size_t(i) + 1].iCharPos - start);
        Shape(i);
    }
    items.resize(n);
}

void TFMUsp10::Itemize()
{
    W->Items = ScriptItemize(Str.S(), FBaseLevel, ScriptControl);
    W->nItems = int32_t(W->Items.size()) - 1;
}

std::vector<TFeatureRange> TFMUsp10::FeatureRanges(int32_t i)
{
    // Without OpenType features the legacy kerning pairs kern (see Measure).
    return {{W->Strs[size_t(i)].Len(), {{OpenTypeTag::FromChars("kern"), 0}}}};
}

uint32_t TFMUsp10::LangSysTag() const
{
    return OpenTypeTag::Dflt;
}

void TFMUsp10::Shape(int32_t i)
{
    ++FShapeCount;
    if (!CanShape) {
        ShapePlain(i);
        return;
    }
    const TScriptAnalysis& analysis = W->Items[size_t(i)].a;
    const uint32_t langSys = LangSysTag();
    const std::vector<TFeatureRange> ranges = FeatureRanges(i);
    const TShapedItem& shaped =
        TAppContext::Current().Global<TShapeMemo>().Shape(ShapingFont(), W->Strs[size_t(i)].S(), analysis, langSys, ranges);
    if (!HasMissingGlyph(shaped)) {
        Keep(i, shaped);
        return;
    }
    KeepWithFallbacks(i, shaped, [&](const TShapeFont& font, QStringView text) {
        return ShapeItem(font, text, analysis, langSys, {});
    });
}

void TFMUsp10::ShapePlain(int32_t i)
{
    const TShapedItem shaped = ::ShapePlain(ShapingFont(), W->Strs[size_t(i)].S());
    if (!HasMissingGlyph(shaped)) {
        Keep(i, shaped);
        return;
    }
    KeepWithFallbacks(i, shaped, [](const TShapeFont& font, QStringView text) { return ::ShapePlain(font, text); });
}

// Characters the format's font lacks are shaped in the face that draws
// them in its place, so that measuring and drawing agree.
void TFMUsp10::KeepWithFallbacks(int32_t i, TShapedItem shaped, const TItemShaper& shape)
{
    TFontStore& fonts = TAppContext::Current().Global<TFontStore>();
    ShapeMissingFromFallbacks(shaped, ShapingFont(), W->Strs[size_t(i)].S(), W->Items[size_t(i)].a.fRTL, fonts,
                              ShapingFontKey(CurrentFormat(), 0), shape);
    Keep(i, shaped);
}

void TFMUsp10::Keep(int32_t i, const TShapedItem& shaped)
{
    const size_t k = size_t(i);
    W->cGlyphs[k] = int32_t(shaped.Glyphs.size());
    W->Glyphs[k] = shaped.Glyphs;
    W->LogClust[k] = shaped.LogClust;
    W->ShapedAdvance[k] = shaped.Advance;
    W->ShapedOffset[k] = shaped.GOffset;
    W->VisAttr[k].assign(shaped.Glyphs.size(), 0);
    for (size_t j = 0; j < shaped.VisAttr.size() && j < W->VisAttr[k].size(); ++j)
        W->VisAttr[k][j] = shaped.VisAttr[j];
}

// The shared analysis stays as shaped: the first change copies the
// attributes for this machine.
void TFMUsp10::SetVisAttr(int32_t i, int32_t j, uint16_t value)
{
    if (!FVisAttrOwned) {
        FOwnVisAttr = W->VisAttr;
        FVisAttrOwned = true;
    }
    FOwnVisAttr[size_t(i)][size_t(j)] = value;
}

int32_t TFMUsp10::GetnCharI(int32_t i) const
{
    const std::vector<uint16_t>& attrs = VisAttrs()[size_t(i)];
    return int32_t(std::count_if(attrs.begin(), attrs.end(), [](uint16_t v) { return JustifyClassOf(v) == 2; }));
}

int32_t TFMUsp10::GetnJustI(int32_t i) const
{
    const std::vector<uint16_t>& attrs = VisAttrs()[size_t(i)];
    return int32_t(
        std::count_if(attrs.begin(), attrs.end(), [](uint16_t v) { return IsBlankJustify(JustifyClassOf(v)); }));
}

int32_t TFMUsp10::GetnArabJustI(int32_t i) const
{
    const std::vector<uint16_t>& attrs = VisAttrs()[size_t(i)];
    return std::any_of(attrs.begin(), attrs.end(), [](uint16_t v) { return IsKashidaPoint(JustifyClassOf(v)); })
             ? 1
             : 0;
}

int32_t TFMUsp10::SumOverItems(const TOpenTypeString& s, int32_t (TFMUsp10::*countOfItem)(int32_t) const)
{
    Analyse(s);
    int32_t n = 0;
    for (int32_t i = 0; i < nItems; ++i)
        n += (this->*countOfItem)(i);
    return n;
}

int32_t TFMUsp10::GetnChar(const TOpenTypeString& s)
{
    return SumOverItems(s, &TFMUsp10::GetnCharI);
}

int32_t TFMUsp10::GetnJust(const TOpenTypeString& s)
{
    return SumOverItems(s, &TFMUsp10::GetnJustI);
}

int32_t TFMUsp10::GetnArabJust(const TOpenTypeString& s)
{
    Analyse(s);
    for (int32_t i = 0; i < nItems; ++i)
        if (GetnArabJustI(i) == 1)
            return 1;
    return 0;
}

void TFMUsp10::SetJust(double j, double a, double c)
{
    TFontMachine::SetJust(j, a, c);
    AdvanceJustify.clear();
    FJustifiedOwn = false;
    FJustified = false;
}

int32_t TFMUsp10::GetMinKashidaWidth()
{
    if (FMinKashidaWidth == NotAsked) {
        const TShapeFont& font = ShapingFont();
        const uint32_t kashida = font.NominalGlyph(0x0640);
        const int32_t width = kashida == 0 ? 0 : FineToLu(font.GlyphAdvance(kashida));
        if (width <= 0) {
            FMinKashidaWidth = -1;
            FKashidaGlyph = 1;
        } else {
            FMinKashidaWidth = width;
            FKashidaGlyph = uint16_t(kashida);
        }
    }
    return FMinKashidaWidth;
}

uint16_t TFMUsp10::GetKashidaGlyph()
{
    if (FKashidaGlyph == 0)
        GetMinKashidaWidth();
    return FKashidaGlyph;
}

bool TFMUsp10::Accept(const QString& s)
{
    if (s.size() <= 1)
        return true;
    qsizetype start = s.size() - 2;
    while (start > 0 && IsNonArabicMark(s[start].unicode()))
        --start;
    if (AbsatzRTL && SignBesideDigit(s[start].unicode(), s.back().unicode()))
        return false;
    // A run's extent is seen from its paragraph: a run turned for the
    // time being (a neutral one the line's levels turn) must not take in
    // what follows it.
    const uint8_t paragraphLevel = AbsatzRTL ? 1 : 0;
    const std::vector<TScriptItem> items = ScriptItemize(QStringView(s).mid(start), paragraphLevel, ScriptControl);
    return items.size() - 1 < 2;
}

// Two printable ASCII characters are one item in a left-to-right
// paragraph without inverted boundaries (every pair is checked by the
// tests); no string needs making or itemizing for them. A first character always
// starts the run (Accept of one character).
bool TFMUsp10::AcceptNext(const QString& text, char32_t next)
{
    if (text.isEmpty())
        return true;
    const auto ascii = [](char32_t c) { return c >= 0x20 && c <= 0x7E; };
    if (!AbsatzRTL && !ScriptControl.fInvertPreBoundDir && !ScriptControl.fInvertPostBoundDir &&
        ascii(text.back().unicode()) && ascii(next))
        return true;
    return TFontMachine::AcceptNext(text, next);
}

bool TFMUsp10::IsRTL()
{
    return TFMUsp10::TextIsRTL(Str);
}

// Asked of every run each time a line's runs are placed again: no count of
// the items' characters, and no second comparison of the text.
bool TFMUsp10::TextIsRTL(const TOpenTypeString& s)
{
    Analyse(s);
    return TFontMachine::IsRTL() || (nItems > 0 && W->Items[0].a.fLayoutRTL);
}

void TFMUsp10::SetInvertDirection(bool value)
{
    if (value == InvertDirection())
        return;
    TFontMachine::SetInvertDirection(value);
    FBaseLevel = value != AbsatzRTL ? 0 : 1;
    FreeItems();
}

void TFMUsp10::InvertPreBoundDir()
{
    FreeItems();
    ScriptControl.fInvertPreBoundDir = true;
}

void TFMUsp10::InvertPostBoundDir()
{
    FreeItems();
    ScriptControl.fInvertPostBoundDir = true;
}

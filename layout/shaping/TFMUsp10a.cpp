/*
 * Places, justifies, measures and draws the items that the base class analyses. Measure converts
 * the fine shaped advances to logical units, adds kerning and letter spacing and stores the result
 * in the shared analysis W; JustifyItems then adds the extra space in arrays of the machine's own.
 * Text widths, caret positions and drawing start with one of these two, and the flags FPlaced and
 * FJustified keep the work from being repeated for the same text. Item data is indexed by logical
 * number, while drawing walks the items from left to right through VisualToLogical. SetSchrift
 * must come first, since fonts and metrics belong to the format.
 */
#include "layout/shaping/TFMUsp10a.h"

#include "core/markup/TCaretZeile.h"
#include "core/numbers/Units.h"
#include "layout/shaping/ShapingFaces.h"
#include "layout/fonts/TDesignSchrift.h"
#include "layout/fonts/TDesignSchriftShare.h"
#include "layout/shaping/TScriptCaches.h"
#include "layout/shapingreuse/TShapedWords.h"
#include "platform/TAppContext.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/fonts/TFontScale.h"
#include "platform/fonts/TFontStore.h"
#include "platform/shaping/FallbackShaping.h"
#include "platform/shaping/JustificationClasses.h"
#include "platform/shaping/TShapeFace.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t SuperPercent = 30, SubPercent = 16;  // of the size, as the design metrics give them

uint8_t ClassOf(uint16_t visAttr)
{
    return uint8_t(visAttr & VisAttr::JustifyMask);
}

bool IsSet(int32_t v)
{
    return v != FormatAlgebra::NotSetInt;
}

bool IsSuperscript(const TSchrift& s)
{
    return s.GetFontStyle(TSchrift::fsSuperscript) == 1;
}

bool IsSubscript(const TSchrift& s)
{
    return s.GetFontStyle(TSchrift::fsSubscript) == 1;
}

// The clamp keeps the value within int32_t, since casting a double beyond that range is undefined.
int32_t RoundToInt(double x)
{
    return int32_t(std::nearbyint(std::clamp(x, -2.0e9, 2.0e9)));  // halves to even
}

// Spreads a total over the glyphs by fine amount per glyph, converting the
// running sum to logical units so that no glyph's rounding is lost; the last
// glyph takes whatever the formula's total differs from the spread amounts.
std::vector<int32_t> SpreadAmounts(const std::vector<double>& fine, int32_t totalLu)
{
    std::vector<int32_t> lu(fine.size(), 0);
    double sum = 0;
    int32_t given = 0;
    // If the converted running sums are 3, 7 and 10, the glyphs get 3, 4 and 3. With a totalLu of
    // 9 the last one then gets 2, so the amounts add up to totalLu exactly.
    for (size_t j = 0; j < fine.size(); ++j) {
        sum += fine[j];
        const int32_t upTo = FineToLu(RoundToInt(sum));
        lu[j] = upTo - given;
        given = upTo;
    }
    if (!lu.empty())
        lu.back() += totalLu - given;
    return lu;
}

// A glyph run with its offsets: glyphs without offset are drawn together,
// each offset glyph by itself. Returns the x after the run.
int32_t DrawGlyphs(TDeviceContext& dc, int32_t x, int32_t y, const std::vector<uint32_t>& glyphs,
                   const std::vector<int32_t>& advances, const std::vector<TGlyphOffset>& offsets)
{
    const int32_t up = dc.Mapping().ScaleY() < 0 ? 1 : -1;  // logical y step that goes up the device
    std::vector<uint32_t> batch;
    std::vector<int32_t> batchAdvances;
    int32_t batchX = x;
    const auto flush = [&] {
        if (!batch.empty())
            dc.GlyphOut(batchX, y, batch, batchAdvances);
        batch.clear();
        batchAdvances.clear();
    };
    for (size_t j = 0; j < glyphs.size(); ++j) {
        const TGlyphOffset offset = j < offsets.size() ? offsets[j] : TGlyphOffset{};
        // What was collected is drawn first, which keeps the glyphs in their order. The offset
        // moves only this glyph: x goes on by the plain advance, so the following glyphs are not
        // shifted.
        if (offset.du != 0 || offset.dv != 0) {
            flush();
            dc.GlyphOut(x + offset.du, y + up * offset.dv, {glyphs[j]}, {advances[j]});
        } else {
            if (batch.empty())
                batchX = x;
            batch.push_back(glyphs[j]);
            batchAdvances.push_back(advances[j]);
        }
        x += advances[j];
    }
    flush();
    return x;
}

// Glyphs drawn by DrawGlyphs, those of each cluster in texts (sorted,
// apart) as a span that stands for the cluster's text.
int32_t DrawGlyphsTelling(TDeviceContext& dc, int32_t x, int32_t y, const std::vector<uint32_t>& glyphs,
                          const std::vector<int32_t>& advances, const std::vector<TGlyphOffset>& offsets,
                          const std::vector<TClusterText>& texts)
{
    if (texts.empty())
        return DrawGlyphs(dc, x, y, glyphs, advances, offsets);
    // Both ends are limited to the vector's size because offsets may be shorter than glyphs;
    // DrawGlyphs takes a missing offset as zero.
    const auto part = [](const auto& v, size_t from, size_t to) {
        return std::decay_t<decltype(v)>(v.begin() + std::ptrdiff_t(std::min(from, v.size())),
                                         v.begin() + std::ptrdiff_t(std::min(to, v.size())));
    };
    // x is captured by reference, so each stretch starts where the one before it ended.
    const auto draw = [&](size_t from, size_t to) {
        if (from < to)
            x = DrawGlyphs(dc, x, y, part(glyphs, from, to), part(advances, from, to), part(offsets, from, to));
    };
    size_t done = 0;
    for (const TClusterText& text : texts) {
        // A span that overlaps one already drawn or runs past the glyphs is passed over. Its
        // glyphs are not lost: done stays put, and the next plain stretch or the last one draws
        // them without a text.
        if (text.FirstGlyph < done || text.FirstGlyph + text.Glyphs > glyphs.size())
            continue;
        draw(done, text.FirstGlyph);
        dc.BeginActualText(text.Text);
        draw(text.FirstGlyph, text.FirstGlyph + text.Glyphs);
        dc.EndActualText();
        done = text.FirstGlyph + text.Glyphs;
    }
    draw(done, glyphs.size());
    return x;
}

// Counts from the end in UTF-16 units; a text of nothing but white space gives its full length.
int32_t TrailingWhiteSpace(const QString& s)
{
    int32_t n = 0;
    while (n < s.size() && IsTrailingWhiteSpace(s[s.size() - 1 - n].unicode()))
        ++n;
    return n;
}

}  // namespace

TFMUsp10a::TFMUsp10a() = default;
TFMUsp10a::~TFMUsp10a() = default;

// The flag falls together with DS, so the next SetSchrift takes the font state afresh.
void TFMUsp10a::FreeAll()
{
    TFMUsp10::FreeAll();
    DS.reset();
    FHasFontState = false;
}

void TFMUsp10a::Recycle()
{
    TFMUsp10::Recycle();
    FEMSquare = -1;
}

bool TFMUsp10a::HasFontStateOf(const TSchrift& format) const
{
    return FHasFontState && SameShapingFormat(FFontsFormat, format);
}

const TFontFace& TFMUsp10a::DeviceFace() const
{
    return TAppContext::Current().Global<TFontStore>().Face(FDeviceFont);
}

// Runs of one format share its font state: each run has a machine, and a
// machine taken again for its format keeps what it has (without the store,
// every machine takes it afresh).
void TFMUsp10a::SetSchrift(TSchrift& schr, bool absRTL, int32_t aFlags, bool doFreeAll)
{
    const bool keepFonts = HasFontStateOf(schr) && ShapedWords().Usable();
    // Moved out beforehand because FreeAll resets DS. The other font values are plain members that
    // FreeAll here leaves alone, so only DS and the flag have to be put back.
    std::shared_ptr<const TDesignSchrift> kept = keepFonts ? std::move(DS) : nullptr;
    TFMUsp10::SetSchrift(schr, absRTL, aFlags, doFreeAll);  // may free all, the design font with it
    if (keepFonts) {
        DS = std::move(kept);
        FHasFontState = true;
    } else {
        TakeFontState(schr);
    }
    FEMSquare = -1;
    FSuperPos = SuperPercent;
    FSubPos = SubPercent;
    ScriptControl = {};
    // An odd bidi level means right-to-left, so either the caller or the format's own style can
    // make the paragraph run that way.
    FBaseLevel = absRTL || schr.GetFontStyle(TSchrift::fsRTL) == 1 ? 1 : 0;
    if (doFreeAll) {
        // The base class is named on purpose: the override would also drop DS and FHasFontState,
        // which were set just above.
        TFMUsp10::FreeAll();  // the analysis and the script cache, not the design metrics
        Analyse(Str);
    }
}

void TFMUsp10a::TakeFontState(const TSchrift& schr)
{
    FFontsFormat = ShapingFormatOf(schr);
    const TFormatFonts& formatFonts = ShapedWords().FontsOf(TAppContext::Current().Global<TFontStore>(), FFontsFormat);
    DS = formatFonts.DS;
    FDeviceFont = formatFonts.DeviceFont;
    FAscent = formatFonts.Ascent;
    FDescent = formatFonts.Descent;
    FExternalleading = formatFonts.ExternalLeading;
    FInternalleading = formatFonts.InternalLeading;
    // Kept beside the tag so that a descendant can tell whether the tag still fits the format's
    // language.
    FFontsLang = FFontsFormat.Lang;
    FFontsLangSysTag = formatFonts.LangSysTag;
    FHasFontState = true;
}

// An unset width and a width of zero both mean no letter spacing; the unset marker must not reach
// the conversion as if it were a number.
int32_t TFMUsp10a::LetterWidthLu() const
{
    const int32_t wide = CurrentFormat().Wide;
    return IsSet(wide) && wide != 0 ? DeciPtToLu(wide) : 0;
}

void TFMUsp10a::Place(int32_t i)
{
    const size_t k = size_t(i);
    const std::vector<int32_t>& fine = W->ShapedAdvance[k];
    std::vector<int32_t>& advance = W->Advance[k];
    advance.resize(fine.size());
    std::transform(fine.begin(), fine.end(), advance.begin(), FineToLu);
    W->GOffset[k].clear();
    for (const TGlyphOffset& offset : W->ShapedOffset[k])
        W->GOffset[k].push_back({FineToLu(offset.du), FineToLu(offset.dv)});
    // Taken from the fine advances, so A and C are rounded only once.
    const TItemAbc abcFine = ItemAbc(ShapingFont(), W->Glyphs[k], fine);
    int64_t total = 0;
    for (const int32_t a : advance)
        total += a;
    TItemAbc& abc = W->ItemABC[k];
    abc.A = FineToLu(abcFine.A);
    abc.C = FineToLu(abcFine.C);
    // B is the remainder, which makes A + B + C equal the sum of the rounded advances. With
    // advances adding up to 100, A = 3 and C = 2, B becomes 95; rounding B by itself could leave
    // the item's width a unit away from where its glyphs end.
    abc.B = int32_t(total - abc.A - abc.C);
}

// A font with OpenType kerning gets no pairs from the design font, and without a design font there
// is nothing to take them from.
void TFMUsp10a::ApplyKerning(int32_t i)
{
    if (DS && !DS->HasOTKern())
        ApplyKerningPairs(i);
}

void TFMUsp10a::ApplyKerningPairs(int32_t i)
{
    if (!DS)
        return;
    const size_t k = size_t(i);
    const QString& text = W->Strs[k].S();
    for (int32_t c = 0; c + 1 < text.size(); ++c) {
        int32_t a = DS->GetKernAmount(text[c].unicode(), text[c + 1].unicode());
        if (a == 0)
            continue;
        a = FineToLu(a);
        // The amount goes to the glyph that the pair's first character maps to, and to the item's
        // width with it. For -40, an advance of 300 becomes 260 and a B of 95 becomes 55. The item
        // must have glyphs, which PlaceWord checks before calling.
        W->Advance[k][W->LogClust[k][size_t(c)]] += a;
        W->ItemABC[k].B = std::max(0, W->ItemABC[k].B + a);
    }
}

void TFMUsp10a::Measure(const TOpenTypeString& s)
{
    Analyse(s);
    // FPlaced speaks for this machine and W->Placed for the shared analysis, so a machine that
    // takes an analysis already placed skips PlaceWord.
    if (FPlaced)
        return;
    if (!W->Placed)
        PlaceWord();
    FPlaced = true;
}

// The placement belongs to the shared analysis: every machine of its key
// places alike, so the first one to measure places for all.
void TFMUsp10a::PlaceWord()
{
    const size_t n = size_t(nItems);
    W->Advance.assign(n, {});
    W->GOffset.assign(n, {});
    W->ItemABC.assign(n, {});
    const int32_t w = LetterWidthLu();
    for (int32_t i = 0; i < nItems; ++i) {
        const size_t k = size_t(i);
        // An item without glyphs keeps empty advances and a zero ABC, so it adds nothing to any
        // width.
        if (W->cGlyphs[k] == 0)
            continue;
        Place(i);
        ApplyKerning(i);
        // Each glyph gets the spacing, the last one included: three glyphs with w = 20 make the
        // item 60 wider. A negative w can narrow B only down to zero.
        if (w != 0) {
            for (int32_t& a : W->Advance[k])
                a += w;
            W->ItemABC[k].B = std::max(0, W->ItemABC[k].B + w * W->cGlyphs[k]);
        }
    }
    W->Placed = true;
}

// Without justification the placed advances stand as they are: nothing of
// the machine's own is made for them.
void TFMUsp10a::JustifyItems(const TOpenTypeString& s)
{
    // Comes before the flag is looked at, because it makes W the analysis of s.
    Measure(s);
    if (FJustified)
        return;
    AdvanceJustify.clear();
    FJustifiedOwn = SpaceJust != 0 || SpaceArabJust != 0 || SpaceChars != 0;
    if (FJustifiedOwn) {
        AdvanceJustify.assign(size_t(nItems), {});
        for (int32_t i = 0; i < nItems; ++i)
            JustifyItem(i);
    }
    FJustified = true;
}

// Reads what JustifyItems left, so that must have run for the current text.
const std::vector<int32_t>& TFMUsp10a::JustAdvance(int32_t i) const
{
    return FJustifiedOwn ? AdvanceJustify[size_t(i)] : W->Advance[size_t(i)];
}

// The first change copies the widths of all items, not just this one, because from then on the
// whole array stands in for the shared one. W itself stays unjustified for other machines that use
// it.
TItemAbc& TFMUsp10a::OwnAbc(int32_t i)
{
    if (!FAbcOwned) {
        FOwnAbc = W->ItemABC;
        FAbcOwned = true;
    }
    return FOwnAbc[size_t(i)];
}

void TFMUsp10a::JustifyItem(int32_t i)
{
    const size_t k = size_t(i);
    std::vector<int32_t>& justified = AdvanceJustify[k];
    justified = W->Advance[k];
    if (SpaceJust == 0 && SpaceArabJust == 0 && SpaceChars == 0)
        return;
    // Without letter spacing, classes that are no justify points are cleared before the counts
    // below are taken. VisAttrs() is asked anew for each glyph because SetVisAttr may switch it to
    // the machine's own copy.
    if (SpaceChars == 0)
        for (int32_t j = 0; j < W->cGlyphs[k]; ++j)
            if (!IsJustifyPoint(ClassOf(VisAttrs()[k][size_t(j)])))
                SetVisAttr(i, j, uint16_t(VisAttrs()[k][size_t(j)] & ~VisAttr::JustifyMask));
    const int32_t nJust = GetnJustI(i), nArab = GetnArabJustI(i), nChar = GetnCharI(i);
    // The amount the whole item grows by. With 2 blanks at 30, 5 letters at 10 and no kashida it
    // is 60 + 40 = 100 fine units; five letters have only four gaps.
    const int32_t f = FineToLu(RoundToInt(nJust * SpaceJust + nArab * SpaceArabJust + (nChar - 1) * SpaceChars));
    // Amounts by glyph in logical order, so that rounding runs the way the
    // text is read.
    const bool reversed = IsRTL() && f > 0 && SpaceArabJust <= 0 && W->Items[k].a.fRTL;
    std::vector<uint16_t> attrs = VisAttrs()[k];
    if (reversed)
        std::reverse(attrs.begin(), attrs.end());
    const auto kashidaPoints = std::count_if(attrs.begin(), attrs.end(),
                                             [](uint16_t v) { return IsKashidaPoint(ClassOf(v)); });
    const auto lastLetter = std::find_if(attrs.rbegin(), attrs.rend(), [](uint16_t v) { return ClassOf(v) == 2; });
    // Turns the reverse iterator into a forward index: for an entry at index 4 the distance to
    // rend is 5, less one is 4. Without a letter the result is attrs.size(), which no j reaches.
    const size_t lastLetterIndex = lastLetter == attrs.rend() ? attrs.size() : size_t(attrs.rend() - lastLetter) - 1;
    std::vector<double> fine(attrs.size(), 0);
    // The last letter gets no spacing, in line with the nChar - 1 of the total. The division
    // cannot be by zero, since its branch is reached only for a glyph that kashidaPoints has
    // counted.
    for (size_t j = 0; j < attrs.size(); ++j) {
        const uint8_t c = ClassOf(attrs[j]);
        if (IsBlankJustify(c))
            fine[j] = SpaceJust;
        else if (IsKashidaPoint(c))
            fine[j] = SpaceArabJust / double(kashidaPoints);
        else if (c == 2 && j != lastLetterIndex)
            fine[j] = SpaceChars;
    }
    std::vector<int32_t> extra = SpreadAmounts(fine, f);
    // The amounts go back to visual order, in which the advances are kept.
    if (reversed)
        std::reverse(extra.begin(), extra.end());
    for (size_t j = 0; j < justified.size(); ++j)
        justified[j] += extra[j];
    OwnAbc(i).B = std::max(0, Abcs()[k].B + f);
}

// flg 0 measures the whole text, 2 only its trailing white space, and other values the text
// without it. For "ab" and two blanks, 2 measures Copy(3, 2) and 1 measures Copy(1, 2). After
// measuring a part the machine holds the analysis of that part, so a caller that goes on with s
// must call JustifyItems(s) again.
int32_t TFMUsp10a::TextBreite(const TOpenTypeString& s, int32_t flg)
{
    const int32_t trailing = flg == 0 ? 0 : TrailingWhiteSpace(s.S());
    // The whole text is measured as it stands, without a copy.
    if (trailing == 0 && flg != 2)
        JustifyItems(s);
    else
        JustifyItems(flg == 2 ? s.Copy(s.Len() - trailing + 1, trailing) : s.Copy(1, s.Len() - trailing));
    // Summed in 64 bits and clamped at the end, so a very long text gives the largest int32_t
    // instead of wrapping round.
    int64_t width = 0;
    for (const TItemAbc& abc : Abcs())
        width += LuToFine(abc.A + abc.B + abc.C);
    return int32_t(std::clamp<int64_t>(width, INT32_MIN, INT32_MAX));
}

// The leftmost item's widths, or null when there is no item. The pointer leads into the machine's
// or the shared array, so it is to be read before another text is measured.
const TItemAbc* TFMUsp10a::FirstVisualAbc(const TOpenTypeString& s)
{
    if (s.Len() == 0)
        return nullptr;
    Measure(s);
    return nItems > 0 ? &Abcs()[size_t(W->VisualToLogical[0])] : nullptr;
}

// In a right-to-left text A and C change places, here and in ABCC alike; an empty text gives 0.
int32_t TFMUsp10a::ABCA(const TOpenTypeString& s)
{
    const TItemAbc* abc = FirstVisualAbc(s);
    return abc ? LuToFine(IsRTL() ? abc->C : abc->A) : 0;
}

int32_t TFMUsp10a::ABCC(const TOpenTypeString& s)
{
    const TItemAbc* abc = FirstVisualAbc(s);
    return abc ? LuToFine(IsRTL() ? abc->A : abc->C) : 0;
}

// Asks the device font directly, without shaping, so the analysis of the current text stays as it
// is.
void TFMUsp10a::GetABC(char32_t w, TLongABC& abc)
{
    const TFontFace& face = DeviceFace();
    abc = {};
    if (!face.HasGlyph(w))  // the font has no such character: no width
        return;
    const TAbcWidths lu = TFontScale(face.Metrics(), FDeviceFont.Height).Scale(face.CharAbc(w));
    abc = {LuToFine(lu.A), LuToFine(lu.B), LuToFine(lu.C)};
}

int32_t TFMUsp10a::GetCharacterWidth(char32_t w)
{
    TLongABC abc;
    GetABC(w, abc);
    return abc.abcA + abc.abcB + abc.abcC;
}

// The width of the em dash, or of character 128 when that gives nothing. It is kept until the
// format is set again or the machine recycled; a result of zero or less is not kept and is
// measured again at the next call.
int32_t TFMUsp10a::EMWidth()
{
    if (FEMSquare > 0)
        return FEMSquare;
    FEMSquare = GetCharacterWidth(0x2014);
    if (FEMSquare <= 0)
        FEMSquare = GetCharacterWidth(128);
    return FEMSquare;
}

void TFMUsp10a::GetBlackBox(const TOpenTypeString& s, int32_t& y, int32_t& descent)
{
    y = descent = 0;
    if (s.S().trimmed().isEmpty())
        return;
    Measure(s);
    const TShapeFont& font = ShapingFont();
    int32_t top = 0;
    for (int32_t i = 0; i < nItems; ++i)
        for (const uint32_t glyph : W->Glyphs[size_t(i)]) {
            const TShapeFont::TExtents e = GlyphExtentsWithStandIns(font, glyph);
            // Turns the extents so that y grows downwards from the baseline. A bearing of 700 with
            // a height of -900 gives t = -700 and b = 200, hence a descent of 200 and a y of 900.
            // Both limits start at 0, so the box always reaches the baseline.
            const int32_t t = -e.YBearing;
            const int32_t b = t - e.Height;
            descent = std::max(descent, b);
            top = std::min(top, t);
        }
    y = descent - top;
}

void TFMUsp10a::Print(TDeviceContext& dc, QPoint pt, int32_t* yOben, const TOpenTypeString& s)
{
    if (s.Len() == 0)
        return;
    JustifyItems(s);
    int32_t x = pt.x(), y = pt.y();
    if (IsRTL())
        x += LetterWidthLu();
    // The device's font and alignment are remembered here and put back at the end, so the caller's
    // settings survive.
    const TFontKey previousFont = dc.SelectFont(FDeviceFont);
    const uint32_t previousAlign = dc.SetTextAlign(TDeviceContext::AlignLeft | TDeviceContext::AlignBaseline);
    // An unset size counts as 0 and shifts nothing, and the sign is dropped. A size of 120 moves
    // superscript by 36 and subscript by 19, as the division is in whole numbers.
    const int32_t size = IsSet(CurrentFormat().Size) ? std::abs(CurrentFormat().Size) : 0;
    if (IsSuperscript(CurrentFormat()))
        y -= DeciPtToLu(size * SuperPercent / 100);
    else if (IsSubscript(CurrentFormat()))
        y += DeciPtToLu(size * SubPercent / 100);
    // Items are drawn from left to right, each starting at the x the one before returned.
    for (int32_t v = 0; v < nItems; ++v) {
        const int32_t r = W->VisualToLogical[size_t(v)];
        if (W->cGlyphs[size_t(r)] == 0)
            continue;
        if (SpaceArabJust > 0)
            x = PrintKashida(dc, x, y, r);
        else
            x = DrawGlyphsTelling(dc, x, y, W->Glyphs[size_t(r)], JustAdvance(r), W->GOffset[size_t(r)],
                                  ClusterTextsToTell(dc, r));
    }
    dc.SetTextAlign(previousAlign);
    dc.MoveTo(x, y);
    dc.SelectFont(previousFont);
}

int32_t TFMUsp10a::PrintKashida(TDeviceContext& dc, int32_t x, int32_t y, int32_t r)
{
    const int32_t kw = GetMinKashidaWidth();
    const std::vector<uint32_t>& glyphs = W->Glyphs[size_t(r)];
    const std::vector<int32_t>& advance = W->Advance[size_t(r)];
    const std::vector<int32_t>& justified = JustAdvance(r);
    const std::vector<TGlyphOffset>& offsets = W->GOffset[size_t(r)];
    const std::vector<uint16_t>& attrs = VisAttrs()[size_t(r)];
    std::vector<uint32_t> outGlyphs;
    std::vector<int32_t> outAdvances;
    std::vector<TGlyphOffset> outOffsets;
    std::vector<size_t> outIndex(glyphs.size());  // of each glyph, past the kashidas before it
    for (size_t j = 0; j < glyphs.size(); ++j) {
        const int32_t f = justified[j] - advance[j];
        const bool afterBlank = j > 0 && IsBlankJustify(ClassOf(attrs[j - 1]));
        // Kashidas fill the gap only when at least one of full width fits and the glyph does not
        // follow a blank; otherwise the glyph simply takes its justified advance. The test of kw
        // also guards the divisions below.
        if (kw > 0 && f >= kw && !afterBlank) {
            // Uses one kashida more than fits and lets them overlap. For kw = 10 and f = 25, g is
            // 3, l is 10 - 5 / 3 = 9 and e is 27 - 25 = 2, so the advances are 9, 7 and 9, which
            // make 25 again. Since f >= kw, g is at least 2 and the one at g - 2 that takes up e
            // exists.
            const int32_t g = f / kw + 1;
            const int32_t l = kw - (g * kw - f) / g;
            const int32_t e = g * l - f;
            // Glyphs without an advance of their own are passed over, up to the last glyph, so
            // that the kashidas take the height of the glyph that carries them.
            size_t carrier = j;
            while (carrier + 1 < glyphs.size() && advance[carrier] <= 0)
                ++carrier;
            const int32_t dv = offsets[carrier].dv;
            for (int32_t n = 0; n < g; ++n) {
                outGlyphs.push_back(GetKashidaGlyph());
                outAdvances.push_back(n == g - 2 ? l - e : l);
                outOffsets.push_back({0, dv});
            }
            outIndex[j] = outGlyphs.size();
            outGlyphs.push_back(glyphs[j]);
            outAdvances.push_back(advance[j]);
        } else {
            outIndex[j] = outGlyphs.size();
            outGlyphs.push_back(glyphs[j]);
            outAdvances.push_back(justified[j]);
        }
        outOffsets.push_back(offsets[j]);
    }
    std::vector<TClusterText> texts = ClusterTextsToTell(dc, r);
    // Moves each span to the lengthened glyph list. If three kashidas precede a cluster of two
    // glyphs, these stand at 3 and 4, giving FirstGlyph 3 and Glyphs 4 + 1 - 3 = 2. Kashidas
    // before the cluster stay outside its span, those within it are included. Glyphs must be
    // worked out first, as it still needs the old FirstGlyph.
    for (TClusterText& text : texts) {
        const size_t first = outIndex[text.FirstGlyph];
        text.Glyphs = outIndex[text.FirstGlyph + text.Glyphs - 1] + 1 - first;
        text.FirstGlyph = first;
    }
    return DrawGlyphsTelling(dc, x, y, outGlyphs, outAdvances, outOffsets, texts);
}

std::vector<TClusterText> TFMUsp10a::ClusterTextsToTell(const TDeviceContext& dc, int32_t r) const
{
    // The clusters are searched only for a device that keeps the text; an empty list makes
    // DrawGlyphsTelling draw everything plainly.
    if (!dc.KeepsActualText())
        return {};
    const size_t k = size_t(r);
    return ClustersNeedingText(W->Strs[k].S(), W->LogClust[k], W->Glyphs[k], W->Items[k].a.fRTL, DeviceFace(),
                               TAppContext::Current().Global<TFontStore>());
}

int32_t TFMUsp10a::CaretX(int32_t r, int32_t k, bool trailing) const
{
    // The result counts from the item's left edge, so GetCaretPoss adds the item's place in the
    // line.
    return ::CaretX(W->Strs[size_t(r)].S(), k, trailing, W->Items[size_t(r)].a.fRTL, W->LogClust[size_t(r)],
                    JustAdvance(r));
}

void TFMUsp10a::GetCaretPoss(TDeviceContext& dc, TCaretZeile& cz, int32_t xinc, const TOpenTypeString& s,
                             bool withFirst)
{
    JustifyItems(s);
    const int32_t n = cz.N;
    const size_t needed = size_t(n + s.Len() + 1);
    // The array only grows, so entries of the line before and after this text are kept. The size
    // covers the characters up to n + s.Len(); the entry behind them is filled below only if the
    // array already reaches it.
    if (cz.Pos.size() < needed)
        cz.Pos.resize(needed);
    // The edge where reading starts: xinc itself, or the right end of the text in a right-to-left
    // line.
    const int32_t a = xinc + (cz.RTL ? FineToLu(TextBreite(s, 0)) : 0);
    JustifyItems(s);
    if (withFirst)
        cz.Pos[size_t(n + 1)].FX2 = a;
    if (int32_t(cz.Pos.size()) > n + 2)
        cz.Pos[size_t(n + 2)].FX1 = a;
    // Collected in visual order but stored by logical number. If item 1, 30 wide, stands left of
    // item 0, prefix[1] is 0 and prefix[0] is 30.
    std::vector<int32_t> prefix(size_t(nItems), 0);
    int32_t run = 0;
    for (int32_t v = 0; v < nItems; ++v) {
        const int32_t r = W->VisualToLogical[size_t(v)];
        const TItemAbc& abc = Abcs()[size_t(r)];
        prefix[size_t(r)] = run;
        run += abc.A + abc.B + abc.C;
    }
    // Counts characters through all items in logical order, so entry n + c belongs to character c
    // of s, counted from 1.
    int32_t c = 0;
    for (int32_t r = 0; r < nItems; ++r) {
        const QString& text = W->Strs[size_t(r)].S();
        for (int32_t k = 0; k < text.size(); ++k) {
            ++c;
            TCaretPos& entry = cz.Pos[size_t(n + c)];
            // The second half of a surrogate pair gets no width: both its edges lie on the
            // trailing edge of the first half, so no caret falls inside the character.
            if (k > 0 && text[k - 1].isHighSurrogate()) {
                entry.FX1 = entry.FX2 = cz.Pos[size_t(n + c - 1)].FX2;
            } else {
                entry.FX1 = CaretX(r, k, false) + xinc + prefix[size_t(r)];
                entry.FX2 = CaretX(r, k, true) + xinc + prefix[size_t(r)];
            }
            if (W->Items[size_t(r)].a.fRTL)
                entry.Flg = 1;
        }
    }
    const size_t after = size_t(n + s.Len() + 1);
    if (after < cz.Pos.size()) {
        // A right-to-left text ends at its left edge, which is xinc.
        if (IsRTL()) {
            cz.Pos[after].FX2 = xinc;
        } else {
            const int32_t width = TextBreite(s, 0);
            JustifyItems(s);
            const int32_t last = nItems - 1;
            const int32_t nJust = last >= 0 ? GetnJustI(last) : 0, nChar = last >= 0 ? GetnCharI(last) : 0;
            // The end lies before the space that justification gave the last logical item. With a
            // width of 1000, one blank at 100 and no letter spacing, 900 fine units are converted.
            cz.Pos[after].FX2 = FineToLu(width - RoundToInt(nJust * SpaceJust) - RoundToInt((nChar - 1) * SpaceChars))
                              + xinc;
        }
    }
}

#include "platform/shaping/FallbackShaping.h"

#include "platform/TAppContext.h"
#include "platform/fonts/FallbackGlyph.h"
#include "platform/fonts/TFontStore.h"
#include "platform/shaping/TShapeFaces.h"

#include <algorithm>
#include <set>
#include <string>
#include <unicode/uchar.h>

namespace {

struct TFallbackStretch {
    int32_t From = 0, To = 0;  // code units, To excluded
};

char32_t FallbackCodePointAt(QStringView text, int32_t k)
{
    const QChar c = text[k];
    if (c.isHighSurrogate() && k + 1 < text.size() && text[k + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[k + 1]);
    return c.unicode();
}

bool FallbackOnlySpaces(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

// Code-unit stretches made of clusters that hold a glyph 0, in text order.
// Stretches with only spaces between them are one, so that a line of
// another script is shaped whole, its spaces in its own face.
std::vector<TFallbackStretch> FallbackMissingStretches(const TShapedItem& shaped, QStringView text)
{
    const int32_t length = int32_t(text.size());
    std::set<uint32_t> starts(shaped.Clusters.begin(), shaped.Clusters.end());
    std::set<uint32_t> missing;
    for (size_t g = 0; g < shaped.Glyphs.size(); ++g)
        if (shaped.Glyphs[g] == 0)
            missing.insert(shaped.Clusters[g]);
    std::vector<TFallbackStretch> stretches;
    for (const uint32_t start : missing) {
        const auto next = starts.upper_bound(start);
        const int32_t end = next == starts.end() ? length : int32_t(*next);
        if (!stretches.empty() &&
            FallbackOnlySpaces(text.mid(stretches.back().To, int32_t(start) - stretches.back().To)))
            stretches.back().To = end;
        else
            stretches.push_back({int32_t(start), end});
    }
    return stretches;
}

// The stretch's glyphs replaced by those shaped by the stand-in; in visual
// order they lie side by side whatever the direction.
void FallbackSplice(TShapedItem& shaped, const TFallbackStretch& stretch, const TShapedItem& standIn, uint8_t slot)
{
    size_t first = shaped.Glyphs.size(), last = 0;
    for (size_t g = 0; g < shaped.Glyphs.size(); ++g)
        if (int32_t(shaped.Clusters[g]) >= stretch.From && int32_t(shaped.Clusters[g]) < stretch.To) {
            first = std::min(first, g);
            last = g;
        }
    if (first > last)
        return;
    const auto at = [first](auto& v) { return v.begin() + std::ptrdiff_t(first); };
    const auto end = [last](auto& v) { return v.begin() + std::ptrdiff_t(last + 1); };
    std::vector<uint32_t> glyphs, clusters;
    for (size_t g = 0; g < standIn.Glyphs.size(); ++g) {
        glyphs.push_back(standIn.Glyphs[g] == 0 ? 0 : FallbackGlyph::Make(slot, standIn.Glyphs[g]));
        clusters.push_back(standIn.Clusters[g] + uint32_t(stretch.From));
    }
    shaped.Glyphs.erase(at(shaped.Glyphs), end(shaped.Glyphs));
    shaped.Glyphs.insert(at(shaped.Glyphs), glyphs.begin(), glyphs.end());
    shaped.Clusters.erase(at(shaped.Clusters), end(shaped.Clusters));
    shaped.Clusters.insert(at(shaped.Clusters), clusters.begin(), clusters.end());
    shaped.Advance.erase(at(shaped.Advance), end(shaped.Advance));
    shaped.Advance.insert(at(shaped.Advance), standIn.Advance.begin(), standIn.Advance.end());
    shaped.GOffset.erase(at(shaped.GOffset), end(shaped.GOffset));
    shaped.GOffset.insert(at(shaped.GOffset), standIn.GOffset.begin(), standIn.GOffset.end());
    shaped.VisAttr.erase(at(shaped.VisAttr), end(shaped.VisAttr));
    shaped.VisAttr.insert(at(shaped.VisAttr), standIn.VisAttr.begin(), standIn.VisAttr.end());
}

// Letters that take another form beside their neighbours: a word holding
// one must be shaped whole in one face.
bool FallbackJoins(char32_t c)
{
    switch (u_getIntPropertyValue(UChar32(c), UCHAR_JOINING_TYPE)) {
    case U_JT_DUAL_JOINING:
    case U_JT_RIGHT_JOINING:
    case U_JT_LEFT_JOINING:
    case U_JT_JOIN_CAUSING:
        return true;
    default:
        return false;
    }
}

std::u32string FallbackCodePoints(QStringView text, const TFallbackStretch& stretch)
{
    std::u32string chars;
    for (int32_t k = stretch.From; k < stretch.To; ++k) {
        chars += FallbackCodePointAt(text, k);
        if (chars.back() > 0xFFFF)
            ++k;
    }
    return chars;
}

// A stretch with a joining letter grows to the words it touches (ends
// kept on cluster starts), and stretches that then meet or have only
// spaces between them become one.
std::vector<TFallbackStretch> FallbackWholeWords(std::vector<TFallbackStretch> stretches, const TShapedItem& shaped,
                                                 QStringView text)
{
    const int32_t length = int32_t(text.size());
    const std::set<uint32_t> starts(shaped.Clusters.begin(), shaped.Clusters.end());
    for (TFallbackStretch& stretch : stretches) {
        const std::u32string chars = FallbackCodePoints(text, stretch);
        if (std::none_of(chars.begin(), chars.end(), FallbackJoins))
            continue;
        while (stretch.From > 0 && !text[stretch.From - 1].isSpace())
            --stretch.From;
        while (stretch.To < length && !text[stretch.To].isSpace())
            ++stretch.To;
        if (auto at = starts.upper_bound(uint32_t(stretch.From)); at != starts.begin())
            stretch.From = int32_t(*std::prev(at));
        const auto end = starts.lower_bound(uint32_t(stretch.To));
        stretch.To = end == starts.end() ? length : int32_t(*end);
    }
    std::vector<TFallbackStretch> joined;
    for (const TFallbackStretch& stretch : stretches) {
        if (!joined.empty() && stretch.From <= joined.back().To) {
            joined.back().To = std::max(joined.back().To, stretch.To);
            continue;
        }
        if (!joined.empty() && FallbackOnlySpaces(text.mid(joined.back().To, stretch.From - joined.back().To))) {
            joined.back().To = stretch.To;
            continue;
        }
        joined.push_back(stretch);
    }
    return joined;
}

// The stand-in for the stretch's first character that has one: a stretch
// may start with a mark or a joiner.
uint8_t FallbackStandInOfFirst(QStringView text, const TFallbackStretch& stretch, TFontStore& fonts, const TFontKey& key)
{
    for (int32_t k = stretch.From; k < stretch.To; ++k) {
        const char32_t c = FallbackCodePointAt(text, k);
        if (const uint8_t slot = fonts.FallbackSlot(key, c))
            return slot;
        if (c > 0xFFFF)
            ++k;
    }
    return 0;
}

// One face that has every character of the stretch, so that shaping sees
// its words whole with their marks; without one, the face of its first
// character.
uint8_t FallbackStandInOf(QStringView text, const TFallbackStretch& stretch, TFontStore& fonts, const TFontKey& key)
{
    if (const uint8_t slot = fonts.FallbackSlotCovering(key, FallbackCodePoints(text, stretch)))
        return slot;
    return FallbackStandInOfFirst(text, stretch, fonts, key);
}

}  // namespace

TShapeFont::TExtents GlyphExtentsWithStandIns(const TShapeFont& font, uint32_t glyph)
{
    const uint8_t slot = FallbackGlyph::SlotOf(glyph);
    if (slot == 0)
        return font.GlyphExtents(glyph);
    const TResolvedFont& file = TAppContext::Current().Global<TFontStore>().FallbackFont(slot);
    const TShapeFace& face = TAppContext::Current().Global<TShapeFaces>().Face(file.File, file.FaceIndex);
    const TShapeFont standIn(face, font.EmFine());
    return standIn.GlyphExtents(FallbackGlyph::IndexOf(glyph));
}

bool HasMissingGlyph(const TShapedItem& shaped)
{
    return std::find(shaped.Glyphs.begin(), shaped.Glyphs.end(), 0u) != shaped.Glyphs.end();
}

void ShapeMissingFromFallbacks(TShapedItem& shaped, const TShapeFont& font, QStringView text, bool rtl,
                               TFontStore& fonts, const TFontKey& key, const TItemShaper& shape)
{
    const int32_t length = int32_t(text.size());
    bool changed = false;
    for (const TFallbackStretch& stretch : FallbackWholeWords(FallbackMissingStretches(shaped, text), shaped, text)) {
        const uint8_t slot = FallbackStandInOf(text, stretch, fonts, key);
        if (slot == 0)
            continue;
        const TResolvedFont& file = fonts.FallbackFont(slot);
        const TShapeFace& face = TAppContext::Current().Global<TShapeFaces>().Face(file.File, file.FaceIndex);
        const TShapeFont standIn(face, font.EmFine());
        FallbackSplice(shaped, stretch, shape(standIn, text.mid(stretch.From, stretch.To - stretch.From)), slot);
        changed = true;
    }
    if (changed)
        shaped.LogClust = ClusterMap(shaped.Clusters, length, rtl);
}

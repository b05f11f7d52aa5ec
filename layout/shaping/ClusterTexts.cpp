#include "layout/shaping/ClusterTexts.h"

#include "platform/fonts/FallbackGlyph.h"
#include "platform/fonts/TFontFace.h"
#include "platform/fonts/TFontStore.h"

#include <QList>
#include <algorithm>
#include <map>

namespace {

struct TClusterRange {
    int32_t FirstChar = 0, LastChar = 0;  // code units, both included
    size_t FirstGlyph = 0, LastGlyph = 0;  // visual, both included
};

// Each cluster by the glyph logClust names for it, with its characters and
// glyphs: in a left-to-right item a cluster's glyphs run from its own to
// the next cluster's, in a right-to-left one from the one after the
// cluster to its left up to its own.
std::vector<TClusterRange> ClusterRanges(const std::vector<uint16_t>& logClust, size_t glyphCount, bool rtl)
{
    std::map<size_t, TClusterRange> byGlyph;
    for (size_t k = 0; k < logClust.size(); ++k) {
        const size_t g = logClust[k];
        if (g >= glyphCount)
            continue;
        auto [at, fresh] = byGlyph.try_emplace(g, TClusterRange{int32_t(k), int32_t(k), g, g});
        if (!fresh)
            at->second.LastChar = int32_t(k);
    }
    std::vector<TClusterRange> ranges;
    for (auto it = byGlyph.begin(); it != byGlyph.end(); ++it) {
        TClusterRange range = it->second;
        if (rtl) {
            range.FirstGlyph = it == byGlyph.begin() ? 0 : std::prev(it)->first + 1;
        } else {
            const auto next = std::next(it);
            range.LastGlyph = next == byGlyph.end() ? glyphCount - 1 : next->first - 1;
        }
        ranges.push_back(range);
    }
    return ranges;
}

uint32_t NominalGlyph(uint32_t glyph, char32_t c, const TFontFace& own, const TFontStore& fonts)
{
    const uint8_t slot = FallbackGlyph::SlotOf(glyph);
    return slot == 0 ? own.GlyphIndex(c) : fonts.FallbackFace(slot).GlyphIndex(c);
}

// Each glyph is the one its character maps to, in the characters' order.
bool ShowsCharactersOneByOne(const std::vector<char32_t>& chars, std::vector<uint32_t> glyphs, bool rtl,
                             const TFontFace& own, const TFontStore& fonts)
{
    if (chars.size() != glyphs.size())
        return false;
    if (rtl)
        std::reverse(glyphs.begin(), glyphs.end());
    for (size_t i = 0; i < chars.size(); ++i)
        if (glyphs[i] == 0 || FallbackGlyph::IndexOf(glyphs[i]) != NominalGlyph(glyphs[i], chars[i], own, fonts))
            return false;
    return true;
}

}  // namespace

std::vector<TClusterText> ClustersNeedingText(QStringView text, const std::vector<uint16_t>& logClust,
                                              const std::vector<uint32_t>& glyphs, bool rtl, const TFontFace& own,
                                              const TFontStore& fonts)
{
    std::vector<TClusterText> needing;
    if (glyphs.empty() || logClust.size() > size_t(text.size()))
        return needing;
    for (const TClusterRange& range : ClusterRanges(logClust, glyphs.size(), rtl)) {
        if (range.LastGlyph < range.FirstGlyph)
            continue;
        const QStringView chars = text.mid(range.FirstChar, range.LastChar - range.FirstChar + 1);
        const std::vector<uint32_t> clusterGlyphs(glyphs.begin() + std::ptrdiff_t(range.FirstGlyph),
                                                  glyphs.begin() + std::ptrdiff_t(range.LastGlyph + 1));
        const QList<uint> codePoints = chars.toUcs4();
        if (!ShowsCharactersOneByOne({codePoints.begin(), codePoints.end()}, clusterGlyphs, rtl, own, fonts))
            needing.push_back({range.FirstGlyph, clusterGlyphs.size(), chars.toString()});
    }
    std::sort(needing.begin(), needing.end(),
              [](const TClusterText& a, const TClusterText& b) { return a.FirstGlyph < b.FirstGlyph; });
    return needing;
}

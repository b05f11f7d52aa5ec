/*
 * Records which characters a glyph stands for when the character map cannot tell. Note goes
 * through a shaped item cluster by cluster, takes away the characters whose nominal glyph is
 * present, and passes the rest to Keep for one glyph of the cluster. TextOf later finds that text
 * by file, face index and glyph, so it does not need the face object.
 */
#include "platform/shaping/TGlyphTexts.h"

#include "platform/shaping/ShapeItem.h"
#include "platform/shaping/TShapeFace.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

constexpr size_t GlyphTextsMostPerFace = 65536;  // every glyph a face can have

char32_t GlyphTextCodePointAt(QStringView text, qsizetype k, qsizetype* length)
{
    const QChar c = text[k];
    if (c.isHighSurrogate() && k + 1 < text.size() && text[k + 1].isLowSurrogate()) {
        *length = 2;
        return QChar::surrogateToUcs4(c, text[k + 1]);
    }
    *length = 1;
    return c.unicode();
}

}  // namespace

void TGlyphTexts::Note(const TShapeFont& font, QStringView text, const TShapedItem& shaped)
{
    const size_t count = shaped.Glyphs.size();
    // Sorting by cluster brings right-to-left glyphs into text order too and makes a cluster's
    // glyphs neighbours, so the next different value marks where its characters end.
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return shaped.Clusters[a] < shaped.Clusters[b]; });
    std::vector<uint32_t> glyphs, shown;
    for (size_t first = 0; first < count;) {
        const uint32_t start = shaped.Clusters[order[first]];
        size_t last = first;
        glyphs.clear();
        for (; last < count && shaped.Clusters[order[last]] == start; ++last)
            if (shaped.Glyphs[order[last]] != 0)
                glyphs.push_back(shaped.Glyphs[order[last]]);
        const qsizetype end = last < count ? qsizetype(shaped.Clusters[order[last]]) : text.size();
        first = last;
        // The characters no glyph of the cluster shows by the character map.
        QString left;
        shown.clear();
        for (qsizetype k = qsizetype(start), length = 1; k < end && k < text.size(); k += length) {
            const char32_t c = GlyphTextCodePointAt(text, k, &length);
            const uint32_t nominal = font.NominalGlyph(c);
            if (nominal != 0 && std::find(glyphs.begin(), glyphs.end(), nominal) != glyphs.end())
                shown.push_back(nominal);
            else
                left += text.mid(k, length);
        }
        if (left.isEmpty())
            continue;
        // For f and i shaped to one ligature neither nominal glyph is present, so the ligature
        // gets both letters. Only the first such glyph takes the text, so it is not repeated for
        // the others.
        const auto unmapped = std::find_if(glyphs.begin(), glyphs.end(), [&](uint32_t glyph) {
            return std::find(shown.begin(), shown.end(), glyph) == shown.end();
        });
        if (unmapped != glyphs.end())
            Keep(font.Face(), *unmapped, left);
    }
}

void TGlyphTexts::Keep(const TShapeFace& face, uint32_t glyph, const QString& text)
{
    // The pointer stays good while other faces are added, as std::map does not move its entries.
    if (FLast.first != &face)
        FLast = {&face, &FFaces[{face.File(), face.FaceIndex()}]};
    // emplace leaves an existing entry alone, which keeps the first text met.
    if (FLast.second->size() < GlyphTextsMostPerFace)
        FLast.second->emplace(glyph, text);
}

QString TGlyphTexts::TextOf(const QString& file, int32_t faceIndex, uint32_t glyph) const
{
    const auto face = FFaces.find({file, faceIndex});
    if (face == FFaces.end())
        return {};
    const auto found = face->second.find(glyph);
    return found == face->second.end() ? QString() : found->second;
}

/*
 * Turns one script item into positioned glyphs with HarfBuzz and measures the result for layout.
 * ShapeItem fills a buffer, shapes it and copies the glyphs out in visual order. ClusterMap then
 * inverts the per-glyph cluster values into a per-character map, and the visual attributes are
 * derived from that map, so it has to be built first. ShapePlain fills the same arrays from the
 * character map alone. ItemAbc and CaretX work on bare arrays, so a caller can pass advances that
 * were changed after shaping.
 */
#include "platform/shaping/ShapeItem.h"

#include "platform/shaping/FallbackShaping.h"
#include "platform/shaping/JustificationClasses.h"
#include "platform/shaping/OpenTypeTag.h"
#include "platform/shaping/TGlyphTexts.h"
#include "platform/TAppContext.h"

#include <hb-ot.h>
#include <hb.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <memory>

namespace {

struct TBufferCloser {
    void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};

hb_script_t HbScriptOf(const TScriptAnalysis& analysis)
{
    if (analysis.ScriptTag == 0)
        return HB_SCRIPT_LATIN;
    return hb_ot_tag_to_script(OpenTypeTag::ToHb(analysis.ScriptTag));
}

// Ranges follow on from each other, so each starts where the one before ended: lengths 3 and 2 put
// their features on [0, 3) and [3, 5). A negative length counts as empty.
std::vector<hb_feature_t> HbFeatures(const std::vector<TFeatureRange>& ranges)
{
    std::vector<hb_feature_t> features;
    unsigned int start = 0;
    for (const TFeatureRange& range : ranges) {
        const unsigned int end = start + unsigned(std::max(0, range.Chars));
        if (end > start)
            for (const TFeatureRecord& record : range.Features)
                features.push_back({OpenTypeTag::ToHb(record.Tag), record.Parameter, start, end});
        start = end;
    }
    return features;
}

std::vector<uint16_t> VisualAttributes(const TShapeFont& font, QStringView text, const hb_glyph_info_t* info,
                                       const hb_glyph_position_t* pos, unsigned int count,
                                       const std::vector<uint16_t>& logClust, bool arabic)
{
    std::vector<uint16_t> attributes(count, 0);
    // Walks the characters in text order, so a cluster takes its justification class from its
    // first character; the later ones find ClusterStart set and are skipped.
    for (int32_t k = 0; k < int32_t(logClust.size()); ++k) {
        const uint16_t g = logClust[size_t(k)];
        if (g >= count || (attributes[g] & VisAttr::ClusterStart))
            continue;
        attributes[g] = VisAttr::ClusterStart | ClusterJustifyClass(text, k, arabic);
    }
    hb_face_t* face = font.Face().Face();
    for (unsigned int g = 0; g < count; ++g) {
        // A mark loses the justification class it may have got as the start of its cluster.
        if (hb_ot_layout_get_glyph_class(face, info[g].codepoint) == HB_OT_LAYOUT_GLYPH_CLASS_MARK)
            attributes[g] = uint16_t((attributes[g] & ~VisAttr::JustifyMask) | VisAttr::Diacritic);
        if (pos[g].x_advance == 0)
            attributes[g] |= VisAttr::ZeroWidth;
    }
    return attributes;
}

}  // namespace

// The cluster of a character is the one with the largest cluster value not
// after it.
std::vector<uint16_t> ClusterMap(const std::vector<uint32_t>& clusters, int32_t length, bool rtl)
{
    // Left to right, clusters 0, 0, 2 over three characters give the start glyphs 0, -1, 2 and the
    // map 0, 0, 2. Right to left, clusters 2, 0, 0 give 2, -1, 0 and the map 2, 2, 0. A character
    // without a glyph of its own thus inherits the cluster before it.
    const int32_t count = int32_t(clusters.size());
    std::vector<int32_t> startGlyph(size_t(length), -1);
    for (int32_t g = 0; g < count; ++g) {
        const uint32_t cluster = clusters[size_t(g)];
        if (cluster >= uint32_t(length))
            continue;
        int32_t& start = startGlyph[cluster];
        if (start < 0 || (rtl ? g > start : g < start))
            start = g;
    }
    std::vector<uint16_t> logClust(size_t(length), 0);
    // Characters ahead of the first cluster value get the glyph at the item's reading start.
    // Without glyphs a right-to-left item begins at -1 here, which the max below turns into 0.
    int32_t current = rtl ? count - 1 : 0;
    for (int32_t k = 0; k < length; ++k) {
        if (startGlyph[size_t(k)] >= 0)
            current = startGlyph[size_t(k)];
        logClust[size_t(k)] = uint16_t(std::max(0, current));
    }
    return logClust;
}

// Reads the tag from its low byte up and drops spaces and zeros: the bytes D, E, U, space give
// x-hbotDEU, and a tag of 0 leaves the bare x-hbot.
QByteArray HbLanguageOf(uint32_t langSysTag)
{
    QByteArray language("x-hbot");
    for (int i = 0; i < 4; ++i) {
        const char c = char((langSysTag >> (8 * i)) & 0xFF);
        if (c != ' ' && c != 0)
            language += c;
    }
    return language;
}

TShapedItem ShapeItem(const TShapeFont& font, QStringView text, const TScriptAnalysis& analysis,
                      uint32_t langSysTag, const std::vector<TFeatureRange>& ranges)
{
    TShapedItem shaped;
    const int32_t length = int32_t(text.size());
    if (length == 0)
        return shaped;
    std::unique_ptr<hb_buffer_t, TBufferCloser> buffer(hb_buffer_create());
    // Adding the text as UTF-16 from offset 0 makes the glyphs' cluster values code unit offsets
    // into text, which ClusterMap and TGlyphTexts::Note index by.
    hb_buffer_add_utf16(buffer.get(), reinterpret_cast<const uint16_t*>(text.utf16()), length, 0, length);
    hb_buffer_set_direction(buffer.get(), analysis.fRTL ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer.get(), HbScriptOf(analysis));
    const QByteArray language = HbLanguageOf(langSysTag);
    hb_buffer_set_language(buffer.get(), hb_language_from_string(language.constData(), -1));
    const std::vector<hb_feature_t> features = HbFeatures(ranges);
    hb_shape(font.Font(), buffer.get(), features.data(), unsigned(features.size()));

    unsigned int count = 0;
    // Both arrays belong to the buffer, so it has to stay alive and unchanged until
    // VisualAttributes has read them.
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer.get(), &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer.get(), nullptr);
    for (unsigned int g = 0; g < count; ++g) {
        shaped.Glyphs.push_back(info[g].codepoint);
        shaped.Clusters.push_back(info[g].cluster);
        shaped.Advance.push_back(pos[g].x_advance);
        shaped.GOffset.push_back({pos[g].x_offset, pos[g].y_offset});
    }
    shaped.LogClust = ClusterMap(shaped.Clusters, length, analysis.fRTL);
    shaped.VisAttr = VisualAttributes(font, text, info, pos, count, shaped.LogClust,
                                      analysis.Script == USCRIPT_ARABIC);
    // Shaping also works without an application context; the glyph texts are then not noted.
    if (TAppContext::Exists())
        TAppContext::Current().Global<TGlyphTexts>().Note(font, text, shaped);
    return shaped;
}

TShapedItem ShapePlain(const TShapeFont& font, QStringView text)
{
    TShapedItem shaped;
    for (qsizetype k = 0; k < text.size(); ++k) {
        const uint32_t glyph = font.NominalGlyph(text[k].unicode());
        shaped.Glyphs.push_back(glyph);
        shaped.Clusters.push_back(uint32_t(k));
        shaped.LogClust.push_back(uint16_t(k));
        shaped.VisAttr.push_back(VisAttr::ClusterStart | JustifyClass::Character);
        shaped.Advance.push_back(font.GlyphAdvance(glyph));
        shaped.GOffset.push_back({});
    }
    return shaped;
}

// Needs one advance per glyph. With advances 500 and 600, a first bearing of 50 and a last glyph
// with bearing 40 and width 500, A is 50, C is 600 - 540 = 60 and B is 1100 - 110 = 990. A or C is
// negative where ink reaches beyond the advances.
TItemAbc ItemAbc(const TShapeFont& font, const std::vector<uint32_t>& glyphs, const std::vector<int32_t>& advances)
{
    TItemAbc abc;
    if (glyphs.empty())
        return abc;
    int64_t total = 0;
    for (const int32_t advance : advances)
        total += advance;
    const TShapeFont::TExtents first = GlyphExtentsWithStandIns(font, glyphs.front());
    const TShapeFont::TExtents last = GlyphExtentsWithStandIns(font, glyphs.back());
    abc.A = first.XBearing;
    abc.C = advances.back() - (last.XBearing + last.Width);
    abc.B = int32_t(total - abc.A - abc.C);
    return abc;
}

int32_t CaretX(QStringView text, int32_t k, bool trailing, bool rtl, const std::vector<uint16_t>& logClust,
               const std::vector<int32_t>& advances)
{
    const int32_t length = int32_t(logClust.size());
    const int32_t glyphCount = int32_t(advances.size());
    if (k < 0 || k >= length || glyphCount == 0)
        return 0;
    const int32_t start = logClust[size_t(k)];
    // The cluster's glyphs run to the next cluster start beyond it.
    int32_t first = rtl ? 0 : start, last = rtl ? start : glyphCount - 1;
    // With the map 0, 0, 2 and three glyphs, character 0 gets glyphs 0 to 1 left to right. The
    // right-to-left map 2, 2, 0 gives it glyphs 1 to 2.
    for (const uint16_t g : logClust) {
        if (!rtl && g > start)
            last = std::min(last, int32_t(g) - 1);
        if (rtl && g < start)
            first = std::max(first, int32_t(g) + 1);
    }
    int64_t left = 0, width = 0;
    for (int32_t g = 0; g < glyphCount; ++g)
        (g < first ? left : width) += (g <= last ? advances[size_t(g)] : 0);
    // Code points of the cluster, and the one k belongs to.
    int32_t n = 0, m = -1;
    // A low surrogate does not raise n, so it shares the number its high half was given: in a
    // cluster of one pair both halves get m = 0 of n = 1.
    for (int32_t i = 0; i < length; ++i) {
        if (logClust[size_t(i)] != start)
            continue;
        const bool low = i > 0 && text[i].isLowSurrogate() && text[i - 1].isHighSurrogate();
        if (!low)
            ++n;
        if (i == k) {
            m = n - 1;
            trailing = trailing || low;  // a low surrogate sits at its pair's end
        }
    }
    const int64_t edge = trailing ? m + 1 : m;
    // Multiplying before dividing makes the outer edges exact: a width of 1000 over three code
    // points has edges at 0, 333, 666 and 1000, and right to left at 1000, 666, 333 and 0.
    const int64_t share = rtl ? width * (n - edge) / std::max(1, n) : width * edge / std::max(1, n);
    return int32_t(left + share);
}

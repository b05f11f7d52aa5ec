/*
 * Wraps HarfBuzz's face and font objects and frees them with their owners. TShapeFace loads the
 * file and answers from its GSUB and GPOS tables, which needs no size. TShapeFont puts a scale on
 * such a face and gives nominal glyphs, advances and extents in that scale. It keeps a reference
 * to its TShapeFace, which therefore has to outlive it.
 */
#include "platform/shaping/TShapeFace.h"

#include "platform/shaping/OpenTypeTag.h"

#include <QFile>

#include <hb-ot.h>
#include <hb.h>

#include <algorithm>

namespace {

constexpr hb_tag_t TableTags[] = {HB_OT_TAG_GSUB, HB_OT_TAG_GPOS};

// A face lists far fewer features than this; it bounds a damaged one.
constexpr unsigned int MaxFeatures = 4096;
constexpr unsigned int MaxLookups = 4096;

// AlternateSubst is lookup type 3 of GSUB.
constexpr unsigned int AlternateLookupType = 3;

std::vector<unsigned int> FeatureIndexesOfDefaultLangSys(hb_face_t* face, hb_tag_t table, hb_tag_t script)
{
    unsigned int scriptIndex = 0;
    if (!hb_ot_layout_table_find_script(face, table, script, &scriptIndex))
        return {};
    unsigned int count = MaxFeatures;
    std::vector<unsigned int> indexes(count);
    // count goes in as the room in indexes and comes back as the number written, so the resize
    // cuts off the unused tail.
    hb_ot_layout_language_get_feature_indexes(face, table, scriptIndex, HB_OT_LAYOUT_DEFAULT_LANGUAGE_INDEX, 0,
                                              &count, indexes.data());
    indexes.resize(count);
    unsigned int required = 0;
    // OpenType stores a required feature apart from the feature list, so it has to be asked for
    // separately.
    if (hb_ot_layout_language_get_required_feature_index(face, table, scriptIndex,
                                                          HB_OT_LAYOUT_DEFAULT_LANGUAGE_INDEX, &required))
        indexes.insert(indexes.begin(), required);
    return indexes;
}

hb_tag_t FeatureTagAt(hb_face_t* face, hb_tag_t table, unsigned int featureIndex)
{
    hb_tag_t tag = 0;
    unsigned int count = 1;
    hb_ot_layout_table_get_feature_tags(face, table, featureIndex, &count, &tag);
    // HarfBuzz sets count to 0 for an index beyond the table's features; FeatureTags skips the 0
    // this gives.
    return count == 1 ? tag : 0;
}

}  // namespace

TShapeFace::TShapeFace(const QString& file, int32_t faceIndex) : FFile(file), FFaceIndex(faceIndex)
{
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(QFile::encodeName(file).constData());
    // A negative face index opens face 0.
    FFace = hb_face_create(blob ? blob : hb_blob_get_empty(), unsigned(std::max(0, faceIndex)));
    // The face holds its own reference to the blob, so this one can go at once; HarfBuzz ignores a
    // null blob here.
    hb_blob_destroy(blob);
}

TShapeFace::~TShapeFace()
{
    hb_face_destroy(FFace);
}

int32_t TShapeFace::UnitsPerEm() const
{
    return int32_t(hb_face_get_upem(FFace));
}

std::vector<uint32_t> TShapeFace::FeatureTags(uint32_t scriptTag) const
{
    std::vector<uint32_t> tags;
    for (const hb_tag_t table : TableTags)
        for (const unsigned int index : FeatureIndexesOfDefaultLangSys(FFace, table, OpenTypeTag::ToHb(scriptTag))) {
            const uint32_t tag = OpenTypeTag::FromHb(FeatureTagAt(FFace, table, index));
            if (tag != 0 && std::find(tags.begin(), tags.end(), tag) == tags.end())
                tags.push_back(tag);
        }
    return tags;
}

int32_t TShapeFace::AlternateCount(uint32_t scriptTag, uint32_t langSysTag, uint32_t featureTag,
                                   uint32_t glyph) const
{
    // HarfBuzz reads each of these lists up to HB_TAG_NONE.
    const hb_tag_t scripts[] = {OpenTypeTag::ToHb(scriptTag), HB_TAG_NONE};
    const hb_tag_t languages[] = {OpenTypeTag::ToHb(langSysTag), HB_TAG_NONE};
    const hb_tag_t features[] = {OpenTypeTag::ToHb(featureTag), HB_TAG_NONE};
    hb_set_t* lookups = hb_set_create();
    hb_ot_layout_collect_lookups(FFace, HB_OT_TAG_GSUB, scripts, languages, features, lookups);
    if (hb_set_is_empty(lookups))  // no such language system: the default one
        hb_ot_layout_collect_lookups(FFace, HB_OT_TAG_GSUB, scripts, nullptr, features, lookups);
    int32_t total = 0;
    // The invalid value makes hb_set_next start at the set's first lookup.
    hb_codepoint_t lookup = HB_SET_VALUE_INVALID;
    unsigned int seen = 0;
    // With no array to fill, the call just returns how many alternates the lookup has for the
    // glyph. Lookups add up: 3 in one and 2 in another give 5.
    while (hb_set_next(lookups, &lookup) && seen++ < MaxLookups)
        total += int32_t(hb_ot_layout_lookup_get_glyph_alternates(FFace, lookup, glyph, 0, nullptr, nullptr));
    hb_set_destroy(lookups);
    return total;
}

// An em below 1 is raised to 1. At emFine 2000, an advance of 500 in a face of 1000 units per em
// comes out as 1000.
TShapeFont::TShapeFont(const TShapeFace& face, int32_t emFine) : FFace(face), FEmFine(std::max(1, emFine))
{
    FFont = hb_font_create(face.Face());
    hb_font_set_scale(FFont, FEmFine, FEmFine);
}

TShapeFont::~TShapeFont()
{
    hb_font_destroy(FFont);
}

uint32_t TShapeFont::NominalGlyph(char32_t c) const
{
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(FFont, c, &glyph) ? glyph : 0;
}

int32_t TShapeFont::GlyphAdvance(uint32_t glyph) const
{
    return int32_t(hb_font_get_glyph_h_advance(FFont, glyph));
}

TShapeFont::TExtents TShapeFont::GlyphExtents(uint32_t glyph) const
{
    hb_glyph_extents_t e{};
    // A glyph without extents gets all zeros, so it counts as having no ink.
    if (!hb_font_get_glyph_extents(FFont, glyph, &e))
        return {};
    return {e.x_bearing, e.y_bearing, e.width, e.height};
}

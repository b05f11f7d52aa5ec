#pragma once

#include "platform/shaping/ScriptItemize.h"
#include "platform/shaping/TShapeFace.h"

#include <QByteArray>
#include <QStringView>
#include <cstdint>
#include <vector>

// One OpenType feature with its parameter (0 off, 1 on, n the n-th
// alternate); tag with the first character in the low byte.
struct TFeatureRecord {
    uint32_t Tag = 0;
    uint32_t Parameter = 0;
    bool operator==(const TFeatureRecord&) const = default;
};

// A stretch of an item's characters shaped under one list of features.
struct TFeatureRange {
    int32_t Chars = 0;  // UTF-16 code units
    std::vector<TFeatureRecord> Features;
};

struct TGlyphOffset {
    int32_t du = 0;  // right
    int32_t dv = 0;  // up
    bool operator==(const TGlyphOffset&) const = default;
};

// An item shaped into glyphs, glyphs in visual order (left to right, also
// for right-to-left items). LogClust holds for each character the glyph
// that starts its cluster: the leftmost glyph of the cluster in a
// left-to-right item, the rightmost in a right-to-left one. Lengths in the
// font's units (fine units for a TShapeFont made for a size).
struct TShapedItem {
    std::vector<uint32_t> Glyphs;
    std::vector<uint32_t> Clusters;  // per glyph: its cluster's first code unit
    std::vector<uint16_t> LogClust;
    std::vector<uint16_t> VisAttr;  // see JustificationClasses.h
    std::vector<int32_t> Advance;
    std::vector<TGlyphOffset> GOffset;
};

// Shapes text (one item) with HarfBuzz. The script comes from the item's
// tag (0 is shaped as Latin), the direction from fRTL, the language system
// is passed as the private language "x-hbot" + langSysTag so that exactly
// that system is asked for. Ranges that do not cover the text leave the
// rest under HarfBuzz's defaults. Never fails: characters the font does not
// map become glyph 0.
TShapedItem ShapeItem(const TShapeFont& font, QStringView text, const TScriptAnalysis& analysis,
                      uint32_t langSysTag, const std::vector<TFeatureRange>& ranges);

// One glyph per code unit by the character map, each its own cluster of
// class 2: for text shaped without a format.
TShapedItem ShapePlain(const TShapeFont& font, QStringView text);

// For each of length characters the glyph that starts its cluster, from the
// glyphs' cluster values (see TShapedItem.LogClust).
std::vector<uint16_t> ClusterMap(const std::vector<uint32_t>& clusters, int32_t length, bool rtl);

// The language HarfBuzz is given for a language system tag.
QByteArray HbLanguageOf(uint32_t langSysTag);

// A, B, C of an item: A the left bearing of its first glyph, C the right
// bearing of its last, B the rest of the advances' sum.
struct TItemAbc {
    int32_t A = 0, B = 0, C = 0;
};
TItemAbc ItemAbc(const TShapeFont& font, const std::vector<uint32_t>& glyphs, const std::vector<int32_t>& advances);

// x of the leading (trailing false) or trailing edge of character k of an
// item from its cluster map and advances; the characters of a cluster share
// its width evenly by code point (a low surrogate sits at its pair's end),
// mirrored in a right-to-left item. Advances in any unit; x in that unit
// from the item's left edge.
int32_t CaretX(QStringView text, int32_t k, bool trailing, bool rtl, const std::vector<uint16_t>& logClust,
               const std::vector<int32_t>& advances);

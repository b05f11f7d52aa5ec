#pragma once

#include "platform/fonts/TFontKey.h"
#include "platform/shaping/ShapeItem.h"
#include "platform/shaping/TShapeFace.h"

#include <QStringView>
#include <functional>

class TFontStore;

// Shapes text (one item) in a font: the item's own shaping, ShapeItem or
// ShapePlain with the item's analysis.
using TItemShaper = std::function<TShapedItem(const TShapeFont& font, QStringView text)>;

bool HasMissingGlyph(const TShapedItem& shaped);

// The ink extents of a glyph of font or of a face standing in for it
// (tagged with its slot), at font's em: a stand-in's glyph is measured in
// the face that draws it.
TShapeFont::TExtents GlyphExtentsWithStandIns(const TShapeFont& font, uint32_t glyph);

// The clusters font shaped to glyph 0, shaped again, each stretch of them
// with one face that stands in for the key's font, at the same em: a
// stretch with a joining letter grows to its whole words, and the face
// has every character of the stretch (TFontStore::FallbackSlotCovering),
// or else stands in for its first character that has one. Their glyphs
// are tagged with that face's slot (FallbackGlyph.h); a stretch no face
// has stays glyph 0.
void ShapeMissingFromFallbacks(TShapedItem& shaped, const TShapeFont& font, QStringView text, bool rtl,
                               TFontStore& fonts, const TFontKey& key, const TItemShaper& shape);

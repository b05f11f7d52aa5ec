#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

class TFontFace;
class TFontStore;

// A cluster of a shaped item whose glyphs do not show its characters one
// by one by their faces' character maps (a ligature, a letter composed
// with its points, a joining form, a vowel drawn before its consonant, a
// missing glyph): the glyphs, in visual order, stand for the cluster's
// text as a whole.
struct TClusterText {
    size_t FirstGlyph = 0;
    size_t Glyphs = 0;
    QString Text;
};

// The clusters of an item that need their text told, in visual order.
// logClust: for each code unit of text the glyph that starts its cluster
// (the leftmost in a left-to-right item, the rightmost in a right-to-left
// one); glyphs in visual order, a stand-in face's tagged with its slot
// (FallbackGlyph.h) of fonts, the rest of own.
std::vector<TClusterText> ClustersNeedingText(QStringView text, const std::vector<uint16_t>& logClust,
                                              const std::vector<uint32_t>& glyphs, bool rtl, const TFontFace& own,
                                              const TFontStore& fonts);

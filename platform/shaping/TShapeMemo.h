#pragma once

#include "platform/shaping/ShapeItem.h"

#include <QString>
#include <cstdint>
#include <unordered_map>
#include <vector>

// Items shaped before, answered again without HarfBuzz: the runs of a line
// are mostly single words, and words recur. Keyed by everything ShapeItem
// reads: the font's face and em, the text, the analysis, the language
// system and the feature ranges. Forgets everything when full. One per
// application context (Global<TShapeMemo>()), main thread only, like the
// faces it keys by.
class TShapeMemo {
public:
    const TShapedItem& Shape(const TShapeFont& font, QStringView text, const TScriptAnalysis& analysis,
                             uint32_t langSysTag, const std::vector<TFeatureRange>& ranges);
    // Off: every item is shaped afresh (for comparing the two).
    static void SetEnabled(bool on);
    size_t Size() const { return FItems.size(); }

    // Longer items (rare: runs end at break opportunities) are shaped each
    // time, so that the memo stays small.
    static constexpr size_t Capacity = 4096;
    static constexpr qsizetype LongestText = 64;

private:
    struct TKey {
        const TShapeFace* Face = nullptr;
        int32_t EmFine = 0;
        QString Text;
        TScriptAnalysis Analysis;
        uint32_t LangSysTag = 0;
        std::vector<TFeatureRange> Ranges;
        bool operator==(const TKey& other) const;
    };
    struct THash {
        size_t operator()(const TKey& key) const;
    };

    std::unordered_map<TKey, TShapedItem, THash> FItems;
    TShapedItem FFresh;  // the last item shaped outside the memo
};

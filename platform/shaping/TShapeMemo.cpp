/*
 * Answers repeated shaping requests from a hash map and passes new ones to ShapeItem. Shape builds
 * its key from the arguments; long texts, or all texts while the memo is off, bypass the map and
 * go into one reused slot. Callers get a reference into the memo, which a later Shape call may
 * overwrite or free, so they must copy what they keep.
 */
#include "platform/shaping/TShapeMemo.h"

#include "platform/shaping/TShapeFace.h"

#include <QHash>
#include <atomic>

namespace {

std::atomic<bool> Enabled{true};

bool SameRanges(const std::vector<TFeatureRange>& a, const std::vector<TFeatureRange>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t r = 0; r < a.size(); ++r)
        if (a[r].Chars != b[r].Chars || a[r].Features != b[r].Features)
            return false;
    return true;
}

size_t Mix(size_t seed, size_t value)
{
    return seed ^ (value + 0x9E3779B97F4A7C15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace

void TShapeMemo::SetEnabled(bool on)
{
    Enabled = on;
}

bool TShapeMemo::TKey::operator==(const TKey& other) const
{
    return Face == other.Face && EmFine == other.EmFine && LangSysTag == other.LangSysTag &&
           Analysis.Script == other.Analysis.Script && Analysis.ScriptTag == other.Analysis.ScriptTag &&
           Analysis.Level == other.Analysis.Level && Analysis.fRTL == other.Analysis.fRTL &&
           Analysis.fLayoutRTL == other.Analysis.fLayoutRTL && Text == other.Text && SameRanges(Ranges, other.Ranges);
}

// Script, fLayoutRTL and the range lengths are left out; keys differing only there share a hash
// and are told apart by operator==.
size_t TShapeMemo::THash::operator()(const TKey& key) const
{
    size_t h = qHash(key.Text);
    h = Mix(h, reinterpret_cast<uintptr_t>(key.Face));
    h = Mix(h, size_t(uint32_t(key.EmFine)));
    h = Mix(h, key.Analysis.ScriptTag);
    // The direction takes bit 0 and the level the bits above: level 1 right to left gives 3.
    h = Mix(h, size_t(key.Analysis.fRTL) | size_t(key.Analysis.Level) << 1);
    h = Mix(h, key.LangSysTag);
    for (const TFeatureRange& range : key.Ranges)
        for (const TFeatureRecord& feature : range.Features)
            h = Mix(h, feature.Tag ^ (size_t(feature.Parameter) << 32));
    return h;
}

const TShapedItem& TShapeMemo::Shape(const TShapeFont& font, QStringView text, const TScriptAnalysis& analysis,
                                     uint32_t langSysTag, const std::vector<TFeatureRange>& ranges)
{
    if (!Enabled || text.size() > LongestText) {
        FFresh = ShapeItem(font, text, analysis, langSysTag, ranges);
        return FFresh;
    }
    TKey key{&font.Face(), font.EmFine(), text.toString(), analysis, langSysTag, ranges};
    if (const auto found = FItems.find(key); found != FItems.end())
        return found->second;
    // Clearing ends all references into the map handed out earlier. Plain insertion does not,
    // since std::unordered_map keeps its elements in place when it rehashes.
    if (FItems.size() >= Capacity)
        FItems.clear();
    TShapedItem shaped = ShapeItem(font, text, analysis, langSysTag, ranges);
    return FItems.emplace(std::move(key), std::move(shaped)).first->second;
}

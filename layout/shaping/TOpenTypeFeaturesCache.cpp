/*
 * Turns the OpenType flags of a format into the feature list used for shaping and keeps such lists
 * for reuse. Get adjusts the flags, searches for an entry with equal flags and capitals settings,
 * and on a miss claims an entry from the base class and fills it. The caller holds only a handle,
 * which Records turns back into the list.
 */
#include "layout/shaping/TOpenTypeFeaturesCache.h"

#include "core/tables/DefinitionTables.h"
#include "layout/shaping/OpenTypeTags.h"
#include "platform/TAppContext.h"
#include "platform/shaping/OpenTypeTag.h"

namespace {

constexpr int32_t OldStyleFigures = 0, ProportionalFigures = 1;
constexpr uint32_t On = 1, Off = 2;

uint32_t TagOf(std::string_view chars)
{
    return OpenTypeTag::FromChars(chars);
}

void AddTableFeatures(const TOTFlags& flags, std::vector<TFeatureRecord>& records)
{
    for (const TOpenTypeFeature& row : OpenTypeFeatures) {
        // A flag that is neither on nor off adds no record, which leaves the feature at the
        // shaper's default.
        const uint32_t state = flags.GetOTFlag(row.Flg);
        if (state != On && state != Off)
            continue;
        records.push_back({TagOf(row.Tag), state == On ? 1u : 0u});
        if (!row.AntiTag.empty())
            records.push_back({TagOf(row.AntiTag), state == On ? 0u : 1u});
    }
}

}  // namespace

std::vector<TFeatureRecord> FeatureRecords(const TOTFlags& flags, bool cap, bool smCap)
{
    std::vector<TFeatureRecord> records{{TagOf("kern"), 1}};
    if (cap)
        records.push_back({TagOf("titl"), 1});
    if (smCap)
        records.push_back({TagOf("smcp"), 1});
    AddTableFeatures(flags, records);
    if (flags.GetOTFlag(ProportionalFigures) != On)
        records.push_back({TagOf("tnum"), 1});
    // Style 7 gives "ss07" and 20 gives "ss20"; 0 or anything above 20 adds no set.
    if (flags.FStyle >= 1 && flags.FStyle <= 20) {
        const char set[] = {'s', 's', char('0' + flags.FStyle / 10), char('0' + flags.FStyle % 10)};
        records.push_back({ToOpenTypeTag(set), 1});
    }
    // The tag is chosen from the whole number, but the value keeps only its low ten bits: 1027 is
    // passed as 3.
    if (flags.FAlternate > 0)
        records.push_back({AlternateFeatureTag(flags.FAlternate), uint32_t(flags.FAlternate & 0x3FF)});
    return records;
}

TOTFlags FeatureKeyFlags(const TSchrift& sch)
{
    TOTFlags flags = sch.OTFlags;
    // Changes the copy, not the format, so superscripts that differ only in this flag share one
    // entry.
    if (sch.GetFontStyle(TSchrift::fsSuperscript) == 1 || sch.GetFontStyle(TSchrift::fsSubscript) == 1)
        flags.SetOTFlag(OldStyleFigures, Off);
    return flags;
}

TOpenTypeFeaturesCache::TOpenTypeFeaturesCache() = default;
TOpenTypeFeaturesCache::~TOpenTypeFeaturesCache() = default;

TCacheHandle TOpenTypeFeaturesCache::Get(const TSchrift& sch, bool cap, bool smCap)
{
    const TOTFlags flags = FeatureKeyFlags(sch);
    int32_t index = -1;
    for (size_t i = 0; i < FC.size() && index < 0; ++i)
        if (FC[i]->Cap == cap && FC[i]->SmCap == smCap && FC[i]->OTFlags.Equals(flags))
            index = int32_t(i);
    if (index >= 0) {
        ++FStatistics.Hits;
    } else {
        // The claimed entry may have served another key, so the whole key and the list are
        // overwritten.
        TFeaturesCacheEntry& entry = Claim(SoftSize, MaxFeatureRanges);
        entry.Cap = cap;
        entry.SmCap = smCap;
        entry.OTFlags = flags;
        entry.FA = FeatureRecords(flags, cap, smCap);
        index = IndexOfEntry(entry);
    }
    return Use(index);
}

const std::vector<TFeatureRecord>* TOpenTypeFeaturesCache::Records(TCacheHandle rp) const
{
    // The result points into the entry, so don't keep it across a Get that could refill that
    // entry.
    const TFeaturesCacheEntry* entry = EntryOf(rp);
    return entry ? &entry->FA : nullptr;
}

TOpenTypeFeaturesCache& OpenTypeFeaturesCache()
{
    return TAppContext::Current().Global<TOpenTypeFeaturesCache>();
}

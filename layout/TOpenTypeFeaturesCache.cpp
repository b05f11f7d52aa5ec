/*
 * Keeps the shaping feature lists worked out for character formats, so that equal settings share
 * one list. Get reduces a format to a key of flags and two capital switches, finds or fills an
 * entry with that key, and hands out a handle of slot index and generation. The other calls
 * resolve the handle through EntryOf, which turns it down once its slot has been refilled. Each
 * Get raises the entry's use count, and a Release with a handle that still matches lowers it.
 */
#include "layout/TOpenTypeFeaturesCache.h"

#include "core/tables/DefinitionTables.h"
#include "layout/OpenTypeTags.h"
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
        const uint32_t state = flags.GetOTFlag(row.Flg);
        // A flag in neither state adds no record, so the list leaves that feature open.
        if (state != On && state != Off)
            continue;
        records.push_back({TagOf(row.Tag), state == On ? 1u : 0u});
        // The opposing feature takes the reverse value: On gives Tag 1 and AntiTag 0, Off gives
        // Tag 0 and AntiTag 1.
        if (!row.AntiTag.empty())
            records.push_back({TagOf(row.AntiTag), state == On ? 0u : 1u});
    }
}

}  // namespace

struct TOpenTypeFeaturesCache::TEntry {
    std::vector<TFeatureRecord> FA;
    bool Cap = false;
    bool SmCap = false;
    TOTFlags OTFlags;
    int32_t Count = 0;
    int64_t TimeStamp = 0;
    uint32_t Generation = 0;
};

std::vector<TFeatureRecord> FeatureRecords(const TOTFlags& flags, bool cap, bool smCap)
{
    std::vector<TFeatureRecord> records{{TagOf("kern"), 1}};
    if (cap)
        records.push_back({TagOf("titl"), 1});
    if (smCap)
        records.push_back({TagOf("smcp"), 1});
    AddTableFeatures(flags, records);
    // Tabular figures are requested when the flag is unset as well as when it is Off.
    if (flags.GetOTFlag(ProportionalFigures) != On)
        records.push_back({TagOf("tnum"), 1});
    if (flags.FStyle >= 1 && flags.FStyle <= 20) {
        // Style 7 gives ss07 and style 20 gives ss20; the array has no terminating zero.
        const char set[] = {'s', 's', char('0' + flags.FStyle / 10), char('0' + flags.FStyle % 10)};
        records.push_back({ToOpenTypeTag(set), 1});
    }
    // The tag is chosen from the whole number, while the value is its low ten bits: 1027 gives 3.
    if (flags.FAlternate > 0)
        records.push_back({AlternateFeatureTag(flags.FAlternate), uint32_t(flags.FAlternate & 0x3FF)});
    return records;
}

TOTFlags FeatureKeyFlags(const TSchrift& sch)
{
    // Works on a copy, which Get uses both as the key and to build the records, so the two cannot
    // disagree.
    TOTFlags flags = sch.OTFlags;
    if (sch.GetFontStyle(TSchrift::fsSuperscript) == 1 || sch.GetFontStyle(TSchrift::fsSubscript) == 1)
        flags.SetOTFlag(OldStyleFigures, Off);
    return flags;
}

TOpenTypeFeaturesCache::TOpenTypeFeaturesCache() = default;
TOpenTypeFeaturesCache::~TOpenTypeFeaturesCache() = default;

int32_t TOpenTypeFeaturesCache::ChooseSlot(int64_t now) const
{
    return ChooseCacheSlot(FC, now, SoftSize, MaxFeatureRanges);
}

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
        ++FStatistics.Misses;
        index = ChooseSlot(NextCacheStamp(FLastStamp));
        if (index < 0) {
            FC.push_back(std::make_unique<TEntry>());
            index = int32_t(FC.size()) - 1;
        } else {
            ++FStatistics.Evictions;
            // The reset below sets the generation to 0, so the old one is read first. When it goes
            // from 4 to 5, handles still holding 4 stop matching.
            const uint32_t generation = FC[size_t(index)]->Generation + 1;
            *FC[size_t(index)] = TEntry{};
            FC[size_t(index)]->Generation = generation;
        }
        TEntry& entry = *FC[size_t(index)];
        entry.Cap = cap;
        entry.SmCap = smCap;
        entry.OTFlags = flags;
        entry.FA = FeatureRecords(flags, cap, smCap);
    }
    TEntry& entry = *FC[size_t(index)];
    ++entry.Count;
    entry.TimeStamp = NextCacheStamp(FLastStamp);
    return {index, entry.Generation};
}

TOpenTypeFeaturesCache::TEntry* TOpenTypeFeaturesCache::EntryOf(TCacheHandle rp) const
{
    if (rp.Index < 0 || rp.Index >= int32_t(FC.size()) || FC[size_t(rp.Index)]->Generation != rp.Generation)
        return nullptr;
    return FC[size_t(rp.Index)].get();
}

void TOpenTypeFeaturesCache::Release(TCacheHandle rp)
{
    if (TEntry* entry = EntryOf(rp))
        --entry->Count;
}

int32_t TOpenTypeFeaturesCache::IndexOf(TCacheHandle rp) const
{
    return EntryOf(rp) ? rp.Index : -1;
}

// The list stays owned by the entry: a refill of the slot replaces its contents, so fetch it again
// through the handle rather than keep the pointer.
const std::vector<TFeatureRecord>* TOpenTypeFeaturesCache::Records(TCacheHandle rp) const
{
    const TEntry* entry = EntryOf(rp);
    return entry ? &entry->FA : nullptr;
}

TOpenTypeFeaturesCache& OpenTypeFeaturesCache()
{
    return TAppContext::Current().Global<TOpenTypeFeaturesCache>();
}

#pragma once

#include "core/format/TSchrift.h"
#include "layout/shaping/TCacheHandle.h"
#include "layout/shaping/TShapingCache.h"
#include "platform/shaping/ShapeItem.h"

#include <cstdint>
#include <memory>
#include <vector>

// The feature lists the machines shape with, one per combination of
// OpenType flags (after adjustment: super- and subscripts never take
// old-style figures), capitals and small capitals. Entries are only ever
// reused: beyond 9 entries the least recently used one not in use, from
// MaxFeatureRanges on the least recently used one whatever its use. A
// reused entry gets a new generation, so a holder of the old list finds
// its handle stale instead of reading the new records. One per application
// context (OpenTypeFeaturesCache()); main thread only.
// One feature list of the features cache.
struct TFeaturesCacheEntry {
    std::vector<TFeatureRecord> FA;
    bool Cap = false;
    bool SmCap = false;
    TOTFlags OTFlags;
    int32_t Count = 0;
    int64_t TimeStamp = 0;
    uint32_t Generation = 0;
};

class TOpenTypeFeaturesCache : public TShapingCache<TFeaturesCacheEntry> {
public:
    static constexpr int32_t SoftSize = 9;

    TOpenTypeFeaturesCache();
    ~TOpenTypeFeaturesCache();

    TCacheHandle Get(const TSchrift& sch, bool cap, bool smCap);
    // The records of a handle, nullptr when it is stale.
    const std::vector<TFeatureRecord>* Records(TCacheHandle rp) const;

    // The largest number of feature ranges met in one item so far (at
    // least 20); also the size from which entries in use are reused.
    int32_t MaxFeatureRanges = 20;
};

TOpenTypeFeaturesCache& OpenTypeFeaturesCache();

// The records of a key, in the order shaping takes them: ("kern", 1);
// ("titl", 1) with capitals, ("smcp", 1) with small capitals; each
// feature of the OpenType feature table that is on (tag 1, opposite 0) or
// off (tag 0, opposite 1); ("tnum", 1) unless proportional figures are on;
// the stylistic set; the alternate's feature with its number.
std::vector<TFeatureRecord> FeatureRecords(const TOTFlags& flags, bool cap, bool smCap);
// The flags a format is keyed by.
TOTFlags FeatureKeyFlags(const TSchrift& sch);

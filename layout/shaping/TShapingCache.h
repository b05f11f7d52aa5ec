#pragma once

#include "layout/shaping/TCacheHandle.h"

#include <cstdint>
#include <memory>
#include <vector>

// What the script and feature caches share: entries that never move (each
// on the heap), handed out as handles with the entry's generation, stamped
// by the cache clock, and counted for measurements. E has Count, TimeStamp
// and Generation.
template <class E>
class TShapingCache {
public:
    struct TStatistics {
        int64_t Hits = 0, Misses = 0, Evictions = 0;
    };

    int32_t Count() const { return int32_t(FC.size()); }
    const TStatistics& Statistics() const { return FStatistics; }
    // A stale handle is ignored: its use is not the new key's to give back.
    void Release(TCacheHandle h)
    {
        if (E* entry = EntryOf(h))
            --entry->Count;
    }
    int32_t IndexOf(TCacheHandle h) const { return EntryOf(h) ? h.Index : -1; }

protected:
    E* EntryOf(TCacheHandle h) const
    {
        if (h.Index < 0 || h.Index >= int32_t(FC.size()) || FC[size_t(h.Index)]->Generation != h.Generation)
            return nullptr;
        return FC[size_t(h.Index)].get();
    }

    // An entry for a new key: the slot the replacement rule picks, emptied
    // under a new generation, or a new entry.
    E& Claim(int32_t softSize, int32_t hardSize)
    {
        ++FStatistics.Misses;
        const int32_t index = ChooseCacheSlot(FC, NextCacheStamp(FLastStamp), softSize, hardSize);
        if (index < 0) {
            FC.push_back(std::make_unique<E>());
            return *FC.back();
        }
        ++FStatistics.Evictions;
        const uint32_t generation = FC[size_t(index)]->Generation + 1;
        *FC[size_t(index)] = E{};
        FC[size_t(index)]->Generation = generation;
        return *FC[size_t(index)];
    }

    // A use of the entry at index.
    TCacheHandle Use(int32_t index)
    {
        E& entry = *FC[size_t(index)];
        ++entry.Count;
        entry.TimeStamp = NextCacheStamp(FLastStamp);
        return {index, entry.Generation};
    }

    int32_t IndexOfEntry(const E& entry) const
    {
        for (size_t i = 0; i < FC.size(); ++i)
            if (FC[i].get() == &entry)
                return int32_t(i);
        return -1;
    }

    std::vector<std::unique_ptr<E>> FC;
    int64_t FLastStamp = 0;
    TStatistics FStatistics;
};

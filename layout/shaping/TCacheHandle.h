#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// What a cache of the shaping machines hands out instead of an address into
// its storage: the entry's index and the generation the entry had then. An
// entry given to another key gets a new generation, so a holder finds out
// before its next use that its handle went stale and fetches again; it
// never sees another key's data.
struct TCacheHandle {
    int32_t Index = -1;
    uint32_t Generation = 0;

    bool IsNull() const { return Index < 0; }
    bool operator==(const TCacheHandle&) const = default;
};

// Time stamps of the shaping caches: the application clock in ms, widened
// to 64 bits and times 1000, and always above the last stamp, so that
// "least recently used" is exact also within one millisecond.
int64_t NextCacheStamp(int64_t& last);

// The slot a cache gives a new key, -1 to append: beyond softSize entries
// the least recently used entry not in use, from hardSize entries on the
// least recently used one whatever its use; only entries stamped before
// now count. E has Count and TimeStamp.
template <class E>
int32_t ChooseCacheSlot(const std::vector<std::unique_ptr<E>>& entries, int64_t now, int32_t softSize,
                        int32_t hardSize)
{
    const auto oldest = [&](bool onlyUnused) {
        int32_t chosen = -1;
        for (size_t i = 0; i < entries.size(); ++i) {
            const E& e = *entries[i];
            if ((onlyUnused && e.Count >= 1) || e.TimeStamp >= now)
                continue;
            if (chosen < 0 || e.TimeStamp < entries[size_t(chosen)]->TimeStamp)
                chosen = int32_t(i);
        }
        return chosen;
    };
    const int32_t size = int32_t(entries.size());
    int32_t chosen = size > softSize ? oldest(true) : -1;
    if (chosen < 0 && size >= hardSize)
        chosen = oldest(false);
    return chosen;
}

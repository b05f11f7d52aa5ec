/*
 * Ranks the cached metric sets for replacement, holds them per application context and reads the
 * clock that times them.
 */
#include "layout/fonts/TFontCache.h"

#include "platform/TAppContext.h"

#include <chrono>
#include <limits>

double TFontCache::DisposeValue(int64_t ts) const
{
    if (Time <= 0)
        return double(std::numeric_limits<int32_t>::max());
    const double t = double(Time);
    // Age over the cube of the build time: at age 8000 a set built in 10 ticks scores 8, one built
    // in 20 scores 1, so the cheaper one goes first.
    return double(ts - TimeStamp) / (t * t * t);
}

TFontCacheEntries::TFontCacheEntries()
{
    for (TFontCache& entry : Entries) {
        entry.Data.Initialise();
        entry.Data.S.NID = -1;
    }
}

TFontCacheEntries::~TFontCacheEntries()
{
    for (TFontCache& entry : Entries)
        entry.Data.Finalise();
}

std::array<TFontCache, TFontCacheEntries::Count>& FontCache()
{
    return FontCacheEntries().Entries;
}

TFontCacheEntries& FontCacheEntries()
{
    return TAppContext::Current().Global<TFontCacheEntries>();
}

int64_t FontCacheNow()
{
    const TFontCacheEntries& cache = FontCacheEntries();
    if (cache.Counter)
        return cache.Counter();
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

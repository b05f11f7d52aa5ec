#include "layout/shaping/TCacheHandle.h"

#include "layout/hyphenation/HyphenationClock.h"

#include <algorithm>

int64_t NextCacheStamp(int64_t& last)
{
    // Within one tick last + 1 wins: 5000, 5001, 5002.
    last = std::max(last + 1, HyphenationTicks() * 1000);
    return last;
}

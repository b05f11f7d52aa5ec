#pragma once

#include "layout/fonts/TFontData.h"
#include "platform/fonts/TFontKey.h"

#include <array>
#include <cstdint>
#include <functional>

// One set of design metrics kept for reuse: the data, the font key it was
// built from, when it was last used and how long it took to build (both in
// the clock's 100 ns counter units). An empty entry has Time 0 and the font
// id -1 in its data's format.
struct TFontCache {
    int64_t TimeStamp = 0;
    int64_t Time = 0;
    TFontData Data;
    TFontKey LogF;

    // Which entry goes first: the largest value. Computed in floating point,
    // since Time³ of counter ticks leaves the 64-bit range after a few
    // milliseconds.
    double DisposeValue(int64_t ts) const;
};

// The program's twelve metric sets (FontCache()), and the counter that
// times them: a monotonic clock in 100 ns units, which tests replace.
struct TFontCacheEntries {
    static constexpr int32_t Count = 12;
    std::array<TFontCache, Count> Entries;
    std::function<int64_t()> Counter;
    TFontCacheEntries();
    ~TFontCacheEntries();
};

std::array<TFontCache, TFontCacheEntries::Count>& FontCache();
TFontCacheEntries& FontCacheEntries();
// The counter's reading now.
int64_t FontCacheNow();

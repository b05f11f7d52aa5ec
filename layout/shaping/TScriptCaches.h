#pragma once

#include "core/format/TSchrift.h"
#include "layout/shaping/TCacheHandle.h"
#include "layout/shaping/TShapingCache.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/shaping/TShapeFace.h"

// The shaping fonts of all machines, one per font: a character format
// reduced to what changes glyphs (Pos, Underline, UnderlineOffset, Lang and
// Color left undefined in the key), holding the HarfBuzz font at the
// format's size (fine units; 67 % for super- and subscripts) and the
// feature tags the font offers for one script. Entries are only ever
// reused, never removed: beyond 9 entries the least recently used one not
// in use, from 20 on the least recently used one whatever its use.
// Entries never move; a reused one gets a new generation, so handles held
// by machines go stale instead of pointing at another font. One per
// application context (ScriptCaches()); main thread only.
// One font of the script caches.
struct TScriptCacheEntry {
    std::unique_ptr<TShapeFont> SC;  // made on first use
    TSchrift Sch;                     // the key
    int32_t Count = 0;
    int64_t TimeStamp = 0;
    uint32_t tagScript = 0;
    int32_t cOpenTypeTags = -1;
    std::vector<uint32_t> OpenTypeTags;
    uint32_t Generation = 0;
};

class TScriptCaches : public TShapingCache<TScriptCacheEntry> {
public:
    static constexpr int32_t SoftSize = 9, HardSize = 20;

    TScriptCaches();
    ~TScriptCaches();

    TCacheHandle Get(const TSchrift& sch);
    // The font of a handle, nullptr when the handle is stale. Throws
    // EFontError when the format's font cannot be opened.
    const TShapeFont* Font(TCacheHandle sc);
    // Whether the entry's font offers tag for script (default language
    // system); the list is read once per entry and script. Exists is false
    // for a stale handle. The result is 0.
    int32_t HasFeature(TCacheHandle sc, uint32_t script, uint32_t tag, bool& exists);

    int32_t UseCount(int32_t index) const;

private:
    int32_t FindCompatible(const TSchrift& key) const;
};

TScriptCaches& ScriptCaches();

// The key a format has in the script caches.
TSchrift ScriptCacheKey(const TSchrift& sch);
// The em of a format's shaping font, fine units.
int32_t ShapingEmFine(const TSchrift& sch);

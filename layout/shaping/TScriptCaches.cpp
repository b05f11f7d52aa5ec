/*
 * Turns character formats into shaping fonts that are shared and reached through handles. A format
 * is reduced to its key and matched against the entries already held; without a match it claims an
 * entry, which may have served another format before. Getting a handle stores only the key: the
 * font is made when it is first asked for, and the feature list when a script is first queried.
 * Callers keep the handle and not the entry, since a stale handle gives no font.
 */
#include "layout/shaping/TScriptCaches.h"

#include "core/numbers/Units.h"
#include "layout/shaping/ShapingFaces.h"
#include "platform/TAppContext.h"
#include "platform/UniscribeLevel.h"
#include "platform/fonts/TFontStore.h"
#include "platform/shaping/TShapeFace.h"
#include "platform/shaping/TShapeFaces.h"

#include <algorithm>

namespace {

// Sizes of a damaged format are held as the design metrics hold them.
constexpr int32_t MaxSize = 8000;  // tenths of a point

}  // namespace

TScriptCaches::TScriptCaches() = default;
TScriptCaches::~TScriptCaches() = default;

TSchrift ScriptCacheKey(const TSchrift& sch)
{
    TSchrift key = sch;
    key.Pos = key.Underline = key.UnderlineOffset = key.Lang = key.Color = FormatAlgebra::NotSetInt;
    return key;
}

int32_t ShapingEmFine(const TSchrift& sch)
{
    // An unset size counts as 10 pt, a minus sign is dropped and 0 becomes 1.
    const int32_t size = sch.Size == FormatAlgebra::NotSetInt ? 100 : std::clamp(std::abs(sch.Size), 1, MaxSize);
    int32_t em = DeciPtToFine(size);
    // At 10 pt the em is about 35278 fine units, and about 23636 when raised or lowered.
    if (sch.GetFontStyle(TSchrift::fsSuperscript) == 1 || sch.GetFontStyle(TSchrift::fsSubscript) == 1)
        em = em * 67 / 100;
    return std::max(1, em);
}

int32_t TScriptCaches::FindCompatible(const TSchrift& key) const
{
    for (size_t i = 0; i < FC.size(); ++i)
        if (FC[i]->Sch.IsCompatibleOpenType(&key, false))
            return int32_t(i);
    return -1;
}

TCacheHandle TScriptCaches::Get(const TSchrift& sch)
{
    const TSchrift key = ScriptCacheKey(sch);
    int32_t index = FindCompatible(key);
    if (index >= 0) {
        ++FStatistics.Hits;
    } else {
        TScriptCacheEntry& entry = Claim(SoftSize, HardSize);
        entry.Sch = key;
        index = IndexOfEntry(entry);
    }
    return Use(index);
}

int32_t TScriptCaches::UseCount(int32_t index) const
{
    return index >= 0 && index < int32_t(FC.size()) ? FC[size_t(index)]->Count : 0;
}

const TShapeFont* TScriptCaches::Font(TCacheHandle sc)
{
    TScriptCacheEntry* entry = EntryOf(sc);
    if (!entry)
        return nullptr;
    if (!entry->SC) {
        TFontStore& fonts = TAppContext::Current().Global<TFontStore>();
        const TShapeFace& face = ShapeFaceOf(fonts, ShapingFontKey(entry->Sch, 0));
        entry->SC = std::make_unique<TShapeFont>(face, ShapingEmFine(entry->Sch));
    }
    return entry->SC.get();
}

int32_t TScriptCaches::HasFeature(TCacheHandle sc, uint32_t script, uint32_t tag, bool& exists)
{
    exists = false;
    // Below the full level every feature is reported as absent and no font is made.
    if (UniscribeLevel::Get() < UniscribeLevel::Full)
        return 0;
    const TShapeFont* font = Font(sc);
    if (!font)
        return 0;
    TScriptCacheEntry& entry = *EntryOf(sc);
    if (entry.tagScript != script)
        entry.cOpenTypeTags = -1;
    // A count of -1 means the list is unread for this script, while 0 means it was read and is
    // empty, so a font without features is not asked again.
    if (entry.cOpenTypeTags < 0) {
        entry.tagScript = script;
        entry.OpenTypeTags = font->Face().FeatureTags(script);
        entry.cOpenTypeTags = int32_t(entry.OpenTypeTags.size());
    }
    exists = std::find(entry.OpenTypeTags.begin(), entry.OpenTypeTags.end(), tag) != entry.OpenTypeTags.end();
    return 0;
}

TScriptCaches& ScriptCaches()
{
    // The faces first, so that they go after the fonts made on them.
    TAppContext::Current().Global<TShapeFaces>();
    return TAppContext::Current().Global<TScriptCaches>();
}

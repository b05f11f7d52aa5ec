/*
 * Checks the shared script caches, which keep one counted entry per font for the machines that
 * shape text. Get finds or makes an entry and counts a use, Release gives a use back, and Font
 * resolves a handle or answers null once its entry serves another font. The exact counts need
 * caches that hold no other entries at the start of a test.
 */
#include "ShapingSupport.h"

#include "layout/shaping/TFMUsp10a.h"
#include "layout/shaping/TScriptCaches.h"
#include "platform/shaping/TShapeFace.h"

#include <gtest/gtest.h>

TEST(TScriptCaches, FormatsThatShapeAlikeShareAnEntry)
{
    TShapingContext context;
    TScriptCaches& caches = ScriptCaches();
    const TSchrift plain = TShapingContext::Format("Noto Serif", 120);
    TSchrift coloured = plain, otherLanguage = plain, underlined = plain, shifted = plain, larger = plain;
    coloured.Color = 0xFF;
    otherLanguage.Lang = 1031;
    underlined.Underline = 1;
    shifted.Pos = 30;
    larger.Size = 140;
    const TCacheHandle h = caches.Get(plain);
    for (const TSchrift* same : {&coloured, &otherLanguage, &underlined, &shifted})
        EXPECT_EQ(caches.Get(*same), h);
    EXPECT_NE(caches.Get(larger), h);
    EXPECT_EQ(caches.Count(), 2);
    // Get adds a use even when the entry exists already: one for plain and four from the loop make
    // 5, while larger is counted on its own entry.
    EXPECT_EQ(caches.UseCount(h.Index), 5);
}

TEST(TScriptCaches, EleventhFontReplacesTheOldestNotInUse)
{
    TShapingContext context;
    TScriptCaches& caches = ScriptCaches();
    std::vector<TCacheHandle> held;
    for (int32_t size = 100; size < 200; size += 10)
        held.push_back(caches.Get(TShapingContext::Format("Noto Serif", size)));
    // Entry 6 is released before entry 2, but entry 2 was fetched earlier. Expecting index 2 below
    // therefore shows that the last use decides, not the order of release.
    caches.Release(held[6]);
    caches.Release(held[2]);
    const TCacheHandle eleventh = caches.Get(TShapingContext::Format("Noto Serif", 300));
    EXPECT_EQ(eleventh.Index, held[2].Index) << "of those not in use, the one used longest ago";
    EXPECT_EQ(caches.Count(), 10);
    EXPECT_EQ(caches.Font(held[2]), nullptr) << "the old handle is stale";
    ASSERT_NE(caches.Font(eleventh), nullptr);
    EXPECT_EQ(caches.Font(eleventh)->EmFine(), 105833);
}

// Regression: with 20 entries in use, the twenty-first font took over the
// oldest entry while a machine still held it, and that machine went on
// shaping with the new font. Now its handle goes stale and it fetches its
// own font again before the next use.
TEST(TScriptCaches, HolderNeverShapesWithAnotherFont)
{
    TShapingContext context;
    TSchrift first = TShapingContext::Format("Noto Serif", 100);
    TFMUsp10a holder;
    holder.SetSchrift(first, false, 0, true);
    TOpenTypeString text;
    text.Append("Shaping");
    const int32_t before = holder.TextBreite(text, 0);
    std::vector<std::unique_ptr<TFMUsp10a>> others;
    std::vector<TSchrift> formats;
    formats.reserve(20);
    // Sizes 110 to 300 give 20 formats, so with the holder's own there are 21 fonts for 20 entries
    // and one has to go.
    for (int32_t size = 110; size < 310; size += 10)
        formats.push_back(TShapingContext::Format("DejaVu Sans", size));
    for (TSchrift& format : formats) {
        others.push_back(std::make_unique<TFMUsp10a>());
        others.back()->SetSchrift(format, false, 0, true);
        others.back()->TextBreite(text, 0);
    }
    EXPECT_EQ(ScriptCaches().Count(), 20);
    EXPECT_GE(ScriptCaches().Statistics().Evictions, 1);
    // The holder has not measured this text yet, so no width it kept from before can answer for
    // it.
    TOpenTypeString other;
    other.Append("Shaping again");
    holder.TextBreite(other, 0);  // shapes afresh with whatever its handle gives
    EXPECT_EQ(holder.TextBreite(text, 0), before);
}

/*
 * Checks how a format's OpenType flags turn into a list of feature records, and how the cache
 * holding these lists shares, counts and reuses its entries. WithOT builds a format with just the
 * wished flags, and Dump prints the records as text that a table can compare. A TShapingContext is
 * opened before the cache is asked for anything, since the expected counts start from an empty
 * cache. Get takes a use of its entry and Release gives it back, which decides what a new key may
 * take over.
 */
#include "ShapingSupport.h"

#include "layout/shaping/OpenTypeTags.h"
#include "layout/shaping/TOpenTypeFeaturesCache.h"

#include <gtest/gtest.h>

namespace {

QString Dump(const std::vector<TFeatureRecord>& records)
{
    QStringList parts;
    for (const TFeatureRecord& r : records) {
        QString tag;
        // The tag's first letter sits in the lowest byte, so 0x6E72656B reads k, e, r, n.
        for (int i = 0; i < 4; ++i)
            tag += QChar(char16_t((r.Tag >> (8 * i)) & 0xFF));
        parts << QString("%1=%2").arg(tag).arg(r.Parameter);
    }
    return parts.join(' ');
}

TSchrift WithOT(std::initializer_list<std::pair<int32_t, uint32_t>> features, int8_t style = -128,
                int16_t alternate = -32768)
{
    TSchrift s = DefaultSchrift;
    s.OTFlags.ClearFlags();
    for (const auto& [n, state] : features)
        s.OTFlags.SetOTFlag(n, state);
    s.OTFlags.FStyle = style;
    s.OTFlags.FAlternate = alternate;
    return s;
}

}  // namespace

TEST(TOpenTypeFeaturesCache, RecordTable)
{
    // Feature 0 is on here, yet the wanted records hold onum=0 and lnum=1: superscript overrides
    // the old-style figures.
    TSchrift superscript = WithOT({{0, 1}});
    superscript.SetFontStyle(TSchrift::fsSuperscript, true);
    // The strings fix the order and repetition of records too: pnum=0 leaves tnum=1 twice. Of the
    // alternate 0x0C05 only the low byte arrives, as ornm=5.
    struct {
        const char* name;
        TSchrift format;
        bool cap, smCap;
        QString want;
    } cases[] = {
        {"no flags", WithOT({}), false, false, "kern=1 tnum=1"},
        {"capitals", WithOT({}), true, false, "kern=1 titl=1 tnum=1"},
        {"small capitals", WithOT({}), false, true, "kern=1 smcp=1 tnum=1"},
        {"superscript with old-style figures on", superscript, false, false, "kern=1 onum=0 lnum=1 tnum=1"},
        {"proportional figures on", WithOT({{1, 1}}), false, false, "kern=1 pnum=1 tnum=0"},
        {"proportional figures off", WithOT({{1, 2}}), false, false, "kern=1 pnum=0 tnum=1 tnum=1"},
        {"ligatures off, fractions on in table order", WithOT({{2, 2}, {7, 1}}), false, false,
         "kern=1 frac=1 liga=0 tnum=1"},
        {"stylistic set 3", WithOT({}, 3), false, false, "kern=1 tnum=1 ss03=1"},
        {"stylistic set 21", WithOT({}, 21), false, false, "kern=1 tnum=1"},
        {"ornament alternate", WithOT({}, -128, 0x0C05), false, false, "kern=1 tnum=1 ornm=5"},
        {"no alternate", WithOT({}, -128, 0), false, false, "kern=1 tnum=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TShapingContext context;
        const TCacheHandle h = OpenTypeFeaturesCache().Get(c.format, c.cap, c.smCap);
        ASSERT_NE(OpenTypeFeaturesCache().Records(h), nullptr);
        EXPECT_EQ(Dump(*OpenTypeFeaturesCache().Records(h)), c.want);
    }
}

TEST(TOpenTypeFeaturesCache, SameKeySharesOneEntry)
{
    TShapingContext context;
    TOpenTypeFeaturesCache& cache = OpenTypeFeaturesCache();
    TSchrift a = WithOT({{2, 1}});
    TSchrift b = a;
    // Size and colour are not part of the key, while the small-capitals argument is, so the four
    // Gets below leave two entries.
    b.Size = 300;
    b.Color = 255;
    EXPECT_EQ(cache.Get(a, false, true), cache.Get(b, false, true));
    EXPECT_NE(cache.Get(a, false, true), cache.Get(a, false, false));
    EXPECT_EQ(cache.Count(), 2);
}

// Regression: a reused entry kept its block, so a holder read the records
// of the new key. Now the holder's handle goes stale and reads nothing.
TEST(TOpenTypeFeaturesCache, ReusedEntryIsNeverReadThroughAnOldHandle)
{
    TShapingContext context;
    TOpenTypeFeaturesCache& cache = OpenTypeFeaturesCache();
    std::vector<TCacheHandle> held;
    for (int8_t style = 1; style <= 20; ++style)
        held.push_back(cache.Get(WithOT({}, style), false, false));
    const TCacheHandle newcomer = cache.Get(WithOT({{2, 2}}), false, false);
    EXPECT_EQ(cache.Count(), 20) << "all in use and at the limit: the oldest is reused";
    // Both handles name the same slot, so the index alone cannot tell a stale handle from a valid
    // one.
    EXPECT_EQ(newcomer.Index, held[0].Index);
    EXPECT_EQ(cache.Records(held[0]), nullptr);
    EXPECT_EQ(cache.IndexOf(held[0]), -1);
    cache.Release(held[0]);  // ignored: it would take a use from the newcomer
    EXPECT_EQ(Dump(*cache.Records(newcomer)), "kern=1 liga=0 tnum=1");
    EXPECT_NE(cache.IndexOf(newcomer), -1);
}

TEST(TOpenTypeFeaturesCache, EntriesNotInUseAreReusedFirst)
{
    TShapingContext context;
    TOpenTypeFeaturesCache& cache = OpenTypeFeaturesCache();
    std::vector<TCacheHandle> held;
    for (int8_t style = 1; style <= 10; ++style)
        held.push_back(cache.Get(WithOT({}, style), false, false));
    // Ten entries are below the limit of twenty, yet the next key takes a released entry rather
    // than a new one, so the count stays at 10.
    cache.Release(held[4]);
    cache.Release(held[7]);
    const TCacheHandle next = cache.Get(WithOT({}, 11), false, false);
    EXPECT_EQ(next.Index, held[4].Index) << "least recently used of those not in use";
    EXPECT_EQ(cache.Count(), 10);
}

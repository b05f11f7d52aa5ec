/*
 * Checks the search and byte-count calls of a store, partly against fixed positions and partly
 * against plain reference functions run on a string copy of the same text. ExpectSearchesAgree
 * puts one pair of N and M through the forward and backward forms, and the border test calls it
 * around a match planted at a chosen offset. Positions are zero-based byte offsets, a hit is
 * reported by its start, and -1 means no hit.
 */
#include "tests/document/text/StoreTestSupport.h"

#include "document/text/store/TFile.h"
#include "support/TTestContext.h"

#include <gtest/gtest.h>

namespace {

// Every search form on the store against the naive answer.
void ExpectSearchesAgree(TFile& store, const std::string& text, int32_t N, int32_t M,
                         const QList<QByteArray>& patterns)
{
    SCOPED_TRACE("N " + std::to_string(N) + ", M " + std::to_string(M));
    // The single-pattern forms use the head of the list, so the list must not be empty: front()
    // has no defined result then.
    const QByteArray& first = patterns.front();
    const int32_t end = INT32_MAX;
    EXPECT_EQ(store.Search(N, first.constData()), Naive::SearchUntil(text, N, end, {first}));
    EXPECT_EQ(store.SearchUntil(N, M, first.constData()), Naive::SearchUntil(text, N, M, {first}));
    EXPECT_EQ(store.SearchBack(N, first.constData()), Naive::SearchBackUntil(text, N, 0, {first}));
    EXPECT_EQ(store.SearchBackUntil(N, M, first.constData()), Naive::SearchBackUntil(text, N, M, {first}));

    int32_t index = -2, wantIndex = -2;
    EXPECT_EQ(store.Search(N, patterns, &index), Naive::SearchUntil(text, N, end, patterns, &wantIndex));
    EXPECT_EQ(index, wantIndex);
    const int32_t until = store.SearchUntil(N, M, patterns, &index);
    EXPECT_EQ(until, Naive::SearchUntil(text, N, M, patterns, &wantIndex));
    // After a miss the bounded search may leave any index, so it is compared on a hit only. The
    // unbounded search above must match on a miss too.
    if (until >= 0) {
        EXPECT_EQ(index, wantIndex);
    }
    EXPECT_EQ(store.SearchBack(N, patterns), Naive::SearchBackUntil(text, N, 0, patterns));
    EXPECT_EQ(store.SearchBackUntil(N, M, patterns), Naive::SearchBackUntil(text, N, M, patterns));
}

}  // namespace

TEST(TFileSearch, RangesAndEnds)
{
    TTestContext test;
    //                      0         1         2
    //                      0123456789012345678901234
    const QByteArray text = "..abc..abc..ab..xyz..abc";
    for (TStoreFlavour flavour : AllFlavours) {
        SCOPED_TRACE(FlavourName(flavour));
        auto store = MakeStore(flavour, text, test.TempFolder());
        TFile& f = *store;
        // M limits where a match starts, not where it ends: from 3, "abc" at 7..9 is found with M
        // 7 but not with M 6. Going back, N limits the last byte and M the start, so N 9 finds 7,
        // while N 8 cuts that match off and falls back to 2.
        struct {
            const char* name;
            int32_t got, want;
        } rows[] = {
            {"first at or after N", f.Search(3, "abc"), 7},
            {"start at N", f.Search(2, "abc"), 2},
            {"negative N", f.Search(-1, "abc"), -1},
            {"none", f.Search(0, "abd"), -1},
            {"empty pattern", f.Search(0, ""), -1},
            {"until with negative M", f.SearchUntil(0, -1, "abc"), -1},
            {"until M before N", f.SearchUntil(5, 4, "abc"), -1},
            {"start at M, ending after it", f.SearchUntil(3, 7, "abc"), 7},
            {"start after M", f.SearchUntil(3, 6, "abc"), -1},
            {"back: ending at N", f.SearchBack(9, "abc"), 7},
            {"back: ending after N is ignored", f.SearchBack(8, "abc"), 2},
            {"back: negative N", f.SearchBack(-1, "a"), -1},
            {"back: N past the end", f.SearchBack(100, "abc"), 21},
            {"back until: starting at M", f.SearchBackUntil(9, 7, "abc"), 7},
            {"back until: starting before M", f.SearchBackUntil(9, 8, "abc"), -1},
            {"back until: M negative counts as 0", f.SearchBackUntil(5, -3, "abc"), 2},
            {"back until: N before M", f.SearchBackUntil(5, 6, "a"), -1},
            {"list: lowest start", f.Search(0, {"xyz", "ab"}), 2},
            {"list: empty", f.Search(0, QList<QByteArray>()), -1},
            {"list back: greatest start", f.SearchBack(20, {"ab", "xyz"}), 16},
            {"list back: empty", f.SearchBack(20, QList<QByteArray>()), -1},
            {"list back until: greatest start before M", f.SearchBackUntil(20, 17, {"ab", "xyz"}), -1},
        };
        for (const auto& r : rows) {
            SCOPED_TRACE(r.name);
            EXPECT_EQ(r.got, r.want);
        }
        int32_t index = -2;
        EXPECT_EQ(f.Search(0, {"abc", "ab", "b"}, &index), 2);
        EXPECT_EQ(index, 0) << "the lowest number among patterns starting at the same place";
        // "b" comes first in the list but starts at 3; "ab" and "abc" both start at 2. The lowest
        // start wins before list order counts, which gives index 1.
        EXPECT_EQ(f.Search(0, {"b", "ab", "abc"}, &index), 2);
        EXPECT_EQ(index, 1);
        EXPECT_EQ(f.Search(0, {"none"}, &index), -1);
        EXPECT_EQ(index, -1);
    }
}

// The searches read the text in windows; a match may straddle the border of
// any window, whatever its size and wherever the search starts.
TEST(TFileSearch, MatchesAcrossReadBorders)
{
    TTestContext test;
    QByteArray filler;
    // The filler holds only the letters a to m, so the upper-case patterns and "zz" cannot turn up
    // in it by chance.
    for (int i = 0; i < 41000; ++i)
        filler += char('a' + (i * 7) % 13);
    const QByteArray needle = "XYZW";
    QByteArray longNeedle;
    for (int i = 0; i < 600; ++i)
        longNeedle += char('A' + i % 17);
    const int32_t borders[] = {508, 1016, 1023, 4096, 8192, 16384, 32768};
    for (const QByteArray& pattern : {needle, longNeedle}) {
        for (int32_t border : borders) {
            for (int32_t before : {1, int32_t(pattern.size() / 2), int32_t(pattern.size()) - 1}) {
                // With N 3, a window of border bytes ends just before border + 3. For border 508
                // and the 4-byte needle, before 1 gives 510: one byte lies below 511 and three
                // from there on.
                const int32_t at = border + 3 - before;  // starts before the border + 3, ends after it
                // The long pattern with 599 bytes before border 508 would start at -88.
                if (at < 1)
                    continue;
                QByteArray text = filler;
                // Overwriting as many bytes as the pattern has keeps the text at 41000 bytes, so
                // 40999 stays its last position.
                text.replace(at, pattern.size(), pattern);
                const std::string model(text.constData(), size_t(text.size()));
                for (TStoreFlavour flavour : {TStoreFlavour::Virtual, TStoreFlavour::PhysicalPieces}) {
                    SCOPED_TRACE(std::string(FlavourName(flavour)) + ", pattern length "
                                 + std::to_string(pattern.size()) + ", at " + std::to_string(at));
                    auto store = MakeStore(flavour, text, test.TempFolder());
                    // The third pattern is a prefix of the first and starts at the same place, so
                    // the reported index depends on the tie rule.
                    const QList<QByteArray> patterns = {pattern, "zz", pattern.left(3)};
                    ExpectSearchesAgree(*store, model, 3, at + 5, patterns);
                    ExpectSearchesAgree(*store, model, at, at, patterns);
                    // N is the last byte of the match, the lowest N from which a backward search
                    // can still find it whole.
                    ExpectSearchesAgree(*store, model, at + int32_t(pattern.size()) - 1, 0, patterns);
                    ExpectSearchesAgree(*store, model, 40999, at, patterns);
                    ExpectSearchesAgree(*store, model, at + int32_t(pattern.size()) + 2, at - 3, patterns);
                }
            }
        }
    }
}

TEST(TFileSearch, CountCharsCountsBytesOfTheSet)
{
    TTestContext test;
    QByteArray text;
    // Index 0 and each further multiple of 97 hold a zero byte, so a count that took the text for
    // a zero-terminated string would stop at once.
    for (int i = 0; i < 70000; ++i)
        text += char(i % 97 == 0 ? 0 : 'a' + i % 11);
    const std::string model(text.constData(), size_t(text.size()));
    auto store = MakeStore(TStoreFlavour::PhysicalFile, text, test.TempFolder());
    struct {
        int32_t N, M;
    } ranges[] = {{0, 69999}, {5, 5}, {100, 66000}, {-1, 10}, {10, 9}, {69990, 80000}};
    for (const auto& r : ranges) {
        SCOPED_TRACE(std::to_string(r.N) + ".." + std::to_string(r.M));
        EXPECT_EQ(store->CountChars(r.N, r.M, "bdk"), Naive::CountChars(model, r.N, r.M, "bdk"));
    }
    EXPECT_EQ(store->CountChars(0, 100, ""), 0);
}

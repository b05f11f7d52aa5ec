#include "document/sync/TChangeWordQueue.h"

#include <gtest/gtest.h>
#include <random>
#include <sstream>

namespace {

std::string Dump(const std::vector<TChangeWord>& q)
{
    std::ostringstream out;
    for (const TChangeWord& c : q)
        out << "(" << c.W1 << "," << c.W21 << "," << c.W22 << ")";
    return out.str();
}

TChangeWordQueue Queued(std::initializer_list<TChangeWord> changes)
{
    TChangeWordQueue q;
    for (const TChangeWord& c : changes)
        q.Add(c);
    return q;
}

// The rule by which a part applies the queue to an entry word: each record
// compared with the stored number.
int32_t AppliedAsEntry(const std::vector<TChangeWord>& q, int32_t W)
{
    int32_t R = W;
    for (const TChangeWord& c : q)
        if (c.W1 <= W && W >= c.W21)
            R += c.W22 - c.W21;
    return R;
}

}  // namespace

TEST(TChangeWordQueue, QueueAfterEachChange)
{
    struct {
        const char* name;
        std::initializer_list<TChangeWord> changes;
        const char* want;
    } cases[] = {
        {"second change moves back over the first", {{10, 10, 12}, {20, 20, 21}}, "(10,10,12)(18,18,19)"},
        {"overlapping changes merge", {{5, 7, 9}, {6, 8, 10}}, "(5,7,11)"},
        // Among the first change's new words: one change, not (8,6,8), whose
        // start beyond its end hid it from the entries it moves.
        {"an insertion among new words joins them", {{5, 7, 9}, {8, 8, 10}}, "(5,7,11)"},
        {"apart by one untouched word", {{5, 7, 9}, {10, 10, 11}}, "(5,7,9)(8,8,9)"},
        {"a deletion over a deletion", {{10, 20, 10}, {5, 6, 5}, {5, 20, 5}}, "(5,31,5)"},
        {"behind a deletion", {{10, 20, 10}, {15, 15, 16}}, "(10,20,10)(25,25,26)"},
        {"just behind an insertion", {{33, 33, 36}, {32, 33, 35}}, "(32,33,38)"},
        {"earlier change sorts first", {{20, 20, 21}, {3, 3, 4}}, "(3,3,4)(20,20,21)"},
        {"adjacent insertions merge", {{4, 4, 5}, {5, 5, 6}}, "(4,4,6)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Dump(Queued(c.changes).Records()), c.want);
    }
}

// A deletion that removes more than the merged records span ends where it
// starts: the whole shift is in W21.
TEST(TChangeWordQueue, OverlongDeletionEndsWhereItStarts)
{
    const TChangeWordQueue q = Queued({{10, 20, 10}, {5, 6, 5}, {5, 20, 5}});
    ASSERT_EQ(q.Count(), 1);
    const TChangeWord merged = q.Records().front();
    EXPECT_EQ(merged.W1, merged.W22);
    EXPECT_EQ(merged.W21 - merged.W22, 10 + 1 + 15);
}

TEST(TChangeWordQueue, CorrectWortAndDirtyWords)
{
    const TChangeWordQueue q = Queued({{10, 10, 12}});
    EXPECT_EQ(q.CorrectWort(3), 3);
    EXPECT_EQ(q.CorrectWort(9), 9);
    EXPECT_EQ(q.CorrectWort(10), 12);
    EXPECT_EQ(q.CorrectWort(15), 17);
    EXPECT_EQ(TChangeWordQueue().CorrectWort(7), 7);

    const TChangeWordQueue d = Queued({{10, 12, 11}});
    struct {
        const char* name;
        int32_t W1, W2;
        bool want;
    } cases[] = {
        {"range before the change", 2, 9, false},
        {"range ending at the change", 5, 10, true},
        {"range inside the change", 10, 11, true},
        {"range starting at the change's old end", 12, 14, true},
        {"range after the change", 13, 20, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(d.DirtyWords(c.W1, c.W2), c.want);
    }
    EXPECT_FALSE(TChangeWordQueue().DirtyWords(0, 1000));
}

// Model: words that no change touches (markers) are followed in current
// numbering; CorrectWort of each marker's stored number, and the queue
// applied to it as to an entry, must name its current number after every
// change, however the queue merged.
TEST(TChangeWordQueue, MarkersFollowRandomChanges)
{
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        std::vector<int32_t> stored;
        for (int32_t w = 3; w < 400; w += 3 + int32_t(rng() % 9))
            stored.push_back(w);
        std::vector<int32_t> current = stored;
        TChangeWordQueue q;
        for (int step = 0; step < 200; ++step) {
            const int32_t a = int32_t(rng() % (current.back() + 5));
            const int32_t k1 = int32_t(rng() % 6);
            const int32_t k2 = int32_t(rng() % 6);
            const bool hitsMarker =
                std::any_of(current.begin(), current.end(), [&](int32_t m) { return m >= a && m < a + k1; });
            if (hitsMarker)
                continue;
            q.Add({a, a + k1, a + k2});
            for (int32_t& m : current)
                if (m >= a + k1)
                    m += k2 - k1;
            for (size_t i = 0; i < stored.size(); ++i) {
                ASSERT_EQ(q.CorrectWort(stored[i]), current[i]) << "step " << step << " marker " << i << " queue "
                                                                  << Dump(q.Records());
                ASSERT_EQ(AppliedAsEntry(q.Records(), stored[i]), current[i]) << "step " << step << " marker " << i;
            }
        }
    }
}

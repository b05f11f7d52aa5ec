// The stemma's weighing over small scripted sources: single readings, the
// witness rule, absent witnesses, bracketed blocks, the combinations of an
// entry against a brute-force count, and Esc between blocks and inside an entry.
#include "witnesses/stemma/TStemmaWeighing.h"

#include "witnesses/stemma/TStemmaSource.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace stemma_weighing_test {

// Gives all the listed witnesses the same attribute byte, 0 unless told otherwise. Witnesses with
// differing bytes are written out as pairs in the tests.
std::vector<TMs> Wits(std::initializer_list<uint32_t> nums, uint8_t attr = 0)
{
    std::vector<TMs> v;
    for (uint32_t n : nums)
        v.push_back({n, attr});
    return v;
}

// One entry of the scripted source: the witnesses present and its blocks.
struct TStemmaFakeEntry {
    std::vector<TMs> Present;
    std::vector<TStemmaBlock> Blocks;   // B1, B2, Entry are filled in
};

// Lays the entries out on one line of positions and answers from that. The Esc fields are set by a
// test before reading; the counters are read afterwards.
class TStemmaFakeSource : public TStemmaSource {
public:
    explicit TStemmaFakeSource(std::vector<TStemmaFakeEntry> entries)
    {
        // An entry takes 2 positions for its start and 5 for each block. Two entries of one block
        // each give starts 0 and 7, blocks 2 to 5 and 9 to 12, and a length of 14.
        int32_t pos = 0;
        for (size_t e = 0; e < entries.size(); ++e) {
            const int32_t start = pos;
            // Keyed by the entry's start, the same number its blocks carry in Entry, so that
            // AdvancePresent finds the list again.
            FPresentAt[start] = entries[e].Present;
            pos += 2;
            for (TStemmaBlock b : entries[e].Blocks) {
                b.B1 = pos;
                b.B2 = pos + 3;
                b.Entry = start;
                pos += 5;
                FBlocks.push_back(std::move(b));
            }
        }
        FLength = pos;
    }
    bool NextBlock(int32_t A, TStemmaBlock& Block) override
    {
        // FBlocks was filled in ascending B1, so the first hit is the nearest block at or after A.
        // When none is left, Block stays untouched and BlocksRead does not count the call.
        for (const TStemmaBlock& b : FBlocks)
            if (b.B1 >= A) {
                Block = b;
                ++BlocksRead;
                return true;
            }
        return false;
    }
    // Replaces the whole list instead of adding to it, so nothing carries over from the entry
    // before.
    void AdvancePresent(int32_t Entry, std::vector<TMs>& Present) override { Present = FPresentAt[Entry]; }
    int32_t Length() override { return FLength; }
    // Looks inside an entry and looks between blocks are counted apart. Each counter is raised
    // before the comparison, so looks are numbered from 1 and Esc is answered at exactly one of
    // them.
    bool EscapePressed(bool InsideEntry) override
    {
        if (InsideEntry)
            return ++InsideLooks == EscInsideAt;
        return ++BetweenLooks == EscBetweenAt;
    }
    int32_t BlocksRead = 0;
    int32_t BetweenLooks = 0;
    int32_t InsideLooks = 0;
    // The counters start at 1, so -1 is never reached and means that Esc is not pressed.
    int32_t EscBetweenAt = -1;
    int32_t EscInsideAt = -1;

private:
    std::vector<TStemmaBlock> FBlocks;
    std::map<int32_t, std::vector<TMs>> FPresentAt;
    int32_t FLength = 0;
};

TStemmaBlock Reading(std::vector<TMs> mss, bool reading = true)
{
    TStemmaBlock b;
    b.Mss = std::move(mss);
    b.Reading = reading;
    return b;
}

// The raw weight of the group with exactly these witnesses; -1 when there is none.
int32_t WeightOf(const TGruppenArr& gr, std::vector<TMs> mss)
{
    // The comparison below goes position by position, so the wanted witnesses must first be put
    // into the order the groups keep. Callers may therefore list them in any order.
    mss = StemmaSortedWitnesses(std::move(mss));
    for (const TGruppe& g : gr)
        if (g.Ms.size() == mss.size()
            && std::equal(g.Ms.begin(), g.Ms.end(), mss.begin(),
                          [](const TMs& a, const TMs& b) { return a.Ms == b.Ms && a.Attr == b.Attr; }))
            return g.Value[0];
    // Differs from 0 on purpose: a group can be registered and still weigh nothing, as {1} does in
    // the first case below.
    return -1;
}

// With a text value of 5, a single reading weighs 20 times the number of present witnesses outside
// it, and the main text 5 times that number. Of five witnesses, the reading {1,2} gets 20 * 3 = 60
// and the remaining {3,4,5} get 5 * 2 = 10.
TEST(StemmaWeighing, WeighsTheReadingsOfAnEntry)
{
    struct TCase {
        const char* Name;
        std::vector<TMs> Present;
        std::vector<TStemmaBlock> Blocks;
        // Groups not named here are not checked. An expected 0 demands that the group exists,
        // while -1 demands that it does not.
        std::vector<std::pair<std::vector<TMs>, int32_t>> Expected;  // group, weight (-1 absent)
        // Counts the readings met, not the groups made: the reading of absent witnesses still
        // counts as 1, a bracketed block does not.
        int32_t Readings;
    };
    const TCase cases[] = {
        {"one reading of two among five",
         Wits({1, 2, 3, 4, 5}),
         {Reading(Wits({1, 2}))},
         {{Wits({1, 2}), 60}, {Wits({3, 4, 5}), 10}, {Wits({1}), 0}, {Wits({5}), 0}},
         1},
        {"attribute bytes 1 and 0 are one witness",
         {{1, 0}, {2, 0}, {3, 0}},
         {Reading({{1, 1}, {1, 0}})},
         {{Wits({1}), 40}, {Wits({2, 3}), 5}},
         1},
        {"attribute bytes 1 and 4 are two witnesses",
         {{1, 0}, {1, 4}, {2, 0}, {3, 0}},
         {Reading({{1, 1}, {1, 4}})},
         {{{{1, 0}, {1, 4}}, 40}, {Wits({2, 3}), 10}},
         1},
        {"a reading of absent witnesses registers nothing",
         Wits({1, 2, 3}),
         {Reading(Wits({7, 8}))},
         {{Wits({7, 8}), -1}, {Wits({1, 2, 3}), 0}, {Wits({1}), 0}},
         1},
        {"bracketed blocks are no readings",
         Wits({1, 2, 3, 4, 5}),
         {Reading(Wits({1, 2}), false), Reading(Wits({3}))},
         {{Wits({1, 2}), -1}, {Wits({3}), 80}, {Wits({1, 2, 4, 5}), 5}},
         1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Source, groups and weighing are new for each case, because weights add up in gr from one
        // entry to the next.
        TStemmaFakeSource source({{c.Present, c.Blocks}});
        TGruppenArr gr;
        TStemmaWeighing weighing(gr);
        const auto res = weighing.Read(source, 5);
        EXPECT_FALSE(res.Escaped);
        EXPECT_EQ(res.Readings, c.Readings);
        for (const auto& [mss, weight] : c.Expected)
            EXPECT_EQ(WeightOf(gr, mss), weight);
    }
}

TEST(StemmaWeighing, CombinationsMatchBruteForce)
{
    // Must exceed the largest r, 9, so that some witnesses are always left to read the main text.
    const uint32_t nWits = 14;
    std::vector<TMs> present;
    for (uint32_t w = 1; w <= nWits; ++w)
        present.push_back({w, 0});
    // With r readings there are n = r + 1 sets, from 2 to 10, which covers the small n where the
    // ranges of k run into each other as well as the larger ones where a gap opens between them.
    for (int32_t r = 1; r <= 9; ++r) {
        SCOPED_TRACE(r);
        // disjoint readings of one witness each, the rest reads the main text
        std::vector<std::vector<TMs>> readings;
        for (int32_t i = 0; i < r; ++i)
            readings.push_back(Wits({uint32_t(i + 1)}));
        std::vector<std::vector<TMs>> all = readings;
        // The main text comes last, at index r. The weight rule below recognises it by bit r of
        // the mask.
        all.push_back({});
        for (uint32_t w = uint32_t(r) + 1; w <= nWits; ++w)
            all.back().push_back({w, 0});
        const int32_t n = r + 1;
        std::map<std::vector<uint32_t>, int32_t> expected;
        int64_t combinations = 0;
        // Each bit of the mask picks one of the n sets, so the loop visits every non-empty choice
        // once.
        for (uint32_t mask = 1; mask < (1u << n); ++mask) {
            const int32_t k = __builtin_popcount(mask);
            // Counted are the single sets and the unions that leave out one to five sets. The
            // union of all n is left out; it would weigh 0, having no witness outside it. For n =
            // 10 that makes 10 single sets and 637 unions of 5 to 9 sets, 647 in all.
            if (!(k == 1 || (k >= n - 5 && k <= n - 1)))
                continue;
            ++combinations;
            std::set<uint32_t> u;
            for (int32_t i = 0; i < n; ++i)
                if (mask & (1u << i))
                    for (const TMs& m : all[size_t(i)])
                        u.insert(m.Ms);
            // A union of several sets counts 1 per witness outside it, the main text alone 5, a
            // reading alone 20. For r = 1 the reading {1} gets 20 * 13 = 260 and the other
            // thirteen witnesses 5 * 1 = 5.
            const int32_t w = k > 1 ? 1 : (mask == (1u << r) ? 5 : 20);
            expected[std::vector<uint32_t>(u.begin(), u.end())] += w * (int32_t(nWits) - int32_t(u.size()));
        }
        TGruppenArr gr;
        TStemmaWeighing weighing(gr);
        ASSERT_TRUE(weighing.CloseEntry(readings, present, 5, nullptr));
        EXPECT_EQ(weighing.Registrations(), combinations);
        // Must hold before the loop: equal sizes together with the matching weights show that no
        // group is missing and none is extra.
        ASSERT_EQ(gr.size(), expected.size());
        for (const TGruppe& g : gr) {
            std::vector<uint32_t> key;
            for (const TMs& m : g.Ms)
                key.push_back(m.Ms);
            // The set above sorted its witnesses in ascending order, so a group's own order must
            // be ascending too for its key to be found.
            EXPECT_EQ(g.Value[0], expected[key]);
        }
    }
}

TEST(StemmaWeighing, BottomUpWeightsAndAncestors)
{
    TStemmaFakeSource source({{Wits({1, 2, 3, 4, 5}), {Reading(Wits({1, 2}))}}});
    TGruppenArr gr;
    // The weighing object is gone after this statement; the result stays in gr, which belongs to
    // the test.
    TStemmaWeighing(gr).Read(source, 5);
    // {1} lies in {1,2} (60); its own raw weight is 0
    for (const TGruppe& g : gr)
        if (g.nMs() == 1 && g.Ms[0].Ms == 1) {
            EXPECT_EQ(g.Value[1], 60);
            EXPECT_EQ(g.Value[2], 60);
            // The one ancestor is {1,2}; {3,4,5} does not contain witness 1.
            EXPECT_EQ(g.AllAncestors.size(), 1u);
        }
}

TEST(StemmaWeighing, EscAfterTheThirdBlockKeepsThePartialResult)
{
    std::vector<TStemmaFakeEntry> entries;
    // The readings are {1}, {2}, {3}, {4} and again {1}, one per entry, so the groups tell which
    // entries were weighed.
    for (uint32_t e = 0; e < 5; ++e)
        entries.push_back({Wits({1, 2, 3, 4}), {Reading(Wits({1 + e % 4}))}});
    TStemmaFakeSource source(entries);
    source.EscBetweenAt = 3;
    TGruppenArr gr;
    const auto res = TStemmaWeighing(gr).Read(source, 5);
    EXPECT_TRUE(res.Escaped);
    EXPECT_EQ(res.Readings, 3);
    EXPECT_EQ(source.BlocksRead, 3);
    // 20 * (4 - 1) = 60. Stopping must still weigh the entry whose block was read last.
    EXPECT_EQ(WeightOf(gr, Wits({3})), 60);    // the third entry was closed
    // The group exists because witness 4 is present in the entries read, but no reading has given
    // it weight.
    EXPECT_EQ(WeightOf(gr, Wits({4})), 0);     // the fourth never read
}

TEST(StemmaWeighing, EscInsideALargeEntryStopsWithinIt)
{
    std::vector<TStemmaBlock> blocks;
    std::vector<TMs> present;
    for (uint32_t w = 1; w <= 40; ++w)
        present.push_back({w, 0});
    // Thirty readings and the main text of witnesses 31 to 40 make 31 sets, whose unions leaving
    // out one to five sets number over 200,000. That is enough work for Esc to fall in the middle
    // of it.
    for (uint32_t i = 0; i < 30; ++i)
        blocks.push_back(Reading(Wits({i + 1})));
    TStemmaFakeSource source({{present, blocks}, {present, {Reading(Wits({1, 2}))}}});
    source.EscInsideAt = 2;
    TGruppenArr gr;
    TStemmaWeighing weighing(gr);
    const auto res = weighing.Read(source, 5);
    EXPECT_TRUE(res.Escaped);
    EXPECT_EQ(source.InsideLooks, 2);
    // The 40 present witnesses, then two full stretches of combinations: the first look lets the
    // work go on, the second ends it at once.
    EXPECT_EQ(weighing.Registrations(), 40 + 2 * TStemmaWeighing::CombinationsPerEscapeLook);
    EXPECT_EQ(WeightOf(gr, Wits({1, 2})), -1);  // the next entry was not read
}

TEST(StemmaWeighing, Labels)
{
    // Bit 2 gives "vl.", bit 4 "ac." and bit 8 "pc."; 6 joins the first two in that order. Bit 1
    // leaves no trace in the label, just as it does not tell witnesses apart in the weighing.
    const std::pair<uint8_t, const char*> cases[] = {{2, "12vl."}, {8, "12pc."}, {6, "12vl.ac."}, {1, "12"}};
    for (const auto& [attr, label] : cases)
        EXPECT_EQ(StemmaWitnessLabel({12, attr}), QString::fromLatin1(label));
}

}  // namespace stemma_weighing_test

/*
 * Random adds and shifts run side by side on a TOccurrenceList and on a plain set of single
 * positions, and after every step the set's maximal runs must equal the list's items. Small tables
 * of cases then pin down how stretches merge, how stepping wraps around and how lookup respects
 * the part. Stretches are inclusive at both ends and belong to a part; neither merging nor
 * shifting crosses from one part to another.
 */
#include "editor/usedformats/TOccurrenceList.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <set>
#include <utility>
#include <vector>

// Stands outside the anonymous namespace because GoogleTest finds PrintTo by argument-dependent
// lookup in the namespace of TOccurrence.
void PrintTo(const TOccurrence& o, std::ostream* os)
{
    *os << "(" << o.Part << ": " << o.First << ".." << o.Last << ")";
}

namespace {

using TPositions = std::set<std::pair<int32_t, int32_t>>;  // (part, position)

// The stretches a set of positions makes: its maximal runs.
std::vector<TOccurrence> Runs(const TPositions& model)
{
    // The set is ordered by part and then by position, so one pass is enough: (0,5), (0,6), (0,8)
    // give the runs 5..6 and 8..8.
    std::vector<TOccurrence> runs;
    for (const auto& [part, pos] : model) {
        if (!runs.empty() && runs.back().Part == part && runs.back().Last + 1 == pos)
            runs.back().Last = pos;
        else
            runs.push_back(TOccurrence{part, pos, pos});
    }
    return runs;
}

void ModelAdd(TPositions& model, int32_t part, int32_t first, int32_t last)
{
    for (int32_t p = first; p <= last; ++p)
        model.insert({part, p});
}

// The shift rule on whole stretches, written plainly over the runs.
void ModelShift(TPositions& model, int32_t part, int32_t N, int32_t Diff, int32_t M)
{
    // The start of a stretch decides its fate. With N 10 and M 14, one starting at 15 or later
    // moves by Diff, one starting at 10 to 14 goes entirely even if it ends past 14, and one
    // starting before 10 and reaching it is cut to end at 9.
    TPositions shifted;
    for (TOccurrence o : Runs(model)) {
        if (o.Part == part) {
            if (o.First > M) {
                o.First += Diff;
                o.Last += Diff;
            } else if (o.First >= N) {
                continue;
            } else if (o.Last >= N) {
                o.Last = N - 1;
            }
        }
        ModelAdd(shifted, o.Part, o.First, o.Last);
    }
    model = std::move(shifted);
}

::testing::AssertionResult SortedAndApart(const TOccurrenceList& list)
{
    for (int32_t i = 1; i < list.Count(); ++i) {
        const TOccurrence& a = list[i - 1];
        const TOccurrence& b = list[i];
        // Touching counts as a fault too: after 10..19 the next stretch of the same part may start
        // at 21 but not at 20.
        if (a.First > a.Last || b.Part < a.Part || (b.Part == a.Part && b.First <= a.Last + 1))
            return ::testing::AssertionFailure() << "stretches " << i - 1 << " and " << i << " overlap, touch or are out of order";
    }
    return ::testing::AssertionSuccess();
}

TOccurrenceList ListOf(std::initializer_list<TOccurrence> stretches)
{
    TOccurrenceList list;
    for (const TOccurrence& o : stretches)
        list.Add(o.Part, o.First, o.Last);
    return list;
}

}  // namespace

TEST(TOccurrenceList, RandomAddAndShiftFollowASetOfPositions)
{
    // Fixed seeds make a failure repeatable; the trace names the seed.
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        TOccurrenceList list;
        TPositions model;
        for (int step = 0; step < 300; ++step) {
            const int32_t part = int32_t(rng() % 3);
            const int32_t first = int32_t(rng() % 120) + 10;
            if (rng() % 3 != 0) {
                const int32_t last = first + int32_t(rng() % 8);
                list.Add(part, first, last);
                ModelAdd(model, part, first, last);
            } else {
                // The bytes strictly between N and M became lPC bytes.
                const int32_t M = first + 1 + int32_t(rng() % 8);
                const int32_t lPC = int32_t(rng() % 6);
                // With first 10 and M 14, three bytes lie between; if five replace them, diff is 2
                // and M itself lands on 16.
                const int32_t diff = lPC - (M - first - 1);
                list.Shift(part, first, diff, M);
                ModelShift(model, part, first, diff, M);
            }
            // Asserts rather than expects, since every later step builds on this state.
            ASSERT_TRUE(SortedAndApart(list)) << "step " << step;
            ASSERT_EQ(list.Items(), Runs(model)) << "step " << step;
        }
    }
}

TEST(TOccurrenceList, AddMergesTouchingAndOverlappingStretches)
{
    struct {
        const char* name;
        TOccurrenceList list;
        std::vector<TOccurrence> want;
    } cases[] = {
        {"touching on the right", ListOf({{0, 10, 19}, {0, 20, 25}}), {{0, 10, 25}}},
        {"one apart stays apart", ListOf({{0, 10, 19}, {0, 21, 25}}), {{0, 10, 19}, {0, 21, 25}}},
        {"bridging two", ListOf({{0, 10, 19}, {0, 30, 39}, {0, 18, 31}}), {{0, 10, 39}}},
        {"other parts apart", ListOf({{1, 10, 19}, {0, 20, 25}}), {{0, 20, 25}, {1, 10, 19}}},
        {"inside one", ListOf({{0, 10, 40}, {0, 20, 25}}), {{0, 10, 40}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.list.Items(), c.want);
    }
}

// The caret stands at the end of a place after a step to it.
TEST(TOccurrenceList, NextAndPreviousWrapAround)
{
    // A position counts as standing at the last place whose end it has reached. 35 lies inside the
    // second place but has only passed the end of the first, so next is 1 and previous wraps from
    // 0 to 3.
    const TOccurrenceList list = ListOf({{0, 10, 19}, {0, 30, 39}, {0, 50, 59}, {1, 5, 9}});
    struct {
        const char* name;
        int32_t part, pos, next, previous;
    } cases[] = {
        {"before everything", 0, 0, 0, 3},
        {"at the end of the first", 0, 19, 1, 3},
        {"inside the second", 0, 35, 1, 3},
        {"at the end of the second", 0, 39, 2, 0},
        {"at the end of the third", 0, 59, 3, 1},
        {"at the end of the last", 1, 9, 0, 2},
        {"in a part before the others' places", 1, 0, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(list.Next(c.part, c.pos), c.next);
        EXPECT_EQ(list.Previous(c.part, c.pos), c.previous);
    }
    // An empty list has nowhere to wrap to and answers -1.
    EXPECT_EQ(TOccurrenceList().Next(0, 0), -1);
}

TEST(TOccurrenceList, ContainsOnlyWithinItsPart)
{
    const TOccurrenceList list = ListOf({{0, 10, 19}, {2, 30, 39}});
    EXPECT_TRUE(list.Contains(0, 10));
    EXPECT_TRUE(list.Contains(0, 19));
    EXPECT_FALSE(list.Contains(0, 20));
    // 15 would fall into part 0's stretch, but part 1 has none.
    EXPECT_FALSE(list.Contains(1, 15));
    EXPECT_TRUE(list.Contains(2, 35));
}

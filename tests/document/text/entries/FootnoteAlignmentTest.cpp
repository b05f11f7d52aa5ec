#include "tests/document/FootnoteAlignmentOracle.h"

#include "document/text/entries/FootnoteAlignment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

using namespace FootnoteAlignment;

namespace {

struct TInstance {
    std::vector<int32_t> Entries;
    std::vector<int32_t> Marks;
};

// Entries on words of a text of textWords words; the marks are the same
// words, some shifted by a few words, some dropped, some added elsewhere.
TInstance RandomInstance(std::mt19937& rng, int32_t textWords)
{
    auto pick = [&](int32_t n) { return int32_t(rng() % uint32_t(n)); };
    std::set<int32_t> words;
    const int32_t count = 1 + pick(10);
    while (int32_t(words.size()) < count)
        words.insert(pick(textWords));
    TInstance instance;
    instance.Entries.assign(words.begin(), words.end());
    std::set<int32_t> marks;
    for (int32_t w : words) {
        if (pick(6) == 0)
            continue;  // dropped
        marks.insert(std::clamp(w + (pick(3) == 0 ? pick(9) - 4 : 0), 0, textWords - 1));
    }
    for (int32_t added = pick(3); added > 0; --added)
        marks.insert(pick(textWords));
    while (marks.size() > 12)
        marks.erase(std::prev(marks.end()));
    if (marks.empty())
        marks.insert(pick(textWords));
    instance.Marks.assign(marks.begin(), marks.end());
    return instance;
}

}  // namespace

// The search cuts branches by bounds and by what it remembers per entry;
// on small instances its answer is checked against the full table.
TEST(FootnoteAlignment, FindsTheBandedOptimum)
{
    struct {
        const char* name;
        int32_t textWords;
        uint64_t penalty;
    } kinds[] = {
        {"penalty the text's word count", 300, 300},
        {"penalty 10^9", 300, 1000000000},
        {"short text, crowded marks", 30, 30},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        for (uint32_t seed = 1; seed <= 400; ++seed) {
            SCOPED_TRACE(seed);
            std::mt19937 rng(seed);
            const TInstance x = RandomInstance(rng, kind.textWords);
            const TResult found = Search(x.Entries, x.Marks, kind.penalty);
            ASSERT_FALSE(found.Aborted);
            ASSERT_EQ(found.Cost, BandedAlignmentOptimum(x.Entries, x.Marks, kind.penalty));
            ASSERT_EQ(CostOf(x.Entries, x.Marks, kind.penalty, found.Match), found.Cost);
        }
    }
}

// In 32 bits nine unmatched items at 10^9 each wrap around to less than
// one, and leaving everything unmatched looked cheapest.
TEST(FootnoteAlignment, LargePenaltiesDoNotWrapAround)
{
    const std::vector<int32_t> entries{10, 20, 30, 40, 50};
    const std::vector<int32_t> marks{12, 22, 32, 42};
    const uint64_t r = 1000000000;
    const TResult found = Search(entries, marks, r);
    EXPECT_EQ(found.Cost, BandedAlignmentOptimum(entries, marks, r));
    EXPECT_EQ(found.Cost, r + 8);
    EXPECT_EQ(found.Match, (std::vector<int32_t>{0, 1, 2, 3, Unmatched}));

    EXPECT_EQ(AddCost(None - 1, 5), None);
    EXPECT_EQ(MulCost(uint64_t(1) << 40, int64_t(1) << 30), None);
}

// Many more marks than entries: a wide band, and many ways to end.
TEST(FootnoteAlignment, ReportsEvery128AndStopsWhenAsked)
{
    std::vector<int32_t> entries, marks;
    for (int32_t k = 0; k < 120; ++k)
        marks.push_back(3 * k + 1);
    for (int32_t k = 0; k < 12; ++k)
        entries.push_back(marks[size_t(k) * 5] + 1);
    const uint64_t r = 360;
    const TResult whole = Search(entries, marks, r);
    ASSERT_GT(whole.Evaluated, 2 * ReportEvery);
    EXPECT_EQ(whole.Cost, BandedAlignmentOptimum(entries, marks, r));

    std::vector<int64_t> reports;
    TObserver observer;
    observer.Report = [&](int64_t n) {
        reports.push_back(n);
        return n == 2 * ReportEvery;
    };
    const TResult stopped = Search(entries, marks, r, observer);
    EXPECT_TRUE(stopped.Aborted);
    EXPECT_TRUE(stopped.Match.empty());
    EXPECT_EQ(stopped.Cost, None);
    EXPECT_EQ(reports, (std::vector<int64_t>{ReportEvery, 2 * ReportEvery}));
    EXPECT_EQ(stopped.Evaluated, 2 * ReportEvery);
}

// A thousand entries, a fifth of their marks moved and five marks more:
// the search recurses about once per entry and mark, which the sanitised
// test build checks for the stack as well.
TEST(FootnoteAlignment, AThousandEntries)
{
    std::mt19937 rng(1000);
    std::vector<int32_t> entries;
    std::set<int32_t> marks;
    for (int32_t k = 0; k < 1000; ++k) {
        const int32_t w = k * 12 + 1 + int32_t(rng() % 8);
        entries.push_back(w);
        marks.insert(rng() % 5 == 0 ? w + int32_t(rng() % 7) - 3 : w);
    }
    while (marks.size() < 1005)
        marks.insert(int32_t(rng() % 12000));
    const std::vector<int32_t> markWords(marks.begin(), marks.end());
    const TResult found = Search(entries, markWords, 12000);
    EXPECT_EQ(found.Cost, BandedAlignmentOptimum(entries, markWords, 12000));
    EXPECT_EQ(CostOf(entries, markWords, 12000, found.Match), found.Cost);
}

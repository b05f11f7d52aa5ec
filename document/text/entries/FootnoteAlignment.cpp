// The search for the cheapest alignment of entries and marks inside the
// band. It recurses once per entry or mark passed, so its depth stays below
// the two counts together; everything else lives in the search object,
// which keeps each frame to two indexes and a this pointer.
#include "document/text/entries/FootnoteAlignment.h"

#include <algorithm>
#include <cstdlib>

namespace FootnoteAlignment {

uint64_t AddCost(uint64_t a, uint64_t b)
{
    return a > None - b ? None : a + b;
}

uint64_t MulCost(uint64_t r, int64_t n)
{
    if (n <= 0 || r == 0)
        return 0;
    return r > None / uint64_t(n) ? None : r * uint64_t(n);
}

int32_t BandWidth(int32_t entries, int32_t marks)
{
    return (3 * std::abs(entries - marks) + 6) / 2;
}

namespace {

enum class TMove : uint8_t { Unknown, Match, SkipMark, SkipEntry };

// The cheapest rest from entry i and mark j, for every pair inside the
// band, each worked out once. Remembering only the best start per entry
// and jumping there from lower marks assumed that the rest from a lower
// mark cannot be cheaper than the jump; leaving fewer marks behind often
// makes it so, and the jump then moved entries off the marks they stood on.
class TSearch {
public:
    TSearch(std::span<const int32_t> W, std::span<const int32_t> M, uint64_t r, const TObserver& observer)
        : FW(W), FM(M), FR(r), FObserver(observer), FnE(int32_t(W.size())), FnF(int32_t(M.size())),
          FBand(BandWidth(FnE, FnF)), FRest(size_t(FnE) * size_t(2 * FBand + 1), None),
          FMove(FRest.size(), TMove::Unknown)
    {
    }

    TResult Run()
    {
        TResult result;
        result.Cost = Rest(0, 0);
        result.Evaluated = FCount;
        result.Aborted = FAborted;
        if (FAborted) {
            result.Cost = None;
            return result;
        }
        result.Match.assign(size_t(FnE), Unmatched);
        for (int32_t i = 0, j = 0; i < FnE && j < FnF;) {
            switch (FMove[Cell(i, j)]) {
            case TMove::Match: result.Match[size_t(i)] = j; ++i; ++j; break;
            case TMove::SkipMark: ++j; break;
            default: ++i; break;
            }
        }
        return result;
    }

private:
    uint64_t Rest(int32_t i, int32_t j);
    uint64_t Complete(int32_t i, int32_t j);
    // Pairs with |i - j| <= band, i < nE, j < nF only.
    size_t Cell(int32_t i, int32_t j) const { return size_t(i) * size_t(2 * FBand + 1) + size_t(j - i + FBand); }

    std::span<const int32_t> FW, FM;
    uint64_t FR;
    const TObserver& FObserver;
    int32_t FnE, FnF, FBand;
    std::vector<uint64_t> FRest;
    std::vector<TMove> FMove;
    int64_t FCount = 0;
    bool FAborted = false;
};

// Once either list is used up, everything left of the other stays unmatched.
uint64_t TSearch::Complete(int32_t i, int32_t j)
{
    ++FCount;
    if (FCount % ReportEvery == 0 && FObserver.Report && FObserver.Report(FCount))
        FAborted = true;
    return MulCost(FR, int64_t(FnE - i) + (FnF - j));
}

uint64_t TSearch::Rest(int32_t i, int32_t j)
{
    if (FAborted)
        return None;
    if (i >= FnE || j >= FnF)
        return Complete(std::min(i, FnE), std::min(j, FnF));
    const size_t cell = Cell(i, j);
    if (FMove[cell] != TMove::Unknown)
        return FRest[cell];
    TMove move = TMove::Match;
    uint64_t best = AddCost(uint64_t(std::abs(int64_t(FW[size_t(i)]) - FM[size_t(j)])), Rest(i + 1, j + 1));
    if (j - i < FBand) {
        const uint64_t leaveMark = AddCost(FR, Rest(i, j + 1));
        if (leaveMark < best) {
            best = leaveMark;
            move = TMove::SkipMark;
        }
    }
    if (i - j < FBand) {
        const uint64_t leaveEntry = AddCost(FR, Rest(i + 1, j));
        if (leaveEntry < best) {
            best = leaveEntry;
            move = TMove::SkipEntry;
        }
    }
    if (FAborted || (FObserver.Settled && FObserver.Settled())) {
        FAborted = true;
        return None;
    }
    FRest[cell] = best;
    FMove[cell] = move;
    return best;
}

}  // namespace

TResult Search(std::span<const int32_t> entryWords, std::span<const int32_t> markWords, uint64_t Penalty,
               const TObserver& observer)
{
    if (entryWords.empty() || markWords.empty())
        return {std::vector<int32_t>(entryWords.size(), Unmatched),
                MulCost(Penalty, int64_t(entryWords.size()) + int64_t(markWords.size())), 0, false};
    return TSearch(entryWords, markWords, Penalty, observer).Run();
}

uint64_t CostOf(std::span<const int32_t> entryWords, std::span<const int32_t> markWords, uint64_t Penalty,
                std::span<const int32_t> Match)
{
    if (Match.size() != entryWords.size())
        return None;
    uint64_t cost = 0;
    int32_t matched = 0, lastMark = -1;
    for (size_t i = 0; i < Match.size(); ++i) {
        const int32_t j = Match[i];
        if (j == Unmatched) {
            cost = AddCost(cost, Penalty);
            continue;
        }
        if (j <= lastMark || j >= int32_t(markWords.size()))
            return None;
        lastMark = j;
        ++matched;
        cost = AddCost(cost, uint64_t(std::abs(int64_t(entryWords[i]) - markWords[size_t(j)])));
    }
    return AddCost(cost, MulCost(Penalty, int64_t(markWords.size()) - matched));
}

}  // namespace FootnoteAlignment

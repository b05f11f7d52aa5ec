#include "print/pagestate/TMainTextEdits.h"

#include <algorithm>
#include <climits>

void TMainTextEdits::Note(int32_t N, int32_t M, int32_t lPC)
{
    FEdits.push_back({N, M, lPC});
    if (int32_t(FEdits.size()) > MaxKept) {
        FEdits.pop_front();
        ++FDropped;
    }
}

std::optional<int32_t> TMainTextEdits::Carry(int64_t mark, int64_t to, int32_t A) const
{
    if (!CanCarry(mark) || !CanCarry(to) || to < mark)
        return std::nullopt;
    if (A < 1)
        return A;
    for (size_t i = FirstSince(mark); i < FirstSince(to); ++i) {
        const TEdit& e = FEdits[i];
        if (A >= e.M)
            A += e.Diff();
        else if (A > e.N)
            return std::nullopt;
    }
    return A;
}

// Each edit's new bytes end at N + lPC; later edits move that end, and an
// end inside a later replaced range goes to that range's new end.
int32_t TMainTextEdits::UnchangedFrom(int64_t mark) const
{
    if (!CanCarry(mark))
        return INT32_MAX;
    int32_t from = 0;
    for (size_t i = FirstSince(mark); i < FEdits.size(); ++i) {
        const TEdit& e = FEdits[i];
        if (from >= e.M)
            from += e.Diff();
        else if (from > e.N)
            from = e.N + e.lPC + 1;
        from = std::max(from, e.N + e.lPC + 1);
    }
    return from;
}

/*
 * Logs edits in order and replays those after a mark to move a position to the present.
 */
#include "document/TMainTextChanges.h"

#include <algorithm>

void TMainTextChanges::Note(int32_t N, int32_t M, int32_t lPC)
{
    FChanges.push_back({N, M, lPC});
    if (int32_t(FChanges.size()) > MaxKept) {
        FChanges.pop_front();
        ++FDropped;
    }
}

int32_t TMainTextChanges::CarryOver(const TChange& c, int32_t A)
{
    if (A <= c.N)
        return A;
    // With N 10, M 15 and lPC 2, four bytes became two, so position 20 moves to 18.
    if (A >= c.M)
        return A + c.lPC - (c.M - c.N - 1);
    return c.N + 1;
}

int32_t TMainTextChanges::Carry(int64_t mark, int32_t A) const
{
    if (A < 1)
        return A;
    // Forgotten edits shift the indices, so FDropped is subtracted from the mark.
    for (size_t i = size_t(std::max<int64_t>(mark - FDropped, 0)); i < FChanges.size(); ++i)
        A = CarryOver(FChanges[i], A);
    return A;
}

int32_t TMainTextChanges::UnchangedFrom(int64_t mark) const
{
    int32_t from = 0;
    for (size_t i = size_t(std::max<int64_t>(mark - FDropped, 0)); i < FChanges.size(); ++i) {
        const TChange& c = FChanges[i];
        // The limit found so far must pass through this edit before the two are compared, since
        // both must be positions in the same text.
        if (from > 0)
            from = CarryOver(c, from);
        from = std::max(from, c.N + c.lPC + 1);
    }
    return from;
}

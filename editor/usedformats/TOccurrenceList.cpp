#include "editor/usedformats/TOccurrenceList.h"

#include <algorithm>

void TOccurrenceList::Add(int32_t part, int32_t first, int32_t last)
{
    // The first stretch of the part that ends no earlier than one before first.
    auto lo = std::partition_point(FItems.begin(), FItems.end(), [&](const TOccurrence& o) {
        return o.Part < part || (o.Part == part && o.Last < first - 1);
    });
    auto hi = lo;
    while (hi != FItems.end() && hi->Part == part && hi->First <= last + 1) {
        first = std::min(first, hi->First);
        last = std::max(last, hi->Last);
        ++hi;
    }
    lo = FItems.erase(lo, hi);
    FItems.insert(lo, TOccurrence{part, first, last});
}

// Only the stretches of the part from the first one reaching N on change;
// the search for it is binary, as a full read shifts every list per paragraph.
void TOccurrenceList::Shift(int32_t part, int32_t N, int32_t Diff, int32_t M)
{
    auto it = std::partition_point(FItems.begin(), FItems.end(), [&](const TOccurrence& o) {
        return o.Part < part || (o.Part == part && o.Last < N);
    });
    if (it != FItems.end() && it->Part == part && it->First < N) {
        it->Last = N - 1;
        ++it;
    }
    auto gone = it;
    while (gone != FItems.end() && gone->Part == part && gone->First <= M)
        ++gone;
    it = FItems.erase(it, gone);
    if (Diff != 0)
        for (; it != FItems.end() && it->Part == part; ++it) {
            it->First += Diff;
            it->Last += Diff;
        }
}

bool TOccurrenceList::Contains(int32_t part, int32_t pos) const
{
    return std::any_of(FItems.begin(), FItems.end(),
                       [&](const TOccurrence& o) { return o.Part == part && o.First <= pos && pos <= o.Last; });
}

int32_t TOccurrenceList::Reached(int32_t part, int32_t pos) const
{
    int32_t i = 0;
    const int32_t n = Count();
    while (i < n && FItems[size_t(i)].Part < part)
        ++i;
    while (i < n && FItems[size_t(i)].Part == part && FItems[size_t(i)].Last <= pos)
        ++i;
    return i;
}

int32_t TOccurrenceList::Next(int32_t part, int32_t pos) const
{
    if (IsEmpty())
        return -1;
    const int32_t i = Reached(part, pos);
    return i < Count() ? i : 0;
}

// The caret sits at the end of the current stretch, so the one before it
// is two places back.
int32_t TOccurrenceList::Previous(int32_t part, int32_t pos) const
{
    if (IsEmpty())
        return -1;
    const int32_t i = Reached(part, pos);
    return i >= 2 ? i - 2 : Count() - 1;
}

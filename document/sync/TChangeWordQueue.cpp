#include "document/sync/TChangeWordQueue.h"

#include <algorithm>
#include <tuple>

namespace {

bool Below(const TChangeWord& a, const TChangeWord& b)
{
    return std::tie(a.W1, a.W21, a.W22) < std::tie(b.W1, b.W21, b.W22);
}

// 64-bit sums: a long queue of large shifts must not wrap.
int64_t Shift(const TChangeWord& c)
{
    return int64_t(c.W22) - int64_t(c.W21);
}

// A word position in the numbering with k applied, moved to the numbering
// without it. Words behind k's new words move back by k's shift; a position
// among k's new words (which have no number of their own before k) moves
// back too, but never before k's start. Comparing against k's old end
// instead, as one might, put a position just behind an insertion before
// the insertion and left a position just behind a deletion where it was,
// so stored words outside every change were taken as changed.
int32_t MovedBack(const TChangeWord& k, int32_t p)
{
    const int32_t s = int32_t(Shift(k));
    if (k.W22 <= p)
        return p - s;
    if (k.W21 <= p)
        return std::max(p - s, k.W1);
    return p;
}

}  // namespace

void TChangeWordQueue::Add(TChangeWord W)
{
    MergeAround(InsertSorted(ToStoredNumbering(W)));
}

// Through the records in order, each moving the change back over itself;
// the new words' end keeps its distance to the old end.
TChangeWord TChangeWordQueue::ToStoredNumbering(TChangeWord W) const
{
    for (const TChangeWord& k : FRecords) {
        W.W1 = MovedBack(k, W.W1);
        const int32_t b = MovedBack(k, W.W21);
        W.W22 -= W.W21 - b;
        W.W21 = b;
    }
    return W;
}

size_t TChangeWordQueue::InsertSorted(const TChangeWord& W)
{
    const auto at = std::find_if(FRecords.begin(), FRecords.end(), [&W](const TChangeWord& k) { return !Below(k, W); });
    const auto inserted = FRecords.insert(at, W);
    return size_t(inserted - FRecords.begin());
}

// The records that overlap or touch the new one at i become one record
// carrying their summed shift. A record that begins one word after the new
// one ends is kept apart: merging across that untouched word would put it
// inside the merged range, and an entry on it would keep its old number. A shift that removes more than the merged
// range holds ends where it starts.
void TChangeWordQueue::MergeAround(size_t i)
{
    const TChangeWord added = FRecords[i];
    size_t l = i;
    while (l + 1 < FRecords.size() && FRecords[l + 1].W1 <= added.W21)
        ++l;
    size_t j = i;
    while (j > 0 && FRecords[j - 1].W21 >= added.W1)
        --j;
    if (j == l)
        return;
    int64_t S = 0;
    int32_t a = FRecords[j].W1;
    int32_t b = FRecords[j].W21;
    for (size_t k = j; k <= l; ++k) {
        S += Shift(FRecords[k]);
        a = std::min(a, FRecords[k].W1);
        b = std::max(b, FRecords[k].W21);
    }
    const TChangeWord merged = int64_t(b) + S >= a ? TChangeWord{a, b, int32_t(int64_t(b) + S)}
                                                   : TChangeWord{a, int32_t(int64_t(a) - S), a};
    FRecords[j] = merged;
    FRecords.erase(FRecords.begin() + std::ptrdiff_t(j + 1), FRecords.begin() + std::ptrdiff_t(l + 1));
}

int32_t TChangeWordQueue::CorrectWort(int32_t W) const
{
    int64_t R = W;
    for (const TChangeWord& k : FRecords) {
        if (W < k.W21)
            break;
        R += Shift(k);
    }
    return int32_t(R);
}

bool TChangeWordQueue::DirtyWords(int32_t W1, int32_t W2) const
{
    return std::any_of(FRecords.begin(), FRecords.end(), [W1, W2](const TChangeWord& k) {
        return !(k.W21 < W1 && k.W22 < W1) && !(W2 < k.W1);
    });
}

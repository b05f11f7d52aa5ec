#include "witnesses/collation/CollationRecords.h"

namespace {

constexpr int32_t MostMatchesMoved = 8;

bool IsKind(const std::vector<TCompareRec>& recs, int64_t r, TChangeKind kind)
{
    return r >= 0 && r < int64_t(recs.size()) && recs[size_t(r)].Kind == kind;
}

// The item of the change record that pairs with a matched item: the
// witness's item of an add, the main text's of a delete.
bool PairsWith(TDiffData& data, const TCompareRec& match, const TCompareRec& change)
{
    return change.Kind == ckAdd ? data.Equal(match.oldIndex1, change.oldIndex2)
                                : data.Equal(change.oldIndex1, match.oldIndex2);
}

// Rewrites recs[i..j], a match at i and changes of one kind at j, with m
// matches among the changes: the changes first, then the m matches, each
// paired with one of the last m changed items in turn.
void MoveMatchesBehind(std::vector<TCompareRec>& recs, size_t i, size_t j, TChangeKind kind)
{
    std::vector<TCompareRec> matches;
    for (size_t r = i; r <= j; ++r) {
        if (recs[r].Kind == ckNone)
            matches.push_back(recs[r]);
    }
    const size_t m = matches.size();
    const int32_t before1 = recs[i].oldIndex1 - 1;
    const int32_t before2 = recs[i].oldIndex2 - 1;
    std::vector<TCompareRec> changed;
    for (size_t r = i; r + m <= j; ++r) {
        TCompareRec rec;
        rec.Kind = kind;
        rec.oldIndex1 = kind == ckAdd ? before1 : recs[r].oldIndex1;
        rec.oldIndex2 = kind == ckAdd ? recs[r].oldIndex2 : before2;
        changed.push_back(rec);
    }
    for (size_t t = 0; t < m; ++t) {
        TCompareRec rec;
        const TCompareRec& partner = recs[j - m + 1 + t];
        rec.oldIndex1 = kind == ckAdd ? matches[t].oldIndex1 : partner.oldIndex1;
        rec.oldIndex2 = kind == ckAdd ? partner.oldIndex2 : matches[t].oldIndex2;
        changed.push_back(rec);
    }
    std::copy(changed.begin(), changed.end(), recs.begin() + i);
}

// Whether the matches of recs[i..j] pair in turn with its last changed
// items, all of which are changes.
bool PairsBehind(const std::vector<TCompareRec>& recs, size_t i, size_t j, TDiffData& data)
{
    std::vector<size_t> matches;
    for (size_t r = i; r <= j; ++r) {
        if (recs[r].Kind == ckNone)
            matches.push_back(r);
    }
    const size_t m = matches.size();
    if (m == 0 || j + 1 < i + 2 * m)
        return false;
    for (size_t t = 0; t < m; ++t) {
        const TCompareRec& change = recs[j - m + 1 + t];
        if (change.Kind == ckNone || !PairsWith(data, recs[matches[t]], change))
            return false;
    }
    return true;
}

// Rewrites recs[s..j]: the first run from s, k matches at i, the second run
// to j; the matched words pair with the first run's first k items.
void MoveMatchesAhead(std::vector<TCompareRec>& recs, size_t s, size_t i, size_t k, size_t j, TChangeKind kind)
{
    std::vector<TCompareRec> changed;
    for (size_t t = 0; t < k; ++t) {
        TCompareRec rec;
        rec.oldIndex1 = kind == ckAdd ? recs[i + t].oldIndex1 : recs[s + t].oldIndex1;
        rec.oldIndex2 = kind == ckAdd ? recs[s + t].oldIndex2 : recs[i + t].oldIndex2;
        changed.push_back(rec);
    }
    const int32_t before1 = changed.back().oldIndex1;
    const int32_t before2 = changed.back().oldIndex2;
    for (size_t r = s + k; r <= j; ++r) {
        if (r >= i && r < i + k) {
            TCompareRec rec = recs[r];
            rec.Kind = kind;
            (kind == ckAdd ? rec.oldIndex1 : rec.oldIndex2) = kind == ckAdd ? before1 : before2;
            changed.push_back(rec);
            continue;
        }
        TCompareRec rec = recs[r];
        (kind == ckAdd ? rec.oldIndex1 : rec.oldIndex2) = kind == ckAdd ? before1 : before2;
        changed.push_back(rec);
    }
    std::copy(changed.begin(), changed.end(), recs.begin() + s);
}

// Tries a merge at the matches starting at i; true when one was made.
bool MergeAt(std::vector<TCompareRec>& recs, size_t i, TDiffData& data)
{
    if (i == 0 || recs[i].Kind != ckNone)
        return false;
    const TChangeKind kind = recs[i - 1].Kind;
    if (kind != ckAdd && kind != ckDelete)
        return false;
    size_t k = 0;
    while (k < size_t(MostMatchesMoved) && IsKind(recs, int64_t(i + k), ckNone))
        ++k;
    if (k == 0 || !IsKind(recs, int64_t(i + k), kind))
        return false;
    size_t j = i + k;
    while (IsKind(recs, int64_t(j + 1), kind))
        ++j;
    auto pairs = [&](size_t first) {
        for (size_t t = 0; t < k; ++t) {
            if (!PairsWith(data, recs[i + t], recs[first + t]))
                return false;
        }
        return true;
    };
    if (j - (i + k) + 1 >= k && pairs(j - k + 1)) {
        MoveMatchesBehind(recs, i, j, kind);
        return true;
    }
    size_t s = i - 1;
    while (s > 0 && recs[s - 1].Kind == kind)
        --s;
    if (i - s >= k && pairs(s)) {
        MoveMatchesAhead(recs, s, i, k, j, kind);
        return true;
    }
    // Matches scattered over a longer change: an added passage that holds
    // words like the ones after it ("had ears to" before "ears to") may have
    // them matched one by one inside it, which cuts it into pieces.
    for (size_t m = k;;) {
        size_t more = 0;
        while (m + more < size_t(MostMatchesMoved) && IsKind(recs, int64_t(j + 1 + more), ckNone))
            ++more;
        if (more == 0 || !IsKind(recs, int64_t(j + 1 + more), kind))
            return false;
        m += more;
        j += more + 1;
        while (IsKind(recs, int64_t(j + 1), kind))
            ++j;
        if (PairsBehind(recs, i, j, data)) {
            MoveMatchesBehind(recs, i, j, kind);
            return true;
        }
    }
}

}  // namespace

void MergeAcrossMatches(std::vector<TCompareRec>& recs, TDiffData& data)
{
    // A merged run may merge again with the next one, whose matches the
    // loop meets further on.
    for (size_t i = 1; i < recs.size(); ++i)
        MergeAt(recs, i, data);
}

int32_t SafeSyncPoint(const std::vector<TCompareRec>& recs, int32_t half1, int32_t half2)
{
    int32_t sync = -1;
    for (size_t r = 0; r < recs.size(); ++r) {
        const TCompareRec& rec = recs[r];
        if ((half1 >= 0 && rec.oldIndex1 >= half1) || (half2 >= 0 && rec.oldIndex2 >= half2))
            break;
        const bool inRun = rec.Kind == ckNone && IsKind(recs, int64_t(r) + 1, ckNone) &&
                           (r == 0 || IsKind(recs, int64_t(r) - 1, ckNone));
        if (inRun)
            sync = int32_t(r);
    }
    return sync;
}

/*
 * Collects the readings of the variants entry by entry and turns them into weighed witness groups.
 * Read gathers the blocks of one entry, CloseEntry forms unions of its readings, and Register adds
 * each union's weight to the group with exactly those witnesses. When all entries are closed,
 * ComputeAncestors links each group to the larger ones that contain it. FIndex holds positions in
 * FGr, so both are cleared together and groups are only appended during a run.
 */
#include "witnesses/stemma/TStemmaWeighing.h"

#include "witnesses/stemma/TStemmaSource.h"

#include <algorithm>

namespace stemma_weighing_detail {
using TStemmaBits = std::vector<uint64_t>;

int32_t StemmaIndexInPresent(const std::vector<TMs>& P, const TMs& m)
{
    for (size_t i = 0; i < P.size(); ++i)
        if (IsSameWitness(P[i], m))
            return int32_t(i);
    return -1;
}

// The sizes of reading combinations weighed in an entry of n readings:
// 1 and n - 5 to n - 1, each once.
std::vector<int32_t> StemmaCombinationSizes(int32_t n)
{
    // Size n is left out: that union holds all present witnesses and would weigh 0. n = 10 gives 1
    // and 5 to 9, n = 3 gives 1 and 2.
    std::vector<int32_t> sizes{1};
    for (int32_t k = std::max(2, n - 5); k <= n - 1; ++k)
        sizes.push_back(k);
    return sizes;
}
}  // namespace stemma_weighing_detail

std::string TStemmaWeighing::Key(const std::vector<TMs>& sorted)
{
    std::string key;
    key.reserve(sorted.size() * 5);
    for (const TMs& m : sorted) {
        // Each witness takes the same number of bytes, so no separator is needed and two lists
        // share a key only when they are equal. The list must be normalised first.
        key.append(reinterpret_cast<const char*>(&m.Ms), sizeof m.Ms);
        key.push_back(char(m.Attr));
    }
    return key;
}

void TStemmaWeighing::Register(std::vector<TMs> Mss, int32_t Weight)
{
    if (Mss.empty())
        return;
    Mss = StemmaSortedWitnesses(std::move(Mss));
    ++FRegistrations;
    std::string key = Key(Mss);
    auto it = FIndex.find(key);
    if (it == FIndex.end()) {
        // The index is taken before the group is appended, so it is the position the group is
        // about to get.
        it = FIndex.emplace(std::move(key), int32_t(FGr.size())).first;
        TGruppe g;
        g.Ms = std::move(Mss);
        FGr.push_back(std::move(g));
    }
    FGr[size_t(it->second)].Value[0] += Weight;
}

bool TStemmaWeighing::CloseEntry(std::vector<std::vector<TMs>> R, const std::vector<TMs>& P, int32_t TextValidity,
                                 TStemmaSource* Source)
{
    using namespace stemma_weighing_detail;
    const std::vector<TMs> present = StemmaSortedWitnesses(P);
    const size_t words = (present.size() + 63) / 64;
    const int32_t r = int32_t(R.size());
    // One bit set for each reading over the sorted present list, plus a last one at index r for
    // the main text: the present witnesses that no reading names.
    std::vector<TStemmaBits> bits(size_t(r) + 1, TStemmaBits(words, 0));
    TStemmaBits named(words, 0);
    for (int32_t i = 0; i < r; ++i)
        for (const TMs& m : R[size_t(i)])
            if (const int32_t at = StemmaIndexInPresent(present, m); at >= 0) {
                bits[size_t(i)][size_t(at) / 64] |= uint64_t(1) << (at % 64);
                named[size_t(at) / 64] |= uint64_t(1) << (at % 64);
            }
    for (size_t w = 0; w < words; ++w)
        bits[size_t(r)][w] = ~named[w];
    // Clears the bits beyond the last witness, which the complement has set: of 70 witnesses the
    // second word keeps 6 bits. At a multiple of 64 the mask would be 0 and wipe a full word,
    // hence the test.
    if (present.size() % 64 != 0)
        bits[size_t(r)][words - 1] &= (uint64_t(1) << (present.size() % 64)) - 1;

    const int32_t n = r + 1;
    const int32_t nP = int32_t(present.size());
    int32_t sinceLook = 0;
    TStemmaBits u(words);
    std::vector<TMs> mss;
    for (const int32_t k : StemmaCombinationSizes(n)) {
        if (k > n)
            continue;
        std::vector<int32_t> c(static_cast<size_t>(k), 0);
        for (int32_t i = 0; i < k; ++i)
            c[size_t(i)] = i;
        while (true) {
            std::fill(u.begin(), u.end(), 0);
            for (const int32_t i : c)
                for (size_t w = 0; w < words; ++w)
                    u[w] |= bits[size_t(i)][w];
            mss.clear();
            for (int32_t i = 0; i < nP; ++i)
                if ((u[size_t(i) / 64] >> (i % 64)) & 1)
                    mss.push_back(present[size_t(i)]);
            const int32_t w = k > 1 ? 1 : (c[0] == r ? TextValidity : VariantWeight);
            // The fewer present witnesses share a reading, the more it weighs: 3 of 10 in a single
            // variant give 20 * 7 = 140, while a union of several readings with 5 of 10 gives 1 *
            // 5.
            Register(mss, w * (nP - int32_t(mss.size())));
            if (Source != nullptr && ++sinceLook >= CombinationsPerEscapeLook) {
                sinceLook = 0;
                // What was registered before the stop stays in the groups.
                if (Source->EscapePressed(true))
                    return false;
            }
            // the next combination in lexical order
            int32_t i = k - 1;
            // Finds the last position that can still grow and restarts those after it: with n = 4
            // and k = 2, {0,3} is followed by {1,2}. When none can grow, this size is done.
            while (i >= 0 && c[size_t(i)] == n - k + i)
                --i;
            if (i < 0)
                break;
            ++c[size_t(i)];
            for (int32_t j = i + 1; j < k; ++j)
                c[size_t(j)] = c[size_t(j - 1)] + 1;
        }
    }
    return true;
}

TStemmaWeighing::TResult TStemmaWeighing::Read(TStemmaSource& Source, int32_t TextValidity)
{
    FGr.clear();
    FIndex.clear();
    FRegistrations = 0;
    TResult res;
    std::vector<TMs> P;
    std::vector<std::vector<TMs>> R;
    int32_t lastEntry = -2;
    const int32_t length = std::max(Source.Length(), 1);
    TStemmaBlock block;
    int32_t at = 0;
    while (!res.Escaped && Source.NextBlock(at, block)) {
        // Moves on by at least one position even if a block ends before at, so the loop cannot
        // stall.
        at = std::max(block.B2 + 1, at + 1);
        Source.Progress(int32_t(int64_t(block.B1) * 100 / length));
        if (block.Entry > lastEntry) {
            // A new entry start closes the one before. On the first block R and P are empty, and
            // Register ignores the empty set.
            if (!CloseEntry(std::move(R), P, TextValidity, &Source)) {
                res.Escaped = true;
                break;
            }
            R.clear();
            Source.AdvancePresent(block.Entry, P);
            // Weight 0 still creates the group, so each present witness has a group of its own,
            // from which TStemmaTree::Layout starts.
            for (const TMs& m : P)
                Register({m}, 0);
            lastEntry = block.Entry;
        }
        if (block.Reading) {
            ++res.Readings;
            std::vector<TMs> kept;
            for (const TMs& m : block.Mss)
                if (stemma_weighing_detail::StemmaIndexInPresent(P, m) >= 0)
                    kept.push_back(m);
            // A reading left without present witnesses is still added and counts in the number of
            // combinations.
            R.push_back(std::move(kept));
        }
        if (Source.EscapePressed(false))
            res.Escaped = true;
    }
    // The last entry has no successor to close it. After Esc between blocks, the readings gathered
    // so far are weighed without further looks at Esc; after Esc inside CloseEntry, R has been
    // moved away and is empty, so nothing is weighed twice.
    if (!res.Escaped && lastEntry >= -1)
        res.Escaped = !CloseEntry(std::move(R), P, TextValidity, &Source);
    else if (res.Escaped && !R.empty())
        CloseEntry(std::move(R), P, TextValidity, nullptr);
    ComputeAncestors();
    return res;
}

void TStemmaWeighing::ComputeAncestors()
{
    for (TGruppe& g : FGr) {
        g.Value[1] = g.Value[2] = g.Value[0];
        g.AllAncestors.clear();
    }
    for (size_t i = 0; i < FGr.size(); ++i)
        for (size_t j = 0; j < FGr.size(); ++j)
            if (j != i && FGr[j].nMs() > FGr[i].nMs() && FGr[j].Contains(FGr[i])) {
                FGr[i].AllAncestors.push_back(int32_t(j));
                // Adds raw weights only, so the order of the groups does not matter: raw 60 inside
                // one larger group of raw 10 gives 70.
                FGr[i].Value[1] += FGr[j].Value[0];
            }
    for (TGruppe& g : FGr)
        g.Value[2] = g.Value[1];
}

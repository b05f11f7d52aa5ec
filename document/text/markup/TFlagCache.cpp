#include "document/text/markup/TFlagCache.h"

#include "document/text/store/TFile.h"

#include <QByteArray>
#include <algorithm>
#include <cstdlib>

namespace {

// True when bytes hold a brace paired with a letter other than F: an
// opening "{" + letter or a closing letter + "}". Font spans open no level,
// so changes to them alone leave every stack as it was.
bool PairsAreaLetter(const QByteArray& bytes)
{
    for (qsizetype i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == '{' && bytes[i + 1] != 'F')
            return true;
        if (bytes[i + 1] == '}' && bytes[i] != 'F')
            return true;
    }
    return false;
}

}  // namespace

// The entries are looked at in their order until the first at or after A,
// as a walk from an entry before A is the usual case; a group wholly before
// A offers its highest position, the last entry holding it.
TFlagCache::TEntry TFlagCache::StartFor(int32_t A) const
{
    // The stacks are copied once, at the end: a copy per entry passed cost
    // more than the whole walk on a long text.
    // A place just asked about nearby is as good a start as any entry.
    for (const TEntry& entry : FRecent)
        if (entry.Pos > 0 && std::abs(int64_t(A) - entry.Pos) <= RefreshFrom)
            return entry;
    const TEntry* start = nullptr;
    int32_t startPos = 0;
    int64_t distance = std::abs(int64_t(A) - 1);
    auto offer = [&](size_t k, int32_t pos) {
        if (pos > 0 && std::abs(int64_t(A) - pos) <= distance) {
            start = &FEntries[k];
            startPos = pos;
            distance = std::abs(int64_t(A) - pos);
        }
    };
    bool done = false;
    for (size_t g = 0; g < FGroups.size() && !done; ++g) {
        const TGroup& group = FGroups[g];
        if (A > 0 && group.High < A) {
            if (group.Low > 0)
                offer(size_t(group.HighAt), group.High);
            continue;
        }
        for (size_t k = g * GroupSize; k < GroupEnd(g); ++k) {
            const int32_t pos = PosAt(k);
            offer(k, pos);
            if (pos >= A) {
                done = true;
                break;
            }
        }
    }
    for (const TEntry& entry : FRecent) {
        if (entry.Pos > 0 && std::abs(int64_t(A) - entry.Pos) < distance) {
            start = &entry;
            startPos = entry.Pos;
            distance = std::abs(int64_t(A) - entry.Pos);
        }
    }
    return start != nullptr ? TEntry{startPos, start->Flags} : TEntry{1, {}};
}

void TFlagCache::Store(int32_t A, const TTextFlags& flags)
{
    if (A <= 0)
        return;
    const size_t k = size_t(A / BlockSize);
    if (k >= FEntries.size()) {
        FEntries.resize(k + 1);
        FGroups.resize(k / GroupSize + 1);
    }
    const int32_t pos = PosAt(k);
    if (pos == 0 || std::abs(int64_t(A) - pos) > RefreshFrom) {
        Settle(k / GroupSize);
        FEntries[k] = {A, flags};
        Bound(k / GroupSize);
    }
    for (const TEntry& recent : FRecent)
        if (recent.Pos == A)
            return;
    FRecent[FNextRecent] = {A, flags};
    FNextRecent = (FNextRecent + 1) % RecentCount;
}

void TFlagCache::InvalidateFlagBuffer(int32_t A)
{
    for (size_t g = 0; g < FGroups.size(); ++g) {
        if (FGroups[g].Low == 0 || FGroups[g].High <= A)
            continue;
        Settle(g);
        for (size_t k = g * GroupSize; k < GroupEnd(g); ++k)
            if (FEntries[k].Pos > A)
                FEntries[k] = {};
        Bound(g);
    }
    for (TEntry& entry : FRecent)
        if (entry.Pos > A)
            entry = {};
}

const std::vector<TFlagCache::TEntry>& TFlagCache::Entries() const
{
    for (size_t g = 0; g < FGroups.size(); ++g)
        Settle(g);
    return FEntries;
}

// The bytes N and M stay; the pairs across them are looked at too, because
// an edit next to a brace gives it a new letter. This is wider than looking
// at the changed bytes alone, which misses a letter replaced beside its
// brace.
void TFlagCache::BeforeInsert(TFile& text, int32_t N, int32_t M, const char* PC, int32_t lPC)
{
    if (FEntries.empty() && std::none_of(FRecent.begin(), FRecent.end(), [](const TEntry& e) { return e.Pos > 0; }))
        return;
    const QByteArray before = text.GetAnsiString(N, M);
    QByteArray after;
    after.reserve(lPC + 2);
    after += char(text.GetChar(N));
    after.append(PC, lPC);
    after += char(text.GetChar(M));
    if (PairsAreaLetter(before) || PairsAreaLetter(after))
        InvalidateFlagBuffer(N);
    else
        Shift(N, M, lPC - (M - N - 1));
}

void TFlagCache::Shift(int32_t N, int32_t M, int32_t delta)
{
    for (size_t g = 0; g < FGroups.size(); ++g) {
        TGroup& group = FGroups[g];
        if (group.Low == 0 || group.High <= N)
            continue;
        if (group.Low > M) {
            group.Low += delta;
            group.High += delta;
            group.Moved += delta;
            continue;
        }
        Settle(g);
        for (size_t k = g * GroupSize; k < GroupEnd(g); ++k)
            Shift(FEntries[k], N, M, delta);
        Bound(g);
    }
    for (TEntry& entry : FRecent)
        Shift(entry, N, M, delta);
}

void TFlagCache::Shift(TEntry& entry, int32_t N, int32_t M, int32_t delta)
{
    if (entry.Pos > M)
        entry.Pos += delta;
    else if (entry.Pos > N)
        entry = {};
}

size_t TFlagCache::GroupEnd(size_t g) const
{
    return std::min(FEntries.size(), (g + 1) * GroupSize);
}

// Gives the group's entries their positions, so that one of them can change.
void TFlagCache::Settle(size_t g) const
{
    TGroup& group = FGroups[g];
    if (group.Moved == 0)
        return;
    for (size_t k = g * GroupSize; k < GroupEnd(g); ++k)
        if (FEntries[k].Pos != 0)
            FEntries[k].Pos += group.Moved;
    group.Moved = 0;
}

void TFlagCache::Bound(size_t g)
{
    TGroup& group = FGroups[g];
    group.Low = group.High = 0;
    for (size_t k = g * GroupSize; k < GroupEnd(g); ++k) {
        const int32_t pos = PosAt(k);
        if (pos == 0)
            continue;
        if (group.Low == 0 || pos < group.Low)
            group.Low = pos;
        if (pos >= group.High) {
            group.High = pos;
            group.HighAt = int32_t(k);
        }
    }
}

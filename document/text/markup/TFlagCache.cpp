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

TFlagCache::TEntry TFlagCache::StartFor(int32_t A) const
{
    // The stacks are copied once, at the end: a copy per entry passed cost
    // more than the whole walk on a long text.
    // A place just asked about nearby is as good a start as any entry.
    for (const TEntry& entry : FRecent)
        if (entry.Pos > 0 && std::abs(int64_t(A) - entry.Pos) <= RefreshFrom)
            return entry;
    const TEntry* start = nullptr;
    int64_t distance = std::abs(int64_t(A) - 1);
    for (const TEntry& entry : FEntries) {
        if (entry.Pos > 0 && std::abs(int64_t(A) - entry.Pos) <= distance) {
            start = &entry;
            distance = std::abs(int64_t(A) - entry.Pos);
        }
        if (entry.Pos >= A)
            break;
    }
    for (const TEntry& entry : FRecent) {
        if (entry.Pos > 0 && std::abs(int64_t(A) - entry.Pos) < distance) {
            start = &entry;
            distance = std::abs(int64_t(A) - entry.Pos);
        }
    }
    return start != nullptr ? *start : TEntry{1, {}};
}

void TFlagCache::Store(int32_t A, const TTextFlags& flags)
{
    if (A <= 0)
        return;
    const size_t k = size_t(A / BlockSize);
    if (k >= FEntries.size())
        FEntries.resize(k + 1);
    TEntry& entry = FEntries[k];
    if (entry.Pos == 0 || std::abs(int64_t(A) - entry.Pos) > RefreshFrom)
        entry = {A, flags};
    for (const TEntry& recent : FRecent)
        if (recent.Pos == A)
            return;
    FRecent[FNextRecent] = {A, flags};
    FNextRecent = (FNextRecent + 1) % RecentCount;
}

void TFlagCache::InvalidateFlagBuffer(int32_t A)
{
    for (TEntry& entry : FEntries)
        if (entry.Pos > A)
            entry = {};
    for (TEntry& entry : FRecent)
        if (entry.Pos > A)
            entry = {};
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
    for (TEntry& entry : FEntries)
        Shift(entry, N, M, delta);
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

// The flag cache's groups against the plain cache they stand for: every
// entry moved, emptied or kept one by one at each change, the start of a
// walk chosen by a pass over every entry.
#include "document/text/markup/TFlagCache.h"
#include "document/text/store/TFile.h"
#include "support/TTestContext.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <array>
#include <cstdlib>
#include <random>

namespace {

// The cache as it was before entries went into groups.
class TPlainFlagCache {
public:
    using TEntry = TFlagCache::TEntry;

    TEntry StartFor(int32_t A) const
    {
        for (const TEntry& entry : FRecent)
            if (entry.Pos > 0 && std::abs(int64_t(A) - entry.Pos) <= TFlagCache::RefreshFrom)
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
        for (const TEntry& entry : FRecent)
            if (entry.Pos > 0 && std::abs(int64_t(A) - entry.Pos) < distance) {
                start = &entry;
                distance = std::abs(int64_t(A) - entry.Pos);
            }
        return start != nullptr ? *start : TEntry{1, {}};
    }

    void Store(int32_t A, const TTextFlags& flags)
    {
        if (A <= 0)
            return;
        const size_t k = size_t(A / TFlagCache::BlockSize);
        if (k >= FEntries.size())
            FEntries.resize(k + 1);
        TEntry& entry = FEntries[k];
        if (entry.Pos == 0 || std::abs(int64_t(A) - entry.Pos) > TFlagCache::RefreshFrom)
            entry = {A, flags};
        for (const TEntry& recent : FRecent)
            if (recent.Pos == A)
                return;
        FRecent[FNextRecent] = {A, flags};
        FNextRecent = (FNextRecent + 1) % FRecent.size();
    }

    void InvalidateFlagBuffer(int32_t A)
    {
        for (TEntry& entry : FEntries)
            if (entry.Pos > A)
                entry = {};
        for (TEntry& entry : FRecent)
            if (entry.Pos > A)
                entry = {};
    }

    // A change that leaves every stack as it was: the bytes strictly between
    // N and M become lPC others.
    void Shift(int32_t N, int32_t M, int32_t lPC)
    {
        const int32_t delta = lPC - (M - N - 1);
        auto shift = [&](TEntry& entry) {
            if (entry.Pos > M)
                entry.Pos += delta;
            else if (entry.Pos > N)
                entry = {};
        };
        for (TEntry& entry : FEntries)
            shift(entry);
        for (TEntry& entry : FRecent)
            shift(entry);
    }

    const std::vector<TEntry>& Entries() const { return FEntries; }

private:
    std::vector<TEntry> FEntries;
    std::array<TEntry, 4> FRecent{};
    size_t FNextRecent = 0;
};

void ExpectSameEntries(const TFlagCache& cache, const TPlainFlagCache& plain)
{
    const auto& a = cache.Entries();
    const auto& b = plain.Entries();
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); ++k) {
        ASSERT_EQ(a[k].Pos, b[k].Pos) << "entry " << k;
        ASSERT_EQ(a[k].Flags.FF, b[k].Flags.FF) << "entry " << k;
    }
}

}  // namespace

// Stores, changes of every size (within one entry, across many groups, at
// the text's start and end), emptied tails and questions anywhere, the
// starts compared at each question, the entries now and then.
TEST(TFlagCache, GroupsKeepWhatThePlainCacheKeeps)
{
    TTestContext test;
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        auto below = [&](int32_t n) { return int32_t(random() % uint32_t(std::max(n, 1))); };
        // A text without markup: every change moves entries, none empties
        // the stacks after it.
        const QByteArray bytes(1500000 + below(600000), 'a');
        auto text = TFile::CreateVirtual(bytes.constData(), int32_t(bytes.size()));
        TFlagCache cache;
        TPlainFlagCache plain;
        uint32_t stamp = 0;
        for (int step = 0; step < 2000; ++step) {
            const int32_t last = text->PosLast();
            const int choice = below(20);
            if (choice < 8) {
                // In order along the text now and then, as a walk stores.
                const int32_t A = choice < 2 ? below(3) - 1 : below(last + 2);
                TTextFlags flags;
                flags.FF = ++stamp;
                cache.Store(A, flags);
                plain.Store(A, flags);
            } else if (choice < 16) {
                const int32_t N = below(last - 1);
                const int32_t width = below(4) == 0 ? below(60000) : below(40);
                const int32_t M = std::min(N + 1 + width, last);
                const QByteArray inserted(below(4) == 0 ? below(60000) : below(20), 'b');
                cache.BeforeInsert(*text, N, M, inserted.constData(), int32_t(inserted.size()));
                plain.Shift(N, M, int32_t(inserted.size()));
                text->Insert(N, M, inserted.constData());
                if (text->PosLast() < 200000)
                    break;
            } else if (choice < 17) {
                const int32_t A = below(last + 1);
                cache.InvalidateFlagBuffer(A);
                plain.InvalidateFlagBuffer(A);
            } else {
                for (int q = 0; q < 20; ++q) {
                    const int32_t A = q == 0 ? below(3) - 1 : below(last + 1);
                    const TFlagCache::TEntry a = cache.StartFor(A);
                    const TFlagCache::TEntry b = plain.StartFor(A);
                    ASSERT_EQ(a.Pos, b.Pos) << "start for " << A << " at step " << step;
                    ASSERT_EQ(a.Flags.FF, b.Flags.FF) << "start for " << A << " at step " << step;
                }
            }
            // Seldom: reading the entries gives every group its offset.
            if (step % 50 == 49)
                ExpectSameEntries(cache, plain);
            if (::testing::Test::HasFatalFailure())
                FAIL() << "step " << step;
        }
        ExpectSameEntries(cache, plain);
    }
}

/*
 * Keeps blocks in memory, ordered by start position, and answers reads by joining them with bytes
 * from the store. FBytes must follow each insertion and removal, because Keep measures the
 * capacity by it.
 */
#include "document/container/TKeptBlocks.h"

#include "document/text/store/TFile.h"

#include <algorithm>
#include <cstring>

void TKeptBlocks::Keep(int32_t start, const QByteArray& bytes)
{
    // The first block kept at a position wins; one that would exceed Capacity is skipped, which
    // costs only a later store read.
    if (bytes.isEmpty() || FBytes + bytes.size() > Capacity || FBlocks.contains(start))
        return;
    FBlocks.emplace(start, bytes);  // shared, not copied
    FBytes += bytes.size();
}

void TKeptBlocks::Read(TFile& store, int32_t pos, int32_t count, char* dest) const
{
    const int32_t end = pos + count;
    while (pos < end) {
        // The block before upper_bound is the last one starting at or before pos. With 50 bytes
        // kept at 100, reading 60 from 120 copies 30 here and fetches 30 from the store.
        auto next = FBlocks.upper_bound(pos);
        if (next != FBlocks.begin()) {
            const auto& [start, bytes] = *std::prev(next);
            if (pos < start + bytes.size()) {
                const int32_t take = std::min<int32_t>(end, start + int32_t(bytes.size())) - pos;
                memcpy(dest, bytes.constData() + (pos - start), size_t(take));
                pos += take, dest += take;
                continue;
            }
        }
        const int32_t take = (next == FBlocks.end() ? end : std::min(end, next->first)) - pos;
        const QByteArray read = store.GetAnsiString(pos, pos + take - 1);
        memcpy(dest, read.constData(), size_t(std::min<qsizetype>(take, read.size())));
        pos += take, dest += take;
    }
}

void TKeptBlocks::DropWithin(int32_t from, int32_t to)
{
    for (auto k = FBlocks.lower_bound(from); k != FBlocks.end() && k->first < to;) {
        // A block reaching beyond to stays, as does one that starts before from.
        if (k->first + k->second.size() <= to) {
            FBytes -= k->second.size();
            k = FBlocks.erase(k);
        } else {
            ++k;
        }
    }
}

void TKeptBlocks::Clear()
{
    FBlocks.clear();
    FBytes = 0;
}

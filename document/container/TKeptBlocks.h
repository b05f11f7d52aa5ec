#pragma once

#include <QByteArray>
#include <cstdint>
#include <map>

class TFile;

// Blocks of a store read by one pass and kept for the next pass over the
// same bytes: the container's index pass reads every part once, and the
// copy of each part then takes its bytes from here instead of reading the
// file a second time. Holds at most Capacity bytes; what it does not hold
// is read from the store. Its owner clears it whenever the store changes.
class TKeptBlocks {
public:
    static constexpr int64_t Capacity = int64_t(64) << 20;

    void Keep(int32_t start, const QByteArray& bytes);
    // count bytes from pos: kept ones copied, the others read from store.
    void Read(TFile& store, int32_t pos, int32_t count, char* dest) const;
    // Blocks wholly inside from .. to - 1 are not needed again.
    void DropWithin(int32_t from, int32_t to);
    void Clear();
    int64_t Bytes() const { return FBytes; }

private:
    std::map<int32_t, QByteArray> FBlocks;  // by first position
    int64_t FBytes = 0;
};

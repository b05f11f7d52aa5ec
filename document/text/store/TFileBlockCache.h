#pragma once

#include <cstdint>
#include <vector>

class TFileOps;

// The last blocks read from a store's file. Short reads near each other
// (the markup walks read a few KB around every entry, again and again) are
// then served from memory instead of one system call per stretch between
// pending pieces. The file's bytes change only where the store writes them
// or swaps its file; the store empties the cache there.
class TFileBlockCache {
public:
    static constexpr int32_t BlockSize = 8192;
    static constexpr int32_t Blocks = 8;
    // Longer reads go to the file directly and leave the cache alone.
    static constexpr int32_t LongestCachedRead = 2 * BlockSize;

    // Copies the file bytes physical..physical+count-1 to dest. False when
    // they are not all in the file or a read failed: dest is then undefined
    // and the caller reads directly.
    bool Copy(TFileOps& ops, int fd, int32_t physical, int32_t count, char* dest);
    void Clear();

private:
    struct TBlock {
        int32_t Index = -1;   // block number in the file, -1 unused
        int32_t Valid = 0;    // bytes read into the block
        uint32_t Used = 0;    // stamp of the last use
    };

    const TBlock* Find(TFileOps& ops, int fd, int32_t index);

    std::vector<char> FBytes;  // Blocks * BlockSize once used
    TBlock FBlocks[Blocks];
    uint32_t FClock = 0;
};

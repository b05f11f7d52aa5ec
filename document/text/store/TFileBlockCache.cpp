/*
 * Answers short reads from fixed-size blocks of the file kept in memory. Copy splits a request at
 * block borders and asks Find for one block per pass; Find returns a held block or reads it into a
 * slot. A slot's position in FBlocks also gives the place of its bytes in FBytes.
 */
#include "document/text/store/TFileBlockCache.h"

#include "platform/storage/TFileOps.h"

#include <algorithm>
#include <cstring>

bool TFileBlockCache::Copy(TFileOps& ops, int fd, int32_t physical, int32_t count, char* dest)
{
    if (physical < 0 || count < 0 || count > LongestCachedRead)
        return false;
    while (count > 0) {
        const int32_t index = physical / BlockSize;
        const TBlock* block = Find(ops, fd, index);
        // With physical 8190 and count 10, the first pass takes 2 bytes at offset 8190 of block 0,
        // the next 8 from the start of block 1.
        const int32_t offset = physical - index * BlockSize;
        const int32_t take = std::min(count, BlockSize - offset);
        if (block == nullptr || offset + take > block->Valid)
            return false;
        memcpy(dest, FBytes.data() + (block - FBlocks) * BlockSize + offset, size_t(take));
        physical += take, dest += take, count -= take;
    }
    return true;
}

void TFileBlockCache::Clear()
{
    for (TBlock& block : FBlocks)
        block = TBlock{};
}

// The block with the given number, read into the least recently used slot
// when it is not held; null when the read failed.
const TFileBlockCache::TBlock* TFileBlockCache::Find(TFileOps& ops, int fd, int32_t index)
{
    TBlock* slot = FBlocks;
    for (TBlock& block : FBlocks) {
        if (block.Index == index) {
            block.Used = ++FClock;
            return &block;
        }
        // Unused slots have stamp 0, so they are filled before a used block is dropped.
        if (block.Used < slot->Used)
            slot = &block;
    }
    if (FBytes.empty())
        FBytes.resize(size_t(Blocks) * BlockSize);
    char* bytes = FBytes.data() + (slot - FBlocks) * BlockSize;
    const ssize_t got = PReadAll(ops, fd, bytes, BlockSize, off_t(index) * BlockSize);
    // The failed read may have overwritten part of the slot, so its old entry must go too.
    if (got < 0) {
        *slot = TBlock{};
        return nullptr;
    }
    *slot = TBlock{index, int32_t(got), ++FClock};
    return slot;
}

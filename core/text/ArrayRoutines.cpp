#include "core/text/ArrayRoutines.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace {

int32_t CheckedBlockSize(int64_t bytes)
{
    if (bytes < 0 || bytes > std::numeric_limits<int32_t>::max())
        throw std::bad_alloc();
    return int32_t(bytes);
}

}  // namespace

int32_t IndexOfInt(const TIntegerArr& arr, int32_t value)
{
    const auto it = std::find(arr.begin(), arr.end(), value);
    return it == arr.end() ? -1 : int32_t(it - arr.begin());
}

void AddIntUnique(TIntegerArr& arr, int32_t value)
{
    if (IndexOfInt(arr, value) < 0)
        arr.push_back(value);
}

void ResizeBlock(void*& p, int32_t oldSize, int32_t newSize)
{
    void* fresh = nullptr;
    if (newSize > 0) {
        fresh = std::malloc(size_t(newSize));
        if (fresh == nullptr)
            throw std::bad_alloc();
        if (p != nullptr && oldSize > 0)
            std::memcpy(fresh, p, size_t(std::min(oldSize, newSize)));
    }
    // Any block we hold is ours, whatever size the caller believes it has:
    // freeing it only for a positive oldSize would leak an empty block.
    std::free(p);
    p = fresh;
}

void GrowBlock(void*& p, int32_t elemSize, int32_t& count, int32_t newCount)
{
    const int64_t elem = std::max(elemSize, 0);
    const int64_t targetCount = std::max<int64_t>(newCount < 0 ? int64_t(count) + 1 : newCount, 0);
    if (targetCount > std::numeric_limits<int32_t>::max())
        throw std::bad_alloc();
    const bool hadBlock = p != nullptr;
    const int64_t usedBytes = hadBlock ? int64_t(std::max(count, 0)) * elem : 0;
    // An empty block still has its 1 byte; its size must be known to copy it.
    const int32_t oldSize = hadBlock ? CheckedBlockSize(std::max<int64_t>(usedBytes, 1)) : 0;
    const int64_t targetBytes = targetCount * elem;
    ResizeBlock(p, oldSize, CheckedBlockSize(std::max<int64_t>(targetBytes, 1)));
    if (targetBytes > usedBytes)
        std::memset(static_cast<char*>(p) + usedBytes, 0, size_t(targetBytes - usedBytes));
    count = int32_t(targetCount);
}

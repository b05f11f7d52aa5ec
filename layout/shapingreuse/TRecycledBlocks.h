#pragma once

#include <cstddef>
#include <new>
#include <vector>

// Memory blocks of one size kept for reuse by the thread that freed them:
// a line of the shaping engine makes a few dozen runs and frees them all
// at its end, more blocks of a size than the allocator keeps at hand. At
// most Capacity blocks are kept; the rest go back to the allocator, and so
// do the kept ones when the thread ends. For class-level operators new and
// delete of classes of exactly Size bytes. Under the address sanitizer
// nothing is kept, so that it still sees a block used after it was freed.
#if defined(__SANITIZE_ADDRESS__)
#define RECYCLED_BLOCKS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RECYCLED_BLOCKS_SANITIZED 1
#endif
#endif

template <size_t Size>
class TRecycledBlocks {
public:
#ifdef RECYCLED_BLOCKS_SANITIZED
    static constexpr size_t Capacity = 0;
#else
    static constexpr size_t Capacity = 256;
#endif

    static void* Take()
    {
        std::vector<void*>& kept = Kept().Blocks;
        if (kept.empty())
            return ::operator new(Size);
        void* block = kept.back();
        kept.pop_back();
        return block;
    }

    static void Give(void* block) noexcept
    {
        std::vector<void*>& kept = Kept().Blocks;
        if (kept.size() < Capacity)
            kept.push_back(block);  // room reserved: no allocation
        else
            ::operator delete(block);
    }

private:
    struct TKept {
        TKept() { Blocks.reserve(Capacity); }
        ~TKept()
        {
            for (void* block : Blocks)
                ::operator delete(block);
        }
        std::vector<void*> Blocks;
    };

    static TKept& Kept()
    {
        thread_local TKept kept;
        return kept;
    }
};

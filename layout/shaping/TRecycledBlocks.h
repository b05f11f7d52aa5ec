#pragma once

#include <cstddef>
#include <new>
#include <vector>

// Memory blocks of one size kept for reuse by the thread that freed them:
// a line of the shaping engine makes a few dozen runs and frees them all
// at its end, more blocks of a size than the allocator keeps at hand. At
// most Capacity blocks are kept; the rest go back to the allocator, and so
// do the kept ones when the thread ends. For class-level operators new and
// delete of classes of exactly Size bytes.
template <size_t Size>
class TRecycledBlocks {
public:
    static constexpr size_t Capacity = 256;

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

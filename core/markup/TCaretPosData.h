#pragma once

#include <cstdint>
#include <vector>

// The caret blocks of one line around a caret stop: one block per run of
// stops in the same direction, in pixels. Left and Right span all blocks;
// nX is the block holding the caret.
class TCaretPosData {
public:
    struct TBlock {
        int32_t Left = 0;
        int32_t Right = 0;
    };

    bool RTL = false;
    std::vector<TBlock> Blocks;
    int32_t Left = 0;
    int32_t Right = 0;
    int32_t nX = 0;

    void Assign(const TCaretPosData& cp) { *this = cp; }
};

#pragma once

#include "witnesses/stemma/TStemmaTree.h"

#include <cstdint>
#include <vector>

// The index of the group of exactly the witnesses Nums (in group order); -1 for none.
inline int32_t StemmaGroupOf(const TStemmaTree& tree, const std::vector<uint32_t>& nums)
{
    for (size_t i = 0; i < tree.Gr.size(); ++i) {
        std::vector<uint32_t> have;
        for (const TMs& m : tree.Gr[i].Ms)
            have.push_back(m.Ms);
        if (have == nums)
            return int32_t(i);
    }
    return -1;
}

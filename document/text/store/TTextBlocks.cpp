/*
 * Hands out pointers into a window of the text and reads a new window, starting at p, when the
 * held one does not serve.
 */
#include "document/text/store/TTextBlocks.h"

#include "document/text/store/TFile.h"

#include <algorithm>

namespace {

constexpr int32_t LargestBlock = 1 << 18;

}  // namespace

const uint8_t* TTextBlocks::Hold(int32_t p, int32_t& heldEnd)
{
    const int32_t last = FF.PosLast();
    if (p < 0 || p >= last)
        return nullptr;
    // With FEnd 4096 in a longer text, p 4092 is still served, while 4093 needs a new read.
    const bool held = FBytes != nullptr && FFirst <= p && p < FEnd && (p + CharBytes <= FEnd || FEnd == last);
    if (!held) {
        const int32_t count = std::min(FBlock, last - p);
        FBytes = FF.ScanBytes(p, count, FScratch);
        if (FBytes == nullptr)
            return nullptr;
        FFirst = p;
        FEnd = p + count;
        FBlock = std::min(FBlock * 2, LargestBlock);
    }
    heldEnd = FEnd;
    return reinterpret_cast<const uint8_t*>(FBytes) + (p - FFirst);
}

#pragma once

#include <cstdint>
#include <vector>

class TFile;

// Reads a store's text in blocks for a scan from left to right: in memory
// the bytes are read where they lie; from a file the blocks begin small, as
// most scans stop close by, and double with each read up to a limit.
class TTextBlocks {
public:
    // Bytes enough for the longest UTF-8 character.
    static constexpr int32_t CharBytes = 4;

    explicit TTextBlocks(TFile& f) : FF(f) {}

    // The text bytes from p to heldEnd (exclusive); heldEnd leaves room for
    // a whole character at p or is the text's end. Null when p is outside
    // the text or the store can only be read through its own GetString.
    const uint8_t* Hold(int32_t p, int32_t& heldEnd);

private:
    TFile& FF;
    std::vector<char> FScratch;
    const char* FBytes = nullptr;  // the text bytes FFirst..FEnd-1
    int32_t FFirst = 0, FEnd = 0;
    int32_t FBlock = 4096;         // bytes the next read takes
};

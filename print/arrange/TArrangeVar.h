#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

class TTeil;

// The working record of one arrangement of a page. Heights in fine units;
// the arrays are indexed by side 1 and 2 (0 unused).
struct TArrangeVar {
    using TSides = std::array<int32_t, 3>;

    bool ErsteAnm = false;      // the next block placed is its document's first
    bool AbstFixed = false;     // the previous part had a fixed distance
    bool Page2IsEmpty = false;
    int32_t i = 0;              // current document, from 1
    int32_t S = 1;              // current side
    int32_t nAnmAN = 0;         // current part in print order, from 1
    int32_t ZweiteSeiteAb = 0;  // first document of the second side
    TSides nAbst{}, GesAbst{};  // stretchable gaps counted so far, and in all
    TSides nBlck{}, GesBlck{};  // blocks counted so far, and in all
    TSides PZ1{};               // running page line
    TSides H{};                 // bottom of what is placed
    TSides TxtH{};              // bottom of the text blocks
    TSides HDiff{};             // free space, negative on overflow
    TSides PgBottom{};
    std::array<bool, 3> BlockExists{};
    int32_t UmbH1 = 0, UmbH2 = 0;  // split part: height kept on side 1, moved to side 2
    int32_t LstInt2 = 0, Diff1 = 0, Diff2 = 0;
    int32_t Int2 = 0;  // largest gap asked by parts off the page since the last block
    TTeil* UmbTlAN = nullptr;
    TTeil* LstTlAN = nullptr;
    TTeil* UmbTlAN12 = nullptr;
    TTeil* UmbTlAN21 = nullptr;
    TTeil* UmbTlAN22 = nullptr;
    std::vector<int32_t> LayoutPO;  // per document (index from 1): the document whose format governs it
    int32_t Flgs = 0;               // the mode
};

// Values a placement leaves for "none".
constexpr int32_t NoHeader = std::numeric_limits<int32_t>::min();
constexpr int32_t UndefinedPageLine = std::numeric_limits<int32_t>::min();

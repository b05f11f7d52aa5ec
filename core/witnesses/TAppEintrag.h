#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

// The parameters of an entry or cross-reference tag: the main-text words
// W1..W2 it refers to (W2 >= W1), its 16-bit flag and two offsets.
struct TAppEintrag {
    static constexpr uint16_t DirtyFlag = 0x08;  // the words changed after the text was made

    int32_t W1 = 0;
    int32_t W2 = 0;
    uint16_t Flag = 0;
    int32_t Offset1 = 0;
    int32_t Offset2 = -1;
};

// One hyphenation item of an entry: a break at Pos written as Brk, at most
// seven bytes of marked-up text; an empty break in a tag reads as the soft
// hyphen escape "^-".
struct TEintragHyphenationItem {
    static constexpr int32_t MaxBrk = 7;  // bytes

    int32_t Pos = 0;
    QByteArray Brk;
};

// The hyphenation items of an entry, from its H (first list) and I (second
// list) parameters.
struct TEintragHyphenation {
    std::vector<TEintragHyphenationItem> H1;
    std::vector<TEintragHyphenationItem> H2;
};

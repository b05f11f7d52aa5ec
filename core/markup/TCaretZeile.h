#pragma once

#include <cstdint>
#include <vector>

class TCaretPosData;

// One caret stop of a laid-out line: its text position and the x extent of
// its character in layout units, left and right edge in visual order
// (FX2 below FX1 marks a right-to-left glyph).
struct TCaretPos {
    int32_t FA = 0;
    int32_t FX1 = 0;
    int32_t FX2 = 0;
    uint8_t Flg = 0;  // bit 0: inside a right-to-left run
};

// The caret stops of one laid-out line. Stops 1..N are the characters;
// pixel positions are the layout units less the scroll offset, times
// UHR2Px, rounded half to even. Indexes outside Pos read as 0.
class TCaretZeile {
public:
    int32_t FMaxX = 0;
    int32_t N = 0;
    std::vector<TCaretPos> Pos;
    bool RTL = false;
    double UHR2Px = 1.0;  // pixels per layout unit
    int32_t OffsX = 0;    // layout units

    int32_t A(int32_t i) const;
    int32_t X1(int32_t i) const;
    int32_t X2(int32_t i) const;
    int32_t Pos2X1(int32_t textPos) const;
    int32_t Pos2X2(int32_t textPos) const;
    void InsertBefore(int32_t textPos, int32_t diff);

    // The caret stop for pixel x; -1 with hover when x is on no stop.
    // outA receives the text position after the stop, cpx its right pixel
    // edge; cpd (may be nullptr) the caret blocks.
    int32_t X2Pos(int32_t x, int32_t& outA, int32_t& cpx, TCaretPosData* cpd, bool hover) const;
    void GetCaretBlockExtensions(int32_t i, TCaretPosData& cpd) const;

private:
    bool InRange(int32_t i) const { return i >= 0 && i < int32_t(Pos.size()); }
    int32_t LastEntry() const { return int32_t(Pos.size()) - 1; }
    int32_t ToPixel(int32_t layoutX) const;
    int32_t StopBefore(int32_t textPos) const;
    bool StartsBlock(int32_t j) const;  // a jump over another stop
};

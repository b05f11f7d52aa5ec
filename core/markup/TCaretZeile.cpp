/*
 * Maps between text positions and horizontal pixels for the caret stops of one line. Stored layout
 * coordinates pass through ToPixel, and lookup, hit testing and block building all compare the
 * resulting pixels. X2Pos finds the stop for a pixel and can pass it on to
 * GetCaretBlockExtensions, which splits the line into blocks around it. Only InsertBefore changes
 * the stops.
 */
#include "core/markup/TCaretZeile.h"

#include "core/markup/TCaretPosData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr int32_t MaxInt = std::numeric_limits<int32_t>::max();
constexpr int32_t MinInt = std::numeric_limits<int32_t>::min();

bool StrictlyBetween(int64_t value, int64_t a, int64_t b)
{
    return std::min(a, b) < value && value < std::max(a, b);
}

}  // namespace

int32_t TCaretZeile::A(int32_t i) const
{
    return InRange(i) ? Pos[size_t(i)].FA : 0;
}

int32_t TCaretZeile::X1(int32_t i) const
{
    return InRange(i) ? ToPixel(Pos[size_t(i)].FX1) : 0;
}

int32_t TCaretZeile::X2(int32_t i) const
{
    return InRange(i) ? ToPixel(Pos[size_t(i)].FX2) : 0;
}

int32_t TCaretZeile::Pos2X1(int32_t textPos) const
{
    return textPos <= 0 ? 0 : X1(StopBefore(textPos));
}

int32_t TCaretZeile::Pos2X2(int32_t textPos) const
{
    return textPos <= 0 ? 0 : X2(StopBefore(textPos));
}

void TCaretZeile::InsertBefore(int32_t textPos, int32_t diff)
{
    for (TCaretPos& stop : Pos) {
        // A stop exactly at textPos stays put. The unsigned sum wraps instead of overflowing, and
        // a negative diff works too: 10 with -3 gives 7.
        if (stop.FA > textPos)
            stop.FA = int32_t(uint32_t(stop.FA) + uint32_t(diff));
    }
}

int32_t TCaretZeile::X2Pos(int32_t x, int32_t& outA, int32_t& cpx, TCaretPosData* cpd, bool hover) const
{
    int32_t result;
    if (x == MaxInt) {
        result = hover ? -1 : std::max(N, 0);
    } else if (x <= MinInt + 1) {
        result = hover ? -1 : 0;
    } else {
        result = hover ? -1 : 1;
        int64_t best = MaxInt;
        for (int32_t i = 1; i <= N; ++i) {
            const int32_t x1 = X1(i);
            const int32_t x2 = X2(i);
            const bool inside = StrictlyBetween(x, x1, x2);
            int64_t distance = (int64_t(x1) + x2) / 2 - x;
            // The sign tells the side of the middle and must survive. For a stop from 10 to 20, x
            // = 12 gives 3, cut to 1 so that this stop beats its neighbours; x = 18 gives -3.
            if (distance > 0 && inside)
                distance = 1;
            if (std::llabs(distance) < std::llabs(best) && (!hover || inside)) {
                result = i;
                best = distance;
            }
        }
        // The caret goes before the chosen character when x lies on its
        // leading half, which for a right-to-left stop is the right one.
        if (result >= 0) {
            // With N at 0 the result is still the initial 1, so this test must come before the
            // read of Pos.
            if (N == 0 || result > LastEntry())
                --result;
            else if (((Pos[size_t(result)].Flg & 1) != 0) == (best <= 0))
                --result;
        }
    }
    if (cpd)
        GetCaretBlockExtensions(result, *cpd);
    // A hover miss still returns -1, but cpx and outA then describe stop 0.
    cpx = X2(std::max(result, 0));
    outA = A(std::max(result, 0)) + 1;
    return result;
}

void TCaretZeile::GetCaretBlockExtensions(int32_t i, TCaretPosData& cpd) const
{
    cpd.RTL = RTL;
    cpd.Blocks.clear();
    cpd.nX = 0;
    // A caret at stop i stands before entry i + 1; 64 bits keep the sum from overflowing.
    const int64_t caretStop = int64_t(i) + 1;
    bool previousReversed = false;
    for (int32_t j = 1; j <= LastEntry(); ++j) {
        // An entry of no width takes over the direction before it, so it does not split a reversed
        // run.
        const bool reversed = X2(j) < X1(j) || (previousReversed && X2(j) == X1(j));
        // Opening a block at both entries leaves the one after the caret alone in its block: for i
        // = 2, entry 3.
        const bool caretBlock = j == caretStop || j == caretStop + 1;
        if (cpd.Blocks.empty() || reversed != previousReversed || caretBlock || StartsBlock(j)) {
            cpd.Blocks.push_back({X1(j), X1(j)});
            if (j == caretStop)
                cpd.nX = int32_t(cpd.Blocks.size()) - 1;
        }
        // In a reversed run Right ends up smaller than Left, which is why the totals below compare
        // both edges.
        cpd.Blocks.back().Right = X2(j);
        previousReversed = reversed;
    }
    // Behind the last entry no block holds the caret, and nX is one past the end of Blocks.
    if (caretStop > LastEntry())
        cpd.nX = int32_t(cpd.Blocks.size());
    cpd.Left = MaxInt;
    cpd.Right = MinInt;
    for (const TCaretPosData::TBlock& block : cpd.Blocks) {
        cpd.Left = std::min({cpd.Left, block.Left, block.Right});
        cpd.Right = std::max({cpd.Right, block.Left, block.Right});
    }
}

int32_t TCaretZeile::ToPixel(int32_t layoutX) const
{
    const double pixel = std::nearbyint((double(layoutX) - double(OffsX)) * UHR2Px);  // halves to even
    // Written as a negation so that NaN also ends here and never reaches the cast.
    if (!(pixel >= double(MinInt)))
        return MinInt;
    return pixel > double(MaxInt) ? MaxInt : int32_t(pixel);
}

// The first stop whose text position is textPos or more, else stop N.
int32_t TCaretZeile::StopBefore(int32_t textPos) const
{
    const int32_t stops = std::min(N, int32_t(Pos.size()));
    for (int32_t i = 0; i < stops; ++i) {
        // With stops at 5 and 7, textPos 6 finds the one at 7.
        if (A(i) >= textPos)
            return i;
    }
    return N;
}

// A gap of more than a pixel that holds the left edge of another stop: the
// line jumps there, as around an embedded run of the other direction.
bool TCaretZeile::StartsBlock(int32_t j) const
{
    const int32_t left = X1(j);
    const int32_t previousRight = X2(j - 1);
    if (std::llabs(int64_t(left) - previousRight) <= 1)
        return false;
    for (int32_t k = 0; k <= LastEntry(); ++k) {
        // With the previous right edge at 40 and left at 90, another stop starting at 60 makes
        // this a jump.
        if (k != j - 1 && k != j && StrictlyBetween(X1(k), left, previousRight))
            return true;
    }
    return false;
}

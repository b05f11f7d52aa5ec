/*
 * Collects colour components into one entry at a time and files each finished entry under its
 * index, with marker colours diverted to fields of their own. A lookup fails alike for the
 * automatic colour, a marker and an index not reached.
 */
#include "convert/rtf/TRtfColorTable.h"

#include "convert/rtf/RtfLimits.h"

#include <cstddef>

namespace {

constexpr uint32_t RtfNearlyRed = 0x0100FF;    // (255, 0, 1)
constexpr uint32_t RtfNearlyGreen = 0x00FF01;  // (1, 255, 0)

}  // namespace

void TRtfColorTable::EndEntry()
{
    const uint32_t color = FColor;
    // The components are or-ed in, so the next entry must start from zero.
    FColor = 0;
    const int32_t index = FIndex;
    if (index >= RtfLimits::MaxColorTableEntries)
        return;
    ++FIndex;
    if (index == 0)
        return;  // the automatic colour
    if (FUseColors && color == PureRed) {
        FRedMarker = index;
        return;
    }
    if (FUseColors && color == PureGreen) {
        FGreenMarker = index;
        return;
    }
    uint32_t stored = color;
    if (FUseColors && color == RtfNearlyRed)
        stored = PureRed;
    else if (FUseColors && color == RtfNearlyGreen)
        stored = PureGreen;
    // Markers leave gaps: if index 1 was a marker, storing index 2 grows the vector to 3 and slots
    // 0 and 1 hold -1.
    if (FColors.size() <= std::size_t(index))
        FColors.resize(std::size_t(index) + 1, -1);
    FColors[std::size_t(index)] = int32_t(stored);
}

bool TRtfColorTable::ColorOf(int32_t index, int32_t& color) const
{
    if (index < 1 || std::size_t(index) >= FColors.size() || FColors[std::size_t(index)] < 0)
        return false;
    color = FColors[std::size_t(index)];
    return true;
}

#pragma once

#include <cstdint>
#include <vector>

// The colour table of one RTF text, as the program's own RTF writer uses
// it: with the colour convention on, pure red and pure green entries are no
// colours but the markers of chapter and command areas, and the nearly pure
// (255, 0, 1) and (1, 255, 0) stand for the pure colours themselves.
// Colours are Windows colour values (red in the low byte).
class TRtfColorTable {
public:
    explicit TRtfColorTable(bool useColors) : FUseColors(useColors) {}

    void Red(int32_t n) { FColor |= uint32_t(n) & 255; }
    void Green(int32_t n) { FColor |= (uint32_t(n) & 255) << 8; }
    void Blue(int32_t n) { FColor |= (uint32_t(n) & 255) << 16; }
    // A ';' ends the entry being collected.
    void EndEntry();

    // The stored colour of an index from 1 on; false when none is stored.
    bool ColorOf(int32_t index, int32_t& color) const;
    int32_t Count() const { return FIndex; }
    int32_t RedMarker() const { return FRedMarker; }
    int32_t GreenMarker() const { return FGreenMarker; }

    static constexpr uint32_t PureRed = 0x0000FF;
    static constexpr uint32_t PureGreen = 0x00FF00;

private:
    bool FUseColors;
    uint32_t FColor = 0;
    int32_t FIndex = 0;
    int32_t FRedMarker = -1;
    int32_t FGreenMarker = -1;
    std::vector<int32_t> FColors;  // by index; -1 none stored
};

#pragma once

#include "print/pagestate/TSpZeile.h"

#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;

// A block of laid-out lines with its height and spacing. Line 0 is a
// working line that is neither stored nor counted: nZ() lines follow it.
//
// Copies share their line objects, as the saved states of a part share the
// lines they have in common; a line is copied on its first change through
// Zeile (copy on write), so no state ever sees another's change.
//
// Stream form: Hoehe, AbschnittAbstNach, ParaVorlID, the line count n, each
// an int32, then lines 1..n.
class TSpBlockInfo {
public:
    // Longest block a stream may hold; more is a damaged record.
    static constexpr int32_t MaxStreamLines = 1 << 20;

    TSpBlockInfo() { ResizeSpB(0); }

    // Keeps n + 1 lines: those beyond go, new ones are empty; n < 0 frees all.
    void ResizeSpB(int32_t n);
    int32_t nZ() const { return int32_t(FZeilen.size()) - 1; }
    // Line i for reading (0 the working line).
    const TSpZeile& Z(int32_t i) const { return *FZeilen[size_t(i)]; }
    // Line i for changing: copied first while another block shares it.
    TSpZeile& Zeile(int32_t i);
    // Whether line i is the very object of line j of B.
    bool SharesLine(int32_t i, const TSpBlockInfo& B, int32_t j) const;

    void Assign(const TSpBlockInfo& B) { *this = B; }
    TSpBlockInfo Clone() const { return *this; }

    void WriteToStream(QIODevice& s) const;
    // Throws EStreamReadError on a short stream, a negative count or one
    // above MaxStreamLines.
    void ReadFromStream(QIODevice& s);

    int32_t Hoehe = 0;              // fine units
    int32_t AbschnittAbstNach = 0;  // fine units
    int32_t ParaVorlID = 0;

private:
    std::vector<std::shared_ptr<TSpZeile>> FZeilen;
};

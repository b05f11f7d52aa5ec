#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

// Kerning pairs by glyph index, read from a font's legacy 'kern' table in
// either header form (the 16-bit one and the 32-bit one). Only horizontal
// format-0 subtables that hold kerning values count: minimum, cross-stream,
// vertical and variation subtables are skipped. The amounts of several
// subtables add up; a subtable with the override bit replaces them. A damaged
// table yields the pairs read before the damage, never a read past its end.
struct TGlyphKernPair {
    uint16_t Left;
    uint16_t Right;
    int32_t Amount;  // font units; positive moves the glyphs apart
};

// Sorted by left, then right glyph; one entry per pair.
std::vector<TGlyphKernPair> ReadKernTable(const QByteArray& table);

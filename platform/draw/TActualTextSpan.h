#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// Glyphs a PDF writer drew that stand for text as a whole: Glyphs[0] is
// the FirstGlyph-th glyph the painter drew (from 0, over all pages), the
// rest follow it.
struct TActualTextSpan {
    uint64_t FirstGlyph = 0;
    std::vector<uint32_t> Glyphs;  // glyph ids of their faces
    QString Text;
};

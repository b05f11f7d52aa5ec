#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QPDF;
class QPDFObjectHandle;

// The glyphs of one face as the painted PDF holds them: its font's code n
// (n >= 1) is the glyph Glyphs[n - 1], code 0 the missing glyph.
struct TPdfFaceGlyphs {
    QByteArray PostScriptName;
    std::vector<uint32_t> Glyphs;
    std::function<uint32_t(char32_t)> GlyphOf;  // by the face's character map; 0 when unmapped
    std::function<QString(uint32_t)> TextOf;    // text of a glyph no character maps to; empty when unknown
};

// The painter's PDF writer tells the text of a glyph only by the character
// map, so joining forms, conjuncts and ligatures come back as nothing. This
// adds their text to each such font's ToUnicode map. A font whose map does
// not agree, code by code, with the glyphs as faces lists them is left as it
// stands, as is any font not listed.
void CompleteToUnicode(QPDF& Pdf, const std::vector<TPdfFaceGlyphs>& Faces);

// The PostScript name of a font dictionary's face, without a subset's
// prefix; empty when it has none.
QByteArray PdfFontPostScriptName(QPDFObjectHandle Font);

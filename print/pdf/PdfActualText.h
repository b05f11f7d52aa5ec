#pragma once

#include "platform/draw/TActualTextSpan.h"
#include "print/pdf/PdfToUnicode.h"

#include <vector>

class QPDF;

// The painter's PDF writer tells a glyph's text only by the font's
// ToUnicode map, one text per glyph: a glyph that stands for several
// characters, or a cluster drawn in another order than its characters,
// reads back with letters lost, doubled or out of order. This marks each
// span of glyphs the painter drew as standing for text (TActualTextSpan)
// with that text ("/Span <</ActualText <...>>> BDC ... EMC" around the
// text objects that show them). The spans count the glyphs the writer
// shows, one per "Tj", in page order; a span whose first glyphs are not
// the ones the content shows there (Faces tell the glyph of each code) is
// left out. Run before the glyphs are joined into arrays.
void MarkActualTexts(QPDF& Pdf, const std::vector<TPdfFaceGlyphs>& Faces, const std::vector<TActualTextSpan>& Spans);

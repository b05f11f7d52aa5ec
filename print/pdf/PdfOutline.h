#pragma once

#include "print/pdf/PdfActualText.h"
#include "print/pdf/PdfToUnicode.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <vector>

// One bookmark of a PDF file: a heading placed on a page.
struct TPdfBookmark {
    int32_t Level = 1;     // 1 the outermost; an entry nests under the nearest earlier entry of a lower level
    QString Title;
    int32_t Page = 0;      // 0-based page of the file
    double TopPt = 0;      // from the page's top edge, points
    bool Bold = false;
    bool Italic = false;
    uint32_t Color = 0;    // 0x00BBGGRR
};

// The last pass over a PDF the painter wrote: every page gets the exact
// size PagePt (points; the painter rounds page boxes to whole points, the
// top edge stays where it drew), Bookmarks, in page order, become the
// document outline (none: the file has no outline), and glyphs placed one
// by one are shown as arrays (JoinPlacedGlyphs). Throws EQrxError when the
// PDF cannot be read or written.
// Faces, when given, complete the text of their glyphs (CompleteToUnicode),
// and with them Spans mark the glyphs that stand for text as a whole
// (MarkActualTexts).
QByteArray CompletePdf(const QByteArray& Pdf, QSizeF PagePt, const std::vector<TPdfBookmark>& Bookmarks,
                       const std::vector<TPdfFaceGlyphs>& Faces = {},
                       const std::vector<TActualTextSpan>& Spans = {});

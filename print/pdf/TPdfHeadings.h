#pragma once

#include "print/TPrintDevice.h"
#include "print/pdf/PdfOutline.h"

#include <map>
#include <vector>

// The headings of a PDF file's outline: for h = 1 .. the format's
// bookmark depth, the paragraphs of the template of heading level h (one
// per level, levels without one are skipped) are kept with the page and
// top where their first line is drawn. Each entry carries its template's
// bold, italic (only where the template sets them on) and colour.
// Paragraphs of another document of the group have templates of their own
// format and are not kept.
class TPdfHeadings : public THeadingSink {
public:
    // Format null, or bookmark depth 0: no outline.
    explicit TPdfHeadings(const TDateiFormat* Format);

    int32_t Level(const TDateiFormat& Format, int32_t TemplateID) const override;
    void Placed(int32_t Level, const QString& Text, double TopPx) override;

    // The page that Placed refers to (0-based) and the device's pixels per
    // point, set by the device as it goes.
    void SetPage(int32_t Page, double PixelsPerPoint);
    bool Empty() const { return FLevels.empty(); }
    const std::vector<TPdfBookmark>& Bookmarks() const { return FBookmarks; }

private:
    const TDateiFormat* FFormat;                // not owned
    std::map<int32_t, TPdfBookmark> FLevels;    // by template id: level and style of its entries
    std::vector<TPdfBookmark> FBookmarks;
    int32_t FPage = 0;
    double FPixelsPerPoint = 1;
};

#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <cstdint>

class TPrintOuts;

// Drawing the current page of a group as the preview shows it: the white
// page (and, for a facing pair, the second page one page width to its
// right) on the background, the page drawn in preview mode over it.
struct TPreviewPicture {
    QImage Image;
    bool FacingPair = false;  // a second page was shown
};

// The current page at the group's zoom into an image of Size at Dpi, the
// drawing's logical origin at Origin (1/100 mm).
TPreviewPicture DrawPreviewPage(TPrintOuts& PO, QSize Size, int32_t Dpi, QPoint Origin, const QColor& Background);

// Whether the current page shows as a facing pair.
bool ShowsFacingPair(const TPrintOuts& PO);

// The current page (or facing pair) at its real size: a one-page PDF with
// the creator and title given, and a PNG at PngDpi. Drawing errors leave
// what was drawn.
struct TPageCopy {
    QByteArray Pdf;
    QByteArray Png;
};
TPageCopy CopyPreviewPage(TPrintOuts& PO, const QString& Creator, const QString& Title, int32_t PngDpi = 150);

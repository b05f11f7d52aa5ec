/*
 * Draws a print group's current page either into an image for the preview or, at real size, into a
 * PDF and a PNG. Each path builds a device context on its own target, sets the mapping from the
 * group's zoom, and then lends the context to the group while it prints the page. The zoom and the
 * context pointer are state of the group that is changed for the drawing and put back afterwards,
 * also when an exception passes through.
 */
#include "print/draw/PreviewPicture.h"

#include "core/numbers/Units.h"
#include "platform/TAppContext.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TImageTarget.h"
#include "platform/draw/TPainterTarget.h"
#include "platform/fonts/TFontStore.h"
#include "print/arrange/TPrintOuts.h"

#include <QBuffer>
#include <QPageSize>
#include <QPdfWriter>
#include <cmath>

namespace {

constexpr uint8_t PreviewMode = 4;
constexpr TColorRef White = 0xFFFFFF;

TColorRef ColorRefOf(const QColor& c)
{
    return MakeColorRef(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
}

TFontStore& Fonts()
{
    return TAppContext::Current().Global<TFontStore>();
}

// The group draws on DC from the logical origin Origin at its zoom.
void Prepare(TDeviceContext& DC, const TPrintOuts& PO, QPoint Origin)
{
    TDeviceMapping mapping = DC.Mapping();
    SetupDC(mapping, PO.Zoomfactor);
    mapping.SetWindowOrg(Origin.x(), Origin.y());
    DC.SetMapping(mapping);
}

void DrawGroupPage(TDeviceContext& DC, TPrintOuts& PO)
{
    // The group keeps only a pointer to the caller's local context, so it is cleared on both ways
    // out; otherwise it would point to a destroyed object.
    PO.SetDC(&DC);
    try {
        PO.PrintPage(PreviewMode, PO.SeitenBreite(), nullptr, 0, nullptr);
    } catch (...) {
        PO.SetDC(nullptr);
        throw;
    }
    PO.SetDC(nullptr);
}

// The page's size in millimetres, both pages of a facing pair.
QSizeF PageMillimetres(const TPrintOuts& PO, bool Pair)
{
    return {(Pair ? 2 : 1) * PO.SeitenBreite() / 10.0, PO.SeitenHoehe / 10.0};
}

}  // namespace

bool ShowsFacingPair(const TPrintOuts& PO)
{
    return PO.TwoPages() && !PO.Page1IsEmpty() && !PO.Page2IsEmpty();
}

TPreviewPicture DrawPreviewPage(TPrintOuts& PO, QSize Size, int32_t Dpi, QPoint Origin, const QColor& Background)
{
    TImageTarget target(Size, Dpi);
    TDeviceContext dc(target, Fonts());
    // The background is filled before Prepare changes the mapping, so Size applies to the whole
    // image whatever the zoom and Origin.
    dc.FillRect(0, 0, Size.width(), Size.height(), TBrush{false, ColorRefOf(Background)});
    Prepare(dc, PO, Origin);
    // From 1/10 mm to 1/100 mm: a width of 2100 becomes 21000, and the second page of a pair then
    // covers 21000 to 42000.
    const int32_t width = PO.SeitenBreite() * 10;
    const int32_t height = PO.SeitenHoehe * 10;
    TPreviewPicture picture;
    picture.FacingPair = ShowsFacingPair(PO);
    dc.FillRect(0, 0, width, height, TBrush{false, White});
    if (picture.FacingPair)
        dc.FillRect(width, 0, 2 * width, height, TBrush{false, White});
    DrawGroupPage(dc, PO);
    picture.Image = target.Image();
    return picture;
}

TPageCopy CopyPreviewPage(TPrintOuts& PO, const QString& Creator, const QString& Title, int32_t PngDpi)
{
    const double zoom = PO.Zoomfactor;
    // Must come before Prepare, which reads the zoom from the group; both ways out of the function
    // restore the old value.
    PO.Zoomfactor = 1.0;
    const QSizeF mm = PageMillimetres(PO, ShowsFacingPair(PO));
    TPageCopy copy;
    try {
        QBuffer pdfBytes(&copy.Pdf);
        pdfBytes.open(QIODevice::WriteOnly);
        {
            QPdfWriter pdf(&pdfBytes);
            pdf.setCreator(Creator);
            pdf.setTitle(Title);
            pdf.setResolution(600);
            pdf.setPageSize(QPageSize(mm, QPageSize::Millimeter));
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
            TPainterTarget target(pdf);
            TDeviceContext dc(target, Fonts());
            Prepare(dc, PO, QPoint());
            // A standard exception ends only this drawing, so the PNG is still made; anything else
            // reaches the outer handler, which restores the zoom and rethrows.
            try {
                DrawGroupPage(dc, PO);
            } catch (const std::exception&) {
                // What was drawn stays on the page.
            }
        }
        // 25.4 mm make an inch: a page 210 mm wide at 150 dpi gives 1240.2, rounded to 1240
        // pixels.
        const QSize pixels(int(std::lround(mm.width() / 25.4 * PngDpi)), int(std::lround(mm.height() / 25.4 * PngDpi)));
        TImageTarget image(pixels, PngDpi);
        {
            TDeviceContext dc(image, Fonts());
            Prepare(dc, PO, QPoint());
            try {
                DrawGroupPage(dc, PO);
            } catch (const std::exception&) {
            }
        }
        QBuffer pngBytes(&copy.Png);
        pngBytes.open(QIODevice::WriteOnly);
        image.Image().save(&pngBytes, "PNG");
    } catch (...) {
        PO.Zoomfactor = zoom;
        throw;
    }
    PO.Zoomfactor = zoom;
    return copy;
}

/*
 * Paints pages into a memory buffer with QPdfWriter and completes the bytes afterwards.
 * PrinterBeginDoc opens buffer and writer, PrinterNewPage starts each page and returns its drawing
 * context, and PrinterEnddoc closes them and hands the bytes to CompletePdf with the bookmarks,
 * faces and text spans. The context draws on the target, the target paints on the writer and the
 * writer fills the buffer, so they are released in that order.
 */
#include "print/pdf/TPdfPrintDevice.h"

#include "platform/Errors.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TPainterTarget.h"
#include "platform/TAppContext.h"
#include "platform/fonts/EFontError.h"
#include "platform/fonts/TFontStore.h"
#include "platform/shaping/TGlyphTexts.h"
#include "print/pdf/PdfOutline.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

namespace {

constexpr double PointsPerMm = 72.0 / 25.4;

}  // namespace

TPdfPrintDevice::TPdfPrintDevice(TFontStore& Fonts, QSizeF PageMm, const QString& Title, TPdfHeadings Headings)
    : FFonts(Fonts), FPageMm(PageMm), FTitle(Title), FHeadings(std::move(Headings)), FBuffer(&FPainted)
{
}

TPdfPrintDevice::~TPdfPrintDevice()
{
    Discard();
}

// Starts from a clean state, so a job left unfinished or an earlier result does not leak into this
// one.
void TPdfPrintDevice::PrinterBeginDoc()
{
    Discard();
    FPainted.clear();
    FFinished.clear();
    FPages = 0;
    FBuffer.open(QIODevice::WriteOnly);
    FWriter = std::make_unique<QPdfWriter>(&FBuffer);
    FWriter->setResolution(Resolution);
    FWriter->setTitle(FTitle);
    FWriter->setCreator(QStringLiteral("Lectiora"));
    // Laid out as the page stands: landscape has been swapped already.
    const QPageSize size(FPageMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    FWriter->setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF()));
}

// Gives a fresh context on the current page without starting another; PrinterNewPage must have
// created the target before.
TDeviceContext* TPdfPrintDevice::PrinterCreateNewPage()
{
    if (FTarget == nullptr)
        throw EQrxError("a PDF page is drawn before the document began");
    FDC = std::make_unique<TDeviceContext>(*FTarget, FFonts);
    return FDC.get();
}

// The painter begins with the first page; every further one is a new page
// of the writer.
TDeviceContext* TPdfPrintDevice::PrinterNewPage()
{
    if (FWriter == nullptr)
        throw EQrxError("a PDF page is started before the document began");
    // The old page's context goes before the writer moves on, so nothing is left drawing across
    // the page change.
    FDC.reset();
    if (FTarget == nullptr)
        FTarget = std::make_unique<TPainterTarget>(*FWriter);
    else if (!FWriter->newPage())
        throw EQrxError("the PDF writer cannot start a page");
    // Set before the count goes up, because headings number pages from 0: the first page is 0
    // while Pages() then returns 1.
    FHeadings.SetPage(FPages, Resolution / 72.0);
    ++FPages;
    return PrinterCreateNewPage();
}

// Starting the page is enough to have it in the file; its context stays unused.
void TPdfPrintDevice::PrintEmptyPage()
{
    PrinterNewPage();
}

void TPdfPrintDevice::PrinterEnddoc()
{
    FDC.reset();
    // Glyph use and text spans live in the target, so both are fetched before it is released.
    const std::vector<TPdfFaceGlyphs> faces = FacesOf(FTarget ? FTarget->GlyphUse() : std::vector<TFaceGlyphUse>());
    const std::vector<TActualTextSpan> spans = FTarget ? FTarget->ActualTexts() : std::vector<TActualTextSpan>();
    FTarget.reset();  // ends the painting
    FWriter.reset();
    FBuffer.close();
    // Tested only after everything is closed, so the device holds no open writer when this throws.
    if (FPages == 0)
        throw EQrxError("no page was printed");
    // Left unrounded: a width of 210 mm is 595.28 points.
    const QSizeF pagePt(FPageMm.width() * PointsPerMm, FPageMm.height() * PointsPerMm);
    FFinished = CompletePdf(FPainted, pagePt, FHeadings.Bookmarks(), faces, spans);
    FPainted.clear();
}

// The faces drawn, with what tells the text of their glyphs back.
std::vector<TPdfFaceGlyphs> TPdfPrintDevice::FacesOf(const std::vector<TFaceGlyphUse>& use)
{
    std::vector<TPdfFaceGlyphs> faces;
    const TGlyphTexts& texts = TAppContext::Current().Global<TGlyphTexts>();
    for (const TFaceGlyphUse& one : use) {
        TResolvedFont file;
        file.File = one.File;
        file.FaceIndex = one.FaceIndex;
        const TFontFace* face = nullptr;
        try {
            face = &FFonts.OpenFace(file);
        } catch (const EFontError&) {
            // A face that cannot be opened is left out, and the job goes on; its font then keeps
            // the text map the writer made.
            continue;
        }
        // The functions refer to the opened face and the shared glyph texts, so both must outlive
        // the list; the file description is captured by value because it ends with this turn of
        // the loop.
        faces.push_back({face->PostScriptName(), one.Glyphs,
                         [face](char32_t c) { return face->GlyphIndex(c); },
                         [&texts, file](uint32_t glyph) { return texts.TextOf(file.File, file.FaceIndex, glyph); }});
    }
    return faces;
}

void TPdfPrintDevice::PrinterAbort()
{
    Discard();
}

// Null when the format yields no heading templates, as nothing could be kept then.
THeadingSink* TPdfPrintDevice::Headings()
{
    return FHeadings.Empty() ? nullptr : &FHeadings;
}

// Can be called at any stage, also twice: releasing what is not there does nothing, and the buffer
// is closed only when open. The buffer writes into FPainted, so it is closed before that is
// cleared. FFinished is not touched.
void TPdfPrintDevice::Discard()
{
    FDC.reset();
    FTarget.reset();
    FWriter.reset();
    if (FBuffer.isOpen())
        FBuffer.close();
    FPainted.clear();
}

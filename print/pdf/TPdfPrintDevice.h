#pragma once

#include "print/TPrintDevice.h"
#include "print/pdf/PdfToUnicode.h"
#include "print/pdf/TPdfHeadings.h"

#include <QBuffer>
#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <memory>
#include <vector>

class QPdfWriter;
class TDeviceContext;
class TFontStore;
class TPainterTarget;
struct TFaceGlyphUse;

// The print device of a PDF file: the make-up's pages painted one PDF
// page each, in memory, at the document's page size, with its title and
// the creator "Lectiora"; the headings drawn are kept for the outline.
// Nothing reaches the disk here: after PrinterEnddoc, Finished() holds the
// whole file for the caller to write.
class TPdfPrintDevice : public TPrintDevice {
public:
    static constexpr int32_t Resolution = 1200;  // device pixels per inch

    // PageMm: the page as laid out, in millimetres.
    TPdfPrintDevice(TFontStore& Fonts, QSizeF PageMm, const QString& Title, TPdfHeadings Headings);
    ~TPdfPrintDevice() override;

    TDeviceContext* PrinterCreateNewPage() override;
    void PrinterBeginDoc() override;
    TDeviceContext* PrinterNewPage() override;
    // Ends the painting and completes the file; throws EQrxError when
    // there is no page or the file cannot be completed.
    void PrinterEnddoc() override;
    void PrinterAbort() override;
    void PrintEmptyPage() override;
    THeadingSink* Headings() override;

    int32_t Pages() const { return FPages; }
    const QByteArray& Finished() const { return FFinished; }
    const std::vector<TPdfBookmark>& Bookmarks() const { return FHeadings.Bookmarks(); }

private:
    void Discard();
    std::vector<TPdfFaceGlyphs> FacesOf(const std::vector<TFaceGlyphUse>& use);

    TFontStore& FFonts;
    QSizeF FPageMm;
    QString FTitle;
    TPdfHeadings FHeadings;
    QByteArray FPainted;
    QBuffer FBuffer;
    std::unique_ptr<QPdfWriter> FWriter;
    std::unique_ptr<TPainterTarget> FTarget;  // paints on FWriter from the first page to the end
    std::unique_ptr<TDeviceContext> FDC;      // of the current page
    int32_t FPages = 0;
    QByteArray FFinished;
};

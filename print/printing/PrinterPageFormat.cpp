/*
 * Converts between a document's page format, kept in tenths of a millimetre, and the page layout
 * of a QPrinter in millimetres, and decides from the format's flags and the printer's name whether
 * the format is to be written at all.
 */
#include "print/printing/PrinterPageFormat.h"

#include "core/formatpart/TPageFormat.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <cmath>

bool IsPDFPrinter(const QString& printerName)
{
    return printerName.contains(QLatin1String("PDF")) || printerName.contains(QLatin1String("Distiller"));
}

bool IsPDFPrinter(const QPrinter& printer)
{
    return IsPDFPrinter(printer.printerName());
}

bool ShouldImposePageFormat(const TPageFormat& format, const QString& printerName)
{
    return format.ImposePrinter || (format.ImposePDF && IsPDFPrinter(printerName));
}

void ImposePageFormat(QPrinter& printer, const TPageFormat& format)
{
    const bool tablePaper = format.FID > 0;
    // A table paper keeps its own sheet size and is turned by the orientation below. The other
    // formats give the width and height as laid out and stay Portrait, so they are not turned a
    // second time. A stored 2100 becomes 210.0 mm.
    const QSizeF paperMm = tablePaper ? QSizeF(format.GetPaperWidth() / 10.0, format.GetPaperHeight() / 10.0)
                                      : QSizeF(format.GetWidth() / 10.0, format.GetHeight() / 10.0);
    // Only a table paper may be taken for the printer's paper of that size.
    const QPageSize size(paperMm, QPageSize::Millimeter, QString(),
                         tablePaper ? QPageSize::FuzzyMatch : QPageSize::ExactMatch);
    const auto orientation = tablePaper && format.FOrientation == TPageFormat::Landscape ? QPageLayout::Landscape
                                                                                         : QPageLayout::Portrait;
    printer.setPageLayout(QPageLayout(size, orientation, QMarginsF(), QPageLayout::Millimeter));
}

void GetPrinterPaperSize(const QPrinter& printer, int32_t& Width, int32_t& Height)
{
    const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Millimeter);
    // Rounded, because converted sizes can fall just short: 209.97 mm gives 2100, where plain
    // truncation would give 2099.
    Width = int32_t(std::lround(paper.width() * 10));
    Height = int32_t(std::lround(paper.height() * 10));
}

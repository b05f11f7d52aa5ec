#pragma once

#include <QString>
#include <cstdint>

class QPrinter;
struct TPageFormat;

// The page format of a document as a printer sees it. Sizes in tenths of
// a millimetre.

// The printer's name says it writes PDF ("PDF", "Distiller"; case counts).
bool IsPDFPrinter(const QString& printerName);
bool IsPDFPrinter(const QPrinter& printer);
// Whether printing writes the format into the printer's settings: always
// when the format asks for it, for a PDF printer when it asks for that.
bool ShouldImposePageFormat(const TPageFormat& format, const QString& printerName);
// The document's paper, orientation and no margins become the printer's
// page: a table paper with its orientation, the default or a user-defined
// paper as a custom size in the laid-out orientation.
void ImposePageFormat(QPrinter& printer, const TPageFormat& format);
// The printer's whole paper as laid out.
void GetPrinterPaperSize(const QPrinter& printer, int32_t& Width, int32_t& Height);

#pragma once

#include <QString>
#include <cstdint>
#include <memory>

class QIODevice;
class TDatei;
class TDCFile;

// Printing, PDF, the print preview and the RTF, TEI and HTML exporters as the
// document commands reach them. The program without them uses this
// headless base: nothing is printed and every export fails. Held by the
// application context.
class TDocumentOutput {
public:
    virtual ~TDocumentOutput() = default;

    // Prints (or makes a PDF of) main-text positions A..B, with the print dialog.
    virtual void PrintDocument(TDatei& D, int32_t A, int32_t B) {}
    // The same with the print dialog's current settings, without showing it.
    virtual void PrintDocumentWithoutDialog(TDatei& D, int32_t A, int32_t B) {}
    virtual void MakePDF(TDatei& D, int32_t A, int32_t B) {}
    // Opens the print preview at main-text position A.
    virtual void ShowPrintPreview(TDatei& D, int32_t A) {}
    // Closes the print preview when it shows D (the document is closing).
    virtual void ClosePrintPreview(TDatei& D) {}
    // Writes positions A..B of part F as a complete RTF document into
    // Out; false when the export failed.
    virtual bool ExportRTF(TDCFile& F, int32_t A, int32_t B, QIODevice& Out) { return false; }
    // Whether ExportRTF can succeed at all: what may be offered as rich text.
    virtual bool CanExportRTF() const { return false; }
    // Exports the document as TEI of kind DocType into FN; false on failure.
    virtual bool ExportTEIFile(TDatei& D, const QString& FN, int32_t DocType) { return false; }
    // Whether ExportTEIFile can succeed at all; an output that exports TEI
    // says so here, else the command says it is not available.
    virtual bool CanExportTEI() const { return false; }
    // Writes the HTML pages of D for the target FN; ResultPage gets the
    // page to show (the frameset page, or FN). False after an abort or a
    // failure that has been reported. Opens nothing.
    virtual bool ExportHTML(TDatei& D, const QString& FN, QString& ResultPage) { return false; }
    virtual bool CanExportHTML() const { return false; }
};

// The context's output: the headless one until the print and convert layers set another.
TDocumentOutput& DocumentOutput();
void SetDocumentOutput(std::unique_ptr<TDocumentOutput> output);

#pragma once

#include "document/seams/TDocumentOutput.h"

// Printing, the PDF file, the print preview and the TEI and HTML exports as the
// windowed program offers them; each command hands over to its own routine.
class TWindowedDocumentOutput : public TDocumentOutput {
public:
    void PrintDocument(TDatei& D, int32_t A, int32_t B) override;
    void PrintDocumentWithoutDialog(TDatei& D, int32_t A, int32_t B) override;

    void MakePDF(TDatei& D, int32_t A, int32_t B) override;

    void ShowPrintPreview(TDatei& D, int32_t A) override;
    void ClosePrintPreview(TDatei& D) override;

    // The RTF writer of the convert layer, with Abort offered.
    bool ExportRTF(TDCFile& F, int32_t A, int32_t B, QIODevice& Out) override;
    bool CanExportRTF() const override { return true; }
    // The TEI exporter of the convert layer.
    bool ExportTEIFile(TDatei& D, const QString& FN, int32_t DocType) override;
    bool CanExportTEI() const override { return true; }
    // The HTML export of the convert layer.
    bool ExportHTML(TDatei& D, const QString& FN, QString& ResultPage) override;
    bool CanExportHTML() const override { return true; }
};

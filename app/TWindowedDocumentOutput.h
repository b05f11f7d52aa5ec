#pragma once

#include "document/seams/TDocumentOutput.h"

// Printing, the PDF file and the print preview as the windowed program
// offers them; each command hands over to its own routine.
class TWindowedDocumentOutput : public TDocumentOutput {
public:
    void PrintDocument(TDatei& D, int32_t A, int32_t B) override;
    void PrintDocumentWithoutDialog(TDatei& D, int32_t A, int32_t B) override;

    void MakePDF(TDatei& D, int32_t A, int32_t B) override;

    void ShowPrintPreview(TDatei& D, int32_t A) override;
    void ClosePrintPreview(TDatei& D) override;
};

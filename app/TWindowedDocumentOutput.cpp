#include "app/TWindowedDocumentOutput.h"

#include "document/TDatei.h"
#include "editor/preview/TPrevWnd.h"

void TWindowedDocumentOutput::PrintDocument(TDatei& D, int32_t A, int32_t B)
{
}

void TWindowedDocumentOutput::MakePDF(TDatei& D, int32_t A, int32_t B)
{
}

void TWindowedDocumentOutput::ShowPrintPreview(TDatei& D, int32_t A)
{
    ::ShowPrintPreview(D, A);
}

void TWindowedDocumentOutput::ClosePrintPreview(TDatei& D)
{
    if (TPrevWnd* preview = PrevWnd(); preview != nullptr && D.PrintPrevWnd == preview)
        preview->PrepareClose();
}

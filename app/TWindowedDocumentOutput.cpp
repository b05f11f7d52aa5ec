#include "app/TWindowedDocumentOutput.h"

#include "print/pdf/MakePDF.h"

void TWindowedDocumentOutput::PrintDocument(TDatei& D, int32_t A, int32_t B)
{
}

void TWindowedDocumentOutput::MakePDF(TDatei& D, int32_t A, int32_t B)
{
    ::MakePDF(D, A, B, true);
}

void TWindowedDocumentOutput::ShowPrintPreview(TDatei& D, int32_t A)
{
}

#include "app/TWindowedDocumentOutput.h"

void TWindowedDocumentOutput::PrintDocument(TDatei& D, int32_t A, int32_t B)
{
}

void TWindowedDocumentOutput::MakePDF(TDatei& D, int32_t A, int32_t B)
{
}

void TWindowedDocumentOutput::ShowPrintPreview(TDatei& D, int32_t A)
{
}

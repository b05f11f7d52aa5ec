#include "app/TWindowedDocumentOutput.h"

#include "document/TDatei.h"
#include "editor/preview/TPrevWnd.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "print/pdf/MakePDF.h"
#include "print/printing/PrintDocument.h"
#include "resources/StringTable.h"

void TWindowedDocumentOutput::PrintDocument(TDatei& D, int32_t A, int32_t B)
{
    try {
        ::PrintDocument(D, A, B, true);
    } catch (const ESilentAbort&) {
    } catch (const std::exception& e) {
        constexpr int32_t PrintingErrorCaption = 102;
        TAppContext::Current().UI().MessageBox(QString::fromLocal8Bit(e.what()), LoadStr(PrintingErrorCaption),
                                               MsgBox::Ok | MsgBox::IconError);
    }
}

void TWindowedDocumentOutput::MakePDF(TDatei& D, int32_t A, int32_t B)
{
    ::MakePDF(D, A, B, true);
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

/*
 * Connects the document's output commands to the print, preview, PDF and export code. The methods
 * pass their arguments on to free functions, several of the same name, where the leading :: keeps
 * a method from calling itself. Both print commands go through one helper that turns exceptions
 * into a message box.
 */
#include "app/TWindowedDocumentOutput.h"

#include "convert/html/THtmlExport.h"
#include "convert/rtfwriter/TRtfWriter.h"
#include "convert/tei/TDateiToTEI.h"
#include "document/TDatei.h"
#include "editor/preview/TPrevWnd.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "print/pdf/MakePDF.h"
#include "print/printing/PrintDocument.h"
#include "resources/StringTable.h"

namespace {

// What the print raised is shown, never lost in the event loop.
void PrintShowingErrors(TDatei& D, int32_t A, int32_t B, bool withDialog)
{
    // ESilentAbort is caught first and ends the print without a message; other standard exceptions
    // reach the box below.
    try {
        ::PrintDocument(D, A, B, withDialog);
    } catch (const ESilentAbort&) {
    } catch (const std::exception& e) {
        constexpr int32_t PrintingErrorCaption = 102;
        TAppContext::Current().UI().MessageBox(QString::fromLocal8Bit(e.what()), LoadStr(PrintingErrorCaption),
                                               MsgBox::Ok | MsgBox::IconError);
    }
}

}  // namespace

void TWindowedDocumentOutput::PrintDocument(TDatei& D, int32_t A, int32_t B)
{
    PrintShowingErrors(D, A, B, true);
}

void TWindowedDocumentOutput::PrintDocumentWithoutDialog(TDatei& D, int32_t A, int32_t B)
{
    PrintShowingErrors(D, A, B, false);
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
    // The preview window is shared by all documents, so it is closed only if this document is the
    // one it shows.
    if (TPrevWnd* preview = PrevWnd(); preview != nullptr && D.PrintPrevWnd == preview)
        preview->PrepareClose();
}

bool TWindowedDocumentOutput::ExportRTF(TDCFile& F, int32_t A, int32_t B, QIODevice& Out)
{
    return ::ExportRTF(F, A, B, true, Out);
}

bool TWindowedDocumentOutput::ExportTEIFile(TDatei& D, const QString& FN, int32_t DocType)
{
    return ::ExportTEIFile(D, FN, DocType);
}

bool TWindowedDocumentOutput::ExportHTML(TDatei& D, const QString& FN, QString& ResultPage)
{
    return ExportHTMLPages(D, FN, &ResultPage);
}

#include "print/printing/PrintDocument.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDateiShell.h"
#include "document/seams/TPOManagerBasic.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "print/arrange/TPrintOuts.h"
#include "print/printing/PrinterPageFormat.h"
#include "print/printing/TPageSender.h"
#include "print/printing/TPrintDevicePrinter.h"
#include "print/printing/TQRXPrintDialog.h"
#include "resources/StringTable.h"

#include <QFileInfo>

namespace {

constexpr int32_t SendingDocumentText = 42;
constexpr int32_t PrintDocumentPrintingCaption = 43;
constexpr int32_t PrintingErrorCaption = 102;
constexpr int32_t NoPrinterText = 103;

// The status line is cleared however the job ends.
struct TClearStatusLine {
    ~TClearStatusLine() { DateiShell().SetStatusLine(QString()); }
};

// Collated copies are passes the program makes itself, so the printer
// makes one copy of each; the user's count comes back for the next job,
// which starts from the same settings.
class TCopies {
public:
    explicit TCopies(QPrinter& printer) : FPrinter(printer), FCount(printer.copyCount())
    {
        if (printer.collateCopies()) {
            FPasses = std::max(FCount, 1);
            printer.setCopyCount(1);
        }
    }
    ~TCopies() { FPrinter.setCopyCount(FCount); }
    int32_t Passes() const { return FPasses; }

private:
    QPrinter& FPrinter;
    int32_t FCount;
    int32_t FPasses = 1;
};

TPrintOuts* PrintOutOf(TDatei& Datei, bool AAskUpdate)
{
    return dynamic_cast<TPrintOuts*>(TPOManagerBasic::Current().GetPO(&Datei, AAskUpdate ? 1 : 0));
}


void PrepareJob(QPrinter& printer, TPrintOuts& PO, TDatei& Datei)
{
    const TDateiFormat* format = PO.MasterFormat() != nullptr ? PO.MasterFormat() : Datei.Format.get();
    if (format != nullptr && ShouldImposePageFormat(format->PageFormat, printer.printerName()))
        ImposePageFormat(printer, format->PageFormat);
    printer.setDocName(QFileInfo(Datei.PathName()).fileName());
}

// Sends the pages with a progress window, then ends the job: aborted when
// the user confirmed the abort, finished otherwise, also when an error
// left the loop (the error then goes on to the caller).
void SendJob(TPrintOuts& PO, TPrintDevicePrinter& Device, const TQRXPrintDialog& D, const TPrintRange& Range,
             int32_t Passes)
{
    std::unique_ptr<TProgress> progress =
        TAppContext::Current().UI().OpenProgress(LoadStr(SendingDocumentText), LoadStr(PrintDocumentPrintingCaption), true);
    PO.WndLengthy = progress.get();
    TPageSender sender(PO, Device, *progress, D.Pages);
    auto finish = [&] {
        if (sender.Aborted())
            Device.PrinterAbort();
        else
            Device.PrinterEnddoc();
        progress.reset();
        PO.WndLengthy = nullptr;
    };
    try {
        sender.Send(Range, Passes);
    } catch (...) {
        PO.WndLengthy = nullptr;
        finish();
        throw;
    }
    finish();
}

}  // namespace

void PrintDocument(TDatei& Datei, int32_t SelStart, int32_t SelEnd, bool AAskUpdate)
{
    if (!Datei.AskForDirtyReferences())
        return;
    const TClearStatusLine clearStatus;
    TQRXPrintDialog* D = MakeQRXPrintDialog();
    if (D == nullptr) {
        ResMessageBox(NoPrinterText, PrintingErrorCaption, MsgBox::Ok | MsgBox::IconWarning);
        return;
    }
    if (AAskUpdate && !D->Execute())
        return;
    PrintReverse() = D->Reverse;
    QPrinter& printer = D->Printer();
    const TCopies copies(printer);
    TPrintOuts* PO = PrintOutOf(Datei, AAskUpdate);
    // Nothing printed is a failure: the caller tells it (a box, stderr, a
    // client's error), and a batch run fails.
    if (PO == nullptr)
        throw EQrxError("There are no laid-out pages of this document to print.");
    PO->Zoomfactor = 1.0;
    TPrintDevicePrinter device(printer);
    PrepareJob(printer, *PO, Datei);
    device.PrinterBeginDoc();
    int32_t width = 0;
    GetPrinterPaperSize(printer, width, PO->SeitenHoehe);
    PO->SetSeitenBreite(width);
    PO->StartPrinting();
    // Facing pages start on a left page: a blank page before the first.
    if (D->Pages == TQRXPrintDialogPages::All && PO->TwoPages())
        device.PrinterNewPage();
    SendJob(*PO, device, *D, D->Range(SelStart, SelEnd), copies.Passes());
}

#pragma once

#include "print/TPrintDevice.h"

#include <QStringList>
#include <memory>

class QPrinter;
class TDeviceContext;
class TFileRecordingTarget;
class TPainterTarget;

// Whether printing sends the pages last first; the print dialog's choice
// of the last job, kept for the program run.
bool& PrintReverse();

// The print device of one job on a printer. Directly, each page is drawn
// on the printer as it comes. In reverse order (PrintReverse), each page
// is recorded into a temporary file of its own and the files are played
// into the printer last first when the job ends; every file is deleted by
// then, or by an abort, or when the device goes.
class TPrintDevicePrinter : public TPrintDevice {
public:
    explicit TPrintDevicePrinter(QPrinter& Printer);  // not owned; outlives the device
    ~TPrintDevicePrinter() override;

    TDeviceContext* PrinterCreateNewPage() override;
    void PrinterBeginDoc() override;
    TDeviceContext* PrinterNewPage() override;
    void PrinterEnddoc() override;
    void PrinterAbort() override;
    void PrintEmptyPage() override;
    QPoint PhysicalOffset() const override;

    // Ends the recording of the current page; its file stays.
    void DeletePageMetaFile();
    // The recorded pages not yet sent, in page order.
    const QStringList& PageMetaFileFiles() const { return FPageMetaFileFiles; }

private:
    struct TRecordedPage;
    TDeviceContext& PrinterDC();
    void SendRecordedPages();
    void EndPainting();
    void DeleteRecordedFiles();

    QPrinter& FPrinter;
    std::unique_ptr<TPainterTarget> FPainter;  // while the job runs
    std::unique_ptr<TDeviceContext> FDC;       // on FPainter
    std::unique_ptr<TRecordedPage> FPageMetaFile;  // the page being recorded
    QStringList FPageMetaFileFiles;
    int32_t PrinterPages = 0;  // pages started on the printer
};

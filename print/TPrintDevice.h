#pragma once

#include <QPoint>

class TDeviceContext;

// The target to which the page make-up sends its pages while printing; the
// printer implements it for one print job. Device contexts belong to the
// device and stay valid until its next page.
class TPrintDevice {
public:
    virtual ~TPrintDevice();

    // The device context of a new page.
    virtual TDeviceContext* PrinterCreateNewPage() = 0;
    virtual void PrinterBeginDoc() {}
    // Ends the current page, starts a new one and gives its device context.
    virtual TDeviceContext* PrinterNewPage() = 0;
    virtual void PrinterEnddoc() {}
    virtual void PrinterAbort() {}
    // One blank page, to keep recto and verso in step.
    virtual void PrintEmptyPage() = 0;
    // Where the printable area starts on the paper, in device pixels; a
    // preview or a PDF file prints from the paper's edge.
    virtual QPoint PhysicalOffset() const { return QPoint(); }
};

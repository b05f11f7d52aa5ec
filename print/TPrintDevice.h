#pragma once

#include <QPoint>
#include <QString>
#include <cstdint>

class TDateiFormat;
class TDeviceContext;

// What a device keeps of the headings drawn on it, for a PDF outline.
class THeadingSink {
public:
    virtual ~THeadingSink() = default;
    // The heading level of paragraphs of template TemplateID of Format; 0
    // for paragraphs that are no heading here.
    virtual int32_t Level(const TDateiFormat& Format, int32_t TemplateID) const = 0;
    // The first line of a heading drawn on the current page, its top TopPx
    // device pixels below the page's top edge; Text is the paragraph's
    // plain text.
    virtual void Placed(int32_t Level, const QString& Text, double TopPx) = 0;
};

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
    // Where the headings drawn go; null: the device keeps none.
    virtual THeadingSink* Headings() { return nullptr; }
};

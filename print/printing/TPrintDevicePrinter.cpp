#include "print/printing/TPrintDevicePrinter.h"

#include "core/files/TempFiles.h"
#include "document/seams/TDateiShell.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TFileRecordingTarget.h"
#include "platform/draw/TPainterTarget.h"
#include "platform/fonts/TFontStore.h"
#include "resources/StringTable.h"

#include <QFile>
#include <QPrinter>

namespace {

constexpr int32_t SendingPageText = 100;

struct TPrintReverseSetting {
    bool FReverse = false;
};

}  // namespace

bool& PrintReverse()
{
    return TAppContext::Current().Global<TPrintReverseSetting>().FReverse;
}

// A page being recorded: its file target and the device context on it.
struct TPrintDevicePrinter::TRecordedPage {
    TFileRecordingTarget Target;
    TDeviceContext DC;
    TRecordedPage(const QString& path, int32_t dpiX, int32_t dpiY)
        : Target(path, dpiX, dpiY), DC(Target, TAppContext::Current().Global<TFontStore>())
    {
    }
};

TPrintDevicePrinter::TPrintDevicePrinter(QPrinter& Printer) : FPrinter(Printer) {}

// A job left without its end (an error on the way) still leaves no page
// file behind.
TPrintDevicePrinter::~TPrintDevicePrinter()
{
    FPageMetaFile.reset();
    DeleteRecordedFiles();
}

void TPrintDevicePrinter::DeletePageMetaFile()
{
    if (FPageMetaFile == nullptr)
        return;
    std::unique_ptr<TRecordedPage> page = std::move(FPageMetaFile);
    page->Target.Close();
}

TDeviceContext* TPrintDevicePrinter::PrinterCreateNewPage()
{
    DeletePageMetaFile();
    if (!PrintReverse())
        return &PrinterDC();
    const QString path = NewTempFileName();
    FPageMetaFileFiles << path;
    FPageMetaFile = std::make_unique<TRecordedPage>(path, FPrinter.resolution(), FPrinter.resolution());
    return &FPageMetaFile->DC;
}

void TPrintDevicePrinter::PrinterBeginDoc()
{
    DeleteRecordedFiles();
    FPageMetaFile.reset();
    PrinterPages = 0;
    // The layout places everything from the paper's edge.
    FPrinter.setFullPage(true);
    FPainter = std::make_unique<TPainterTarget>(FPrinter);
    FDC = std::make_unique<TDeviceContext>(*FPainter, TAppContext::Current().Global<TFontStore>());
}

// The painter's first page needs no new page.
TDeviceContext* TPrintDevicePrinter::PrinterNewPage()
{
    TDeviceContext* dc = PrinterCreateNewPage();
    if (!PrintReverse() && PrinterPages > 0)
        FPrinter.newPage();
    ++PrinterPages;
    return dc;
}

void TPrintDevicePrinter::PrinterEnddoc()
{
    DeletePageMetaFile();
    SendRecordedPages();
    DateiShell().SetStatusLine(QString());
    EndPainting();
}

void TPrintDevicePrinter::PrinterAbort()
{
    FPrinter.abort();
    DeletePageMetaFile();
    DeleteRecordedFiles();
    EndPainting();
}

void TPrintDevicePrinter::PrintEmptyPage()
{
    PrinterNewPage();
}

QPoint TPrintDevicePrinter::PhysicalOffset() const
{
    if (FPrinter.fullPage())
        return QPoint();
    return FPrinter.pageLayout().paintRectPixels(FPrinter.resolution()).topLeft();
}

TDeviceContext& TPrintDevicePrinter::PrinterDC()
{
    if (FDC == nullptr)
        throw EQrxError("a page is printed outside a print job");
    return *FDC;
}

// Last recorded page first; each file goes as soon as it is on the
// printer, so an error half-way leaves only the pages not yet sent.
void TPrintDevicePrinter::SendRecordedPages()
{
    if (FPainter == nullptr)
        return;
    const qsizetype count = FPageMetaFileFiles.size();
    for (qsizetype i = count - 1; i >= 0; --i) {
        const int32_t sent = int32_t(count - i);
        DateiShell().SetStatusLine(LoadStr(SendingPageText).replace(QStringLiteral("%d"), QString::number(sent)));
        FPainter->Clip(TClipChange{});  // each recorded page starts unclipped
        PlayRecordedPage(FPageMetaFileFiles[i], *FPainter);
        QFile::remove(FPageMetaFileFiles[i]);
        FPageMetaFileFiles.removeAt(i);
        if (i > 0)
            FPrinter.newPage();
    }
}

void TPrintDevicePrinter::EndPainting()
{
    FDC.reset();
    FPainter.reset();
}

void TPrintDevicePrinter::DeleteRecordedFiles()
{
    for (const QString& path : FPageMetaFileFiles)
        QFile::remove(path);
    FPageMetaFileFiles.clear();
}

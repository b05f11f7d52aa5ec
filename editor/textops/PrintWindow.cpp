#include "editor/textops/PrintWindow.h"

#include "core/numbers/Units.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/window/TDChild.h"
#include "layout/PrintLine.h"
#include "layout/fonts/PageNrFont.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TPainterTarget.h"
#include "platform/fonts/TFontStore.h"
#include "print/printing/TPrintDialogShell.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

namespace {

constexpr int32_t PrintWindowErrorCaption = 102;
constexpr int32_t PrintWindowNoPrinterText = 103;

}  // namespace

namespace {

constexpr int32_t PageNumberTopTmm = 100;  // 10 mm
constexpr int32_t FirstLineTopTmm = 200;
constexpr int32_t UnprintedHeightTmm = 400;

class TWindowPrinter {
public:
    TWindowPrinter(TDChild& W, QPagedPaintDevice& Device, const PrintWindow::TRange& Range)
        : W(W), F(W.Part()), FDevice(Device), FRange(Range), FTarget(Device),
          FDC(FTarget, TAppContext::Current().Global<TFontStore>())
    {
        const QRectF page = Device.pageLayout().fullRect(QPageLayout::Millimeter);
        FLineWidth = TmmToFine(int32_t(page.width() * 10));
        FTextHeight = TmmToFine(int32_t(page.height() * 10) - UnprintedHeightTmm);
        TDeviceMapping mapping(FTarget.DpiX(), FTarget.DpiY());
        SetupDC(mapping, 1.0);
        FDC.SetMapping(mapping);
    }

    int32_t Run()
    {
        int32_t from = 0;
        int32_t to = F.PosLast() - 6;
        TTextStatus st = Start(from, to);
        const int32_t top = TmmToFine(FirstLineTopTmm);
        const int32_t length = std::max(F.PosLast(), 1);
        int32_t y = top;
        NewPage();
        while (st.ActPos < to && !Finished()) {
            TTextStatus measured = st;
            const int32_t h = Line(measured, false);
            if (y + h > FTextHeight && y > top) {
                NewPage();
                y = top;
                if (Finished())
                    break;
            }
            const int32_t before = st.ActPos;
            st.YZeile = y;
            Line(st, OnPage());
            y += h;
            for (int32_t* counter : {&st.nPZeile, &st.nSZeile, &st.nKZeile})
                if (*counter > 0)
                    ++*counter;
            W.Host().SetStatusGauge(std::max(int32_t(int64_t(st.ActPos) * 100 / length), 1));
            if (st.ActPos <= before)
                break;  // the layout made no progress
        }
        W.Host().SetStatusGauge(0);
        return FPage;
    }

private:
    // From the text's start, or from the line that holds the selection's
    // first position up to its last.
    TTextStatus Start(int32_t& from, int32_t& to)
    {
        TTextStatus st;
        if (!FRange.Selection || W.GetPosMark() < 0) {
            int32_t a = 0;
            F.SetTextStatus(a, st, true);
            return st;
        }
        const int32_t n = std::min(W.GetPosCaret(), W.GetPosMark());
        to = std::max(W.GetPosCaret(), W.GetPosMark());
        int32_t a = n;
        F.SetTextStatus(a, st, true);
        for (;;) {
            TTextStatus next = st;
            Line(next, false);
            if (next.ActPos > n || next.ActPos <= st.ActPos)
                break;
            st = next;
        }
        from = st.ActPos;
        return st;
    }

    int32_t Line(TTextStatus& st, bool draw)
    {
        TDateiFormatBasic* format = F.DateiFormat();
        if (format == nullptr)
            return 0;
        TLineResult result;
        PrintLine(FDC, F, *format, F.Ab, st, FLineWidth, Ansicht::Printer, 0, nullptr,
                  draw ? PrintFlags::Position : 0u, nullptr, result);
        return result.H;
    }

    bool OnPage() const
    {
        return FRange.FromPage <= 0 || (FPage >= FRange.FromPage && FPage <= FRange.ToPage);
    }
    bool Finished() const { return FRange.ToPage > 0 && FPage > FRange.ToPage; }

    void NewPage()
    {
        ++FPage;
        if (!OnPage())
            return;
        if (FOutput > 0)
            FDevice.newPage();
        ++FOutput;
        PageNumber();
    }

    void PageNumber()
    {
        auto* doc = dynamic_cast<TDateiFormat*>(F.DateiFormat());
        TFontHandle font = doc != nullptr ? GetPageNrFont(doc->PageNr, FDC) : TFontHandle();
        if (font)
            FDC.SelectFont(font->Key);
        FDC.SetTextAlign(TDeviceContext::AlignCenter | TDeviceContext::AlignBaseline);
        FDC.TextOut(FineToLu(FLineWidth / 2), TmmToLu(PageNumberTopTmm), QString::number(FPage));
        FDC.SetTextAlign(TDeviceContext::AlignLeft | TDeviceContext::AlignTop);
    }

    TDChild& W;
    TDCFile& F;
    QPagedPaintDevice& FDevice;
    PrintWindow::TRange FRange;
    TPainterTarget FTarget;
    TDeviceContext FDC;
    int32_t FLineWidth = 0;
    int32_t FTextHeight = 0;
    int32_t FPage = 0;
    int32_t FOutput = 0;
};

}  // namespace

namespace PrintWindow {

int32_t Print(TDChild& W, QPagedPaintDevice& Device, const TRange& Range)
{
    if (W.File() == nullptr)
        return 0;
    Device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    return TWindowPrinter(W, Device, Range).Run();
}

bool PrintWithDialog(TDChild& W)
{
    // Without a printer the dialog shows nothing to choose and the printer
    // takes no painting: the user is told why, as File > Print tells.
    if (!TPrintDialogShell::Current().HasPrinter()) {
        ResMessageBox(PrintWindowNoPrinterText, PrintWindowErrorCaption, MsgBox::Ok | MsgBox::IconWarning);
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(W.windowTitle());
    QPrintDialog dialog(&printer, &W);
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintPageRange;
    if (W.GetPosMark() >= 0)
        options |= QAbstractPrintDialog::PrintSelection;
    dialog.setOptions(options);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    TRange range;
    range.Selection = printer.printRange() == QPrinter::Selection;
    if (printer.printRange() == QPrinter::PageRange) {
        range.FromPage = printer.fromPage();
        range.ToPage = printer.toPage();
    }
    Print(W, printer, range);
    return true;
}

}  // namespace PrintWindow

#include "print/printing/TPageSender.h"

#include "platform/TUserInteraction.h"
#include "print/arrange/TPrintOuts.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int32_t PageSenderPrintingCaption = 43;
constexpr int32_t AbortPrintingText = 44;
constexpr uint8_t PrinterView = 2;

}  // namespace

TPageSender::TPageSender(TPrintOuts& PO, TPrintDevice& Device, TProgress& Progress, TQRXPrintDialogPages Pages)
    : FPO(PO), FDevice(Device), FProgress(Progress), FPages(Pages)
{
}

void TPageSender::Send(const TPrintRange& Range, int32_t Passes)
{
    for (int32_t pass = 0; pass < Passes && !FAborted; ++pass) {
        switch (Range.Kind) {
        case TPrintRangeKind::AllPages: SendAll(); break;
        case TPrintRangeKind::Selection: SendSelection(Range.SelStart, Range.SelEnd); break;
        case TPrintRangeKind::PageNums: SendPageNums(Range.FromPage, Range.ToPage); break;
        }
    }
}

void TPageSender::SendAll()
{
    for (int32_t nr = 1;; ++nr) {
        if (nr > 1 && AbortConfirmed())
            return;
        if (!FPO.GetPage(nr, false))
            return;
        Step(FPO.Prozent());
        PrintCurrent();
    }
}

// From the page that holds the selection's start to the page that reaches
// its end; without a start (negative) only the page that reaches the end.
void TPageSender::SendSelection(int32_t SelStart, int32_t SelEnd)
{
    if (SelStart > SelEnd)
        std::swap(SelStart, SelEnd);
    if (SelStart < 0)
        SelStart = SelEnd;
    const int32_t first = std::max(FPO.PositionToPage(SelStart, false), 1);
    for (int32_t nr = first;; ++nr) {
        if (nr > first && AbortConfirmed())
            return;
        if (!FPO.GetPage(nr, false))
            return;
        const int32_t reached = FPO.ActPos1Orig();
        Step(double(reached) / std::max(SelEnd, 1));
        if (SelStart < reached)
            PrintCurrent();
        const bool done = SelEnd == 1 ? reached > 1 : reached >= SelEnd;
        if (done)
            return;
    }
}

// Numbers past the last page are skipped; the loop goes on to To.
void TPageSender::SendPageNums(int32_t From, int32_t To)
{
    for (int32_t nr = std::max(From, 1); nr <= To; ++nr) {
        if (!FPO.GetPage(nr, false))
            continue;
        Step(double(nr) / std::max(To, 1));
        PrintCurrent();
        if (AbortConfirmed())
            return;
    }
}

void TPageSender::Step(double Fraction)
{
    FProgress.ClearAborted();
    FProgress.Check();
    FProgress.SetProzent(std::clamp(Fraction, 0.0, 1.0));
}

// A No lets the job go on to its end: the flag of the refused abort is
// cleared at once, so that a job whose last page follows the question is
// still finished rather than thrown away.
bool TPageSender::AbortConfirmed()
{
    if (!FProgress.Aborted())
        return false;
    if (ResMessageBox(AbortPrintingText, PageSenderPrintingCaption, MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes) {
        FAborted = true;
        return true;
    }
    FProgress.ClearAborted();
    return false;
}

void TPageSender::PrintCurrent()
{
    FPO.PrintPage(PrinterView, 0, nullptr, int32_t(FPages), &FDevice);
}

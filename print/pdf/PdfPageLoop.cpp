#include "print/pdf/PdfPageLoop.h"

#include "platform/TUserInteraction.h"
#include "print/arrange/TPrintOuts.h"

#include <utility>

namespace {

constexpr uint8_t Printing = 2;
constexpr int32_t AbortQuestion = 44;
constexpr int32_t PrintingCaption = 43;

// The abort flag is cleared first, so that only a click during this step's
// messages counts.
void Step(TProgress& P, double Fraction)
{
    P.ClearAborted();
    P.Check();
    P.SetProzent(Fraction);
}

bool AbortConfirmed(const TProgress& P)
{
    return P.Aborted() &&
           ResMessageBox(AbortQuestion, PrintingCaption, MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes;
}

void Print(TPrintOuts& Outs, int32_t Faces, TPrintDevice& Device)
{
    Outs.PrintPage(Printing, 0, nullptr, Faces, &Device);
}

bool SendAll(TPrintOuts& Outs, TProgress& P, int32_t Faces, TPrintDevice& Device)
{
    for (int32_t nr = 1;; ++nr) {
        if (nr > 1 && AbortConfirmed(P))
            return true;
        if (!Outs.GetPage(nr, false))
            return false;
        Step(P, Outs.Prozent());
        Print(Outs, Faces, Device);
    }
}

// From the page of SelStart to the page that reaches SelEnd; a page is
// printed when it reaches beyond SelStart.
bool SendSelection(TPrintOuts& Outs, TProgress& P, int32_t SelStart, int32_t SelEnd, int32_t Faces,
                   TPrintDevice& Device)
{
    if (SelStart > SelEnd)
        std::swap(SelStart, SelEnd);
    if (SelStart < 0)
        SelStart = SelEnd;
    const int32_t first = Outs.PositionToPage(SelStart, false);
    for (int32_t nr = first;; ++nr) {
        if (nr > first && AbortConfirmed(P))
            return true;
        if (!Outs.GetPage(nr, false))
            return false;
        const int32_t reached = Outs.ActPos1Orig();
        Step(P, SelEnd > 0 ? double(reached) / SelEnd : 1.0);
        if (SelStart < reached)
            Print(Outs, Faces, Device);
        if (SelEnd == 1 ? reached > 1 : reached >= SelEnd)
            return false;
    }
}

// A page number past the last page ends the pass: no later one exists.
bool SendNumbers(TPrintOuts& Outs, TProgress& P, int32_t From, int32_t To, int32_t Faces, TPrintDevice& Device)
{
    for (int32_t nr = From; nr <= To; ++nr) {
        if (!Outs.GetPage(nr, false))
            return false;
        Step(P, double(nr) / To);
        Print(Outs, Faces, Device);
        if (AbortConfirmed(P))
            return true;
    }
    return false;
}

}  // namespace

bool SendPages(TPrintOuts& Outs, TProgress& Progress, const TPdfPageRange& Range, int32_t Faces,
               TPrintDevice& Device)
{
    switch (Range.Kind) {
    case 1: return SendSelection(Outs, Progress, Range.SelStart, Range.SelEnd, Faces, Device);
    case 2: return SendNumbers(Outs, Progress, Range.From, Range.To, Faces, Device);
    default: return SendAll(Outs, Progress, Faces, Device);
    }
}

#pragma once

#include "print/printing/TPrintRange.h"

#include <cstdint>

class TPrintDevice;
class TPrintOuts;
class TProgress;

// Sends the pages of a print range to a print device, one pass at a time,
// filtered by the Pages choice. Each page is a progress step (the abort
// flag cleared, the window pumped, the gauge set); an Abort click is
// confirmed by "Abort printing?" before the next page (after the page, for
// page numbers), and a Yes ends every further pass. The caller begins and
// ends the job; Aborted tells it whether to abort the job instead.
class TPageSender {
public:
    TPageSender(TPrintOuts& PO, TPrintDevice& Device, TProgress& Progress, TQRXPrintDialogPages Pages);

    // Passes: the copies the program makes itself (collated copies).
    void Send(const TPrintRange& Range, int32_t Passes = 1);
    bool Aborted() const { return FAborted; }

private:
    void SendAll();
    void SendSelection(int32_t SelStart, int32_t SelEnd);
    void SendPageNums(int32_t From, int32_t To);
    void Step(double Fraction);
    bool AbortConfirmed();
    void PrintCurrent();

    TPrintOuts& FPO;
    TPrintDevice& FDevice;
    TProgress& FProgress;
    TQRXPrintDialogPages FPages;
    bool FAborted = false;
};

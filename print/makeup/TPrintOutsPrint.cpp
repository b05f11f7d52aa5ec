// Sending the current page of a group to a preview or a printer: one side
// or a facing pair, filtered by odd/even or left/right, with gap pages
// that keep recto and verso in step.
#include "print/arrange/TPrintOuts.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "print/TPrintDevice.h"
#include "print/makeup/TPageDrawer.h"
#include "print/pages/TDateiPrint.h"

namespace {

constexpr uint8_t Printing = 2;

bool IsOdd(int32_t n)
{
    return n % 2 != 0;
}

}  // namespace

bool TPrintOuts::PrintPage(uint8_t AnsichtModus, int32_t Page2Offset, QObject*, int32_t Faces, TPrintDevice* Device)
{
    if (FSeite <= 0 || nPO() < 1)
        return false;
    TDCFile* text = PO(1).Datei() != nullptr ? PO(1).Datei()->TxtFile() : nullptr;
    const bool isRTL = text != nullptr && text->Ab.A[0].IsRTL();
    FAnsichtModus = AnsichtModus;
    FFaces = Faces;
    FPrintDevice = Device;
    const TDateiFormat* F = MasterFormat();
    const bool two = TwoPages();
    bool printed = false;
    if (F != nullptr && F->SwitchFacingPages() && two && !Page2IsEmpty()) {
        printed = PrintSecondSide(isRTL ? Page2Offset : 0) || printed;
        printed = PrintFirstSide(isRTL ? 0 : Page2Offset) || printed;
    } else {
        const int32_t first = isRTL && two && !Page2IsEmpty() ? Page2Offset : 0;
        const int32_t second = isRTL || (two && Page1IsEmpty()) ? 0 : Page2Offset;
        printed = PrintFirstSide(first) || printed;
        printed = PrintSecondSide(second) || printed;
    }
    FPrintDevice = nullptr;
    return printed;
}

bool TPrintOuts::PrintFirstSide(int32_t Offset)
{
    const int32_t n = PO(1).L0.nPageNr1;
    if (!ShouldPrintSide(1, n) || (TwoPages() && Page1IsEmpty()))
        return false;
    DrawSide(1, n, Offset);
    return true;
}

// A side without text of its own is left out unless the numbering steps
// by two, where every side carries its number.
bool TPrintOuts::PrintSecondSide(int32_t Offset)
{
    if (!TwoPages())
        return false;
    const int32_t n = PO(POZweiteSeite()).L0.nPageNr1;
    if (!ShouldPrintSide(2, n))
        return false;
    if (PO(1).L0.Abschnitt1.TruePageNrStep() != 2 && Page2IsEmpty())
        return false;
    DrawSide(2, n, Offset);
    return true;
}

void TPrintOuts::DrawSide(int32_t Side, int32_t n, int32_t Offset)
{
    if (FAnsichtModus == Printing) {
        PrintGapPage(Side, n);
        if (FPrintDevice != nullptr)
            SetDC(FPrintDevice->PrinterNewPage());
        LastPrintedPage = n;
    }
    TPageDrawer& drawer = FDrawer != nullptr ? *FDrawer : TPageDrawer::Current();
    for (int32_t i = 1; i <= nPO(); ++i) {
        TDateiPrint& D = PO(i);
        D.DC = FDC;
        drawer.DrawPage(D, FAnsichtModus, Side, Offset);
        D.DC = nullptr;  // the device belongs to the caller and may go
    }
}

bool TPrintOuts::ShouldPrintSide(int32_t Side, int32_t n) const
{
    const int32_t first = Side == 1 ? 1 : POZweiteSeite();
    const int32_t last = Side == 1 ? std::max(POZweiteSeite() - 1, 1) : nPO();
    bool hasText = false;
    // A page that starts at the end of the text is left out, unless it
    // carries the entries that the text's last page had no room for.
    for (int32_t i = first; i <= last && i <= nPO(); ++i)
        hasText = hasText || PO(i).StAActPos() <= PO(i).TxtFile()->PosLast() - 4 || PO(i).PageHasContent(Side);
    if (!hasText)
        return false;
    switch (FFaces) {
    case 1: return IsOdd(n);
    case 2: return !IsOdd(n);
    case 3: return TwoPages() ? Side == 1 : !IsOdd(n);
    case 4: return TwoPages() ? Side == 2 : IsOdd(n);
    default: return true;
    }
}

void TPrintOuts::PrintGapPage(int32_t Side, int32_t n)
{
    if (LastPrintedPage == 0 || FPrintDevice == nullptr)
        return;
    const bool skippedOne = n - LastPrintedPage == 2;
    const bool backwards = n < LastPrintedPage && IsOdd(n) == IsOdd(LastPrintedPage);
    if ((skippedOne || backwards) && ShouldPrintSide(Side, n - 1))
        FPrintDevice->PrintEmptyPage();
}

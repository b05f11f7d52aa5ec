// The values with which a stored page is drawn: mirroring, the origin of
// the second page of a spread and the reference margin of a line.
#include "print/pages/TDateiPrint.h"

#include "core/numbers/Units.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "platform/TDeviceMapping.h"
#include "print/TPrintDevice.h"
#include "print/pages/TPageGroup.h"

namespace {

constexpr uint8_t PreviewMode = 4;
// The section mirrors the paragraphs within their columns.
constexpr uint16_t MirrorInColumnsFlag = 0x200;

}  // namespace

// The format mirrors even pages (1), odd pages (2).
bool TDateiPrint::IsMirroredPage() const
{
    const uint8_t mirror = FDatei->Format != nullptr ? FDatei->Format->Mirror : 0;
    const bool even = L0.nPageNr1 % 2 == 0;
    return (mirror == 1 && even) || (mirror == 2 && !even);
}

// A document whose text stands on the facing page of a spread is mirrored
// like that page.
void TDateiPrint::SetSeitenWerte(TDeviceMapping& uDC, uint8_t AnsichtModus, int32_t Page2Offset, uint8_t ActSeite)
{
    if (AnsichtModus == PreviewMode) {
        const QPoint org = uDC.WindowOrg();
        uDC.SetWindowOrg(org.x() - TmmToLu(Page2Offset), org.y());
    }
    const uint8_t mirror = FDatei->Format != nullptr ? FDatei->Format->Mirror : 0;
    const int32_t width = Owner != nullptr ? Owner->SeitenBreite() : 0;
    if (mirror == 3)
        FMirrorY1 = width;
    else if (mirror == 0)
        FMirrorY1 = 0;
    else {
        const bool textAbsent = FTxtPrintHoehe[ActSeite == 2 ? 1 : 0] < 0;
        FMirrorY1 = IsMirroredPage() != textAbsent ? width : 0;
    }
    TPrintDevice* device = Owner != nullptr ? Owner->PrintDevice() : nullptr;
    const QPoint offset = device != nullptr ? device->PhysicalOffset() : QPoint();
    uDC.SetViewportOrg(-offset.x(), -offset.y());
}

int32_t TDateiPrint::GetBezugsRand(const TSpZeile* SpB, TDCFile* F) const
{
    if (SpB == nullptr || SpB->nSpalten < 1)
        return -FMirrorY1;
    int32_t s = SpB->Spalte;
    if (F != nullptr && F->Ab.A[0].IsRTL())
        s = SpB->nSpalten - SpB->Spalte + 1;
    const int32_t w = (SpB->Breite - SpB->Zwischenraum * (SpB->nSpalten - 1)) / SpB->nSpalten;
    const int32_t offset = (s - 1) * (w + SpB->Zwischenraum);
    if (FMirrorY1 == 0)
        return SpB->VonRand + offset;
    const int32_t x = FMirrorY1 - SpB->VonRand - SpB->Breite + offset;
    return (SpB->Flags & MirrorInColumnsFlag) != 0 ? -(x + w) : x;
}

// Where the finished line starts and how its room is spread: alignment,
// justification and the first character's overhang.
#include "layout/classic/TClassicLine.h"

#include "core/numbers/Units.h"
#include "layout/classic/TClassicLineSupport.h"
#include "platform/draw/TDeviceContext.h"

#include <algorithm>
#include <cstdlib>

using namespace ClassicLineSupport;

// The paragraph's start x on the page (the edit view: 5 pixels and a
// hanging indent in), and the room the line leaves.
int32_t TClassicLine::StartX(int32_t& room) const
{
    if (FModus == Ansicht::Edit) {
        const int32_t px5 = PixelToFineX(FDC.Mapping(), 5) - PixelToFineX(FDC.Mapping(), 0);
        const int32_t einzug = FineOfTmm(FPara.Einzug);
        const int32_t x0 = px5 + (einzug < 0 ? -einzug : 0);
        room = FWidth - px5 - x0 - FR->PBreite;
        return x0;
    }
    room = FineOfTmm(FPara.Right) - FineOfTmm(FPara.Left) - FR->PBreite;
    const int32_t offset = std::abs(std::clamp(FXOffset, -MaxTmm, MaxTmm));
    if (FXOffset < 0)
        return TmmToFine(offset + TmmField(FPara.Left) - TmmField(FPara.VonRand) - TmmField(FPara.Breite));
    return TmmToFine(offset + TmmField(FPara.VonRand) + TmmField(FPara.Left));
}

// Inner and outer alignments follow the page side.
char TClassicLine::EffectiveAlignment() const
{
    const bool mirrored = FXOffset < 0;
    switch (FPara.Align) {
    case 'I': return mirrored ? 'R' : 'L';
    case 'O': return mirrored ? 'L' : 'R';
    case 'J': return mirrored ? 'S' : 'B';
    case 'P': return mirrored ? 'B' : 'S';
    default: return FPara.Align;
    }
}

// Moves x0 for right and centred lines, or spreads the room over the
// expanding spaces, else the spaces, else the character gaps of a justified
// line (not on a paragraph's last line unless "A", never on a tab line; an
// overfull line is not squeezed).
TJustification TClassicLine::Align(int32_t& x0, int32_t room) const
{
    char align = EffectiveAlignment();
    if (FStartsParagraph) {
        const int32_t einzug = FineOfTmm(FPara.Einzug);
        room -= einzug;
        if (align != 'R' && align != 'S')
            x0 += einzug;
    }
    TJustification j;
    const bool justify = align == 'A' || (!FR->NextAbsatz && (align == 'B' || align == 'D' || align == 'S'));
    if (justify) {
        if (FR->nTabs > 0 || room <= 0)
            return j;
        if (FR->nExtSpaces > 0)
            j.PerExtSpace = room / FR->nExtSpaces;
        else if (FR->nSpaces > 0)
            j.PerSpace = room / FR->nSpaces;
        else if (FR->nChars >= 2)
            j.PerChar = room / (FR->nChars - 1);
        return j;
    }
    if (align == 'D')
        align = 'C';
    else if (align == 'S')
        align = 'R';
    if (align == 'R')
        x0 += room;
    else if (align == 'C')
        x0 += room / 2;
    return j;
}

// The first character's overhang reaches into the margin; text after a
// tab keeps its stop.
void TClassicLine::KeepOverhangs(int32_t& x0)
{
    x0 -= FR->abcA;
    bool afterTab = false;
    for (int32_t i = 1; i <= FR->nTxt; ++i) {
        TPrintChar& e = FR->Txt[size_t(i)];
        afterTab = afterTab || e.Ch == ElementCode::Tab;
        if (afterTab)
            e.X += FR->abcA;
    }
}

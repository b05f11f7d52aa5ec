/*
 * Appends one laid-out line to a block and settles its distance from the line before. The
 * paragraph's spacing is worked out first, a section change may then raise it, and spacing defined
 * for a pair of paragraph templates replaces both. The block carries the section's spacing below
 * and the template ID from one call to the next, so lines must arrive in text order.
 */
#include "print/lines/AddSpZeile.h"

#include "core/TDateiFormatBasic.h"
#include "core/format/TAbsatz.h"
#include "core/format/TParaVorl.h"
#include "core/markup/TTextStatus.h"
#include "core/numbers/Units.h"
#include "core/sections/TAbschnitt.h"
#include "print/pagestate/TSpBlockInfo.h"

#include <algorithm>

namespace {

constexpr int32_t MarginLinesUncounted = 6;

// Spacing of a paragraph in tenths of a point; unset counts as none.
int32_t DeciPt(int32_t v)
{
    return v < 0 ? 0 : DeciPtToFine(v);
}

uint16_t ParagraphFlags(const TAbsatz& Abs)
{
    const TAbsatzTeil& a = Abs.A[0];
    uint16_t f = 0;
    if (a.Waisenkontr == 1)
        f |= LineFlags::NoOrphans;
    if (a.Witwenkontr == 1)
        f |= LineFlags::NoWidows;
    if (a.ZeilenNichtTrennen == 1)
        f |= LineFlags::KeepTogether;
    if (a.AbsNichtTrennen == 1)
        f |= LineFlags::KeepWithNext;
    if (Abs.A[1].MarginNrLines() == MarginLinesUncounted || Abs.A[2].MarginNrLines() == MarginLinesUncounted)
        f |= LineFlags::UncountedMarginLine;
    return f;
}

}  // namespace

void AddSpZeile(TSpBlockInfo& Block, const TAbsatz& Abs, uint16_t Flags, int32_t IntSync, uint8_t Wechsel,
                const TLineHeight& LineResult, const TTextStatus& St, const TAbschnitt& Abschnitt,
                const TParaVorl* Vorl, const TDateiFormatBasic* Format)
{
    const int32_t last = Block.nZ();
    // A line that ends where the last one did is dropped before anything changes, so the values
    // carried in the block stay as they were too.
    if (last >= 1 && Block.Z(last).A == St.ActPos)
        return;
    const TAbsatzTeil& a = Abs.A[0];
    const int32_t n = last + 1;
    Block.ResizeSpB(n);
    TSpZeile& L = Block.Zeile(n);
    L.A = St.ActPos;
    L.nSpalten = Abschnitt.nSpalten;
    L.VonRand = Abschnitt.VonRand;
    L.Breite = Abschnitt.Breite;
    L.Zwischenraum = Abschnitt.Zwischenraum;
    L.nPZOrig = St.nPZeile;
    L.nKZOrig = St.nKZeile;
    L.LineResult = LineResult;
    L.Flags = uint16_t(Flags | (ParagraphFlags(Abs) & (LineFlags::KeepWithNext | LineFlags::KeepTogether)));

    // Line 0 of a block tells whether the block starts a paragraph; the
    // spacing above a block's first line is the arrangement's.
    const bool prevEnded = (Block.Z(n - 1).Flags & LineFlags::ParagraphEnd) != 0;
    if (prevEnded) {
        L.Flags |= LineFlags::ParagraphStart;
        // Spacing below and above do not add up; the larger wins. With 60 below the previous line
        // and 100 above this one, 40 is stored here; with 100 and 60, nothing.
        if (n > 1)
            L.AbstVor = std::max(0, DeciPt(a.AbstVor) - Block.Z(n - 1).AbstNach);
    }
    if (St.Absatz) {
        L.Flags |= LineFlags::ParagraphEnd;
        if (a.Seitenumbruch == 1)
            L.Flags |= LineFlags::PageBreakAfter;
        L.AbstNach = DeciPt(a.AbstNach);
    }
    if (Wechsel > 0) {
        L.Flags |= LineFlags::SectionChange;
        if (n > 1) {
            TSpZeile& P = Block.Zeile(n - 1);
            // The old section's spacing is a minimum for the previous line, not an addition. The
            // new section's then adds only what is lacking: 90 wanted after 40 leaves at least 50
            // here.
            P.AbstNach = std::max(P.AbstNach, Block.AbschnittAbstNach);
            L.AbstVor = std::max(L.AbstVor, DeciPtToFine(Abschnitt.TrueAbstVor()) - P.AbstNach);
        }
        L.Extra = Abschnitt.Extra != nullptr ? Abschnitt.Extra->Clone() : nullptr;
    }
    // Must follow the section change step, which still needs the value the previous line left.
    Block.AbschnittAbstNach = Abschnitt.AbstNach < 0 ? 0 : TmmToFine(Abschnitt.AbstNach);
    L.Spaltenumbruch = a.SpaltenUmbruch == 1;
    L.IntSync = IntSync;

    if (St.Abschnitt)
        L.Flags |= LineFlags::SectionBoundary;
    if (Wechsel > 1)
        L.Flags |= LineFlags::ColumnLayoutChange;
    if (Abschnitt.Mirror == 1)
        L.Flags |= LineFlags::MirrorInColumns;
    L.Flags |= ParagraphFlags(Abs) & (LineFlags::NoOrphans | LineFlags::NoWidows | LineFlags::UncountedMarginLine);

    const bool noAdd = a.maxAddInter < 1 || n == 1 || (prevEnded && n != 2 && Block.Z(n - 1).maxAdd < 1);
    L.maxAdd = noAdd ? 0 : DeciPtToFine(a.maxAddInter);

    const int32_t V = Vorl != nullptr ? Vorl->ID : -1;
    if (n > 1 && (L.Flags & LineFlags::ParagraphStart) != 0) {
        int32_t abst = 0;
        int32_t add = 0;
        if (Format != nullptr && Format->GetParaVorlAbst(Block.ParaVorlID, V, abst, add)) {
            // The template pair's spacing covers the whole gap, so the previous line's share is
            // cleared; otherwise both would count.
            TSpZeile& P = Block.Zeile(n - 1);
            P.AbstNach = 0;
            P.maxAdd = 0;
            L.AbstVor = DeciPtToFine(abst);
            L.maxAdd = DeciPtToFine(add);
        } else {
            L.maxAdd += DeciPt(a.maxAddAbove);
        }
    }
    // Stored last, because the lookup above needs the previous line's template.
    Block.ParaVorlID = V;
}

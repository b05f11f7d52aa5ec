/*
 * Computes where the text and notes blocks of a page stand. Arrange resets the record V and picks
 * a layout by the file combination. The layouts here first stack the blocks downwards in V.H,
 * count the stretchable gaps in GesAbst and take the free space HDiff from the page bottom; for a
 * final placement a second pass numbers the lines and shifts the blocks by their share of HDiff.
 * Both passes walk the parts through ForEachTeil, which relies on V.i, and its steps on V.S, being
 * set beforehand. The two passes must count gaps by the same rule, or the shares no longer add up.
 */
#include "print/arrange/TPageArrangement.h"

#include "core/numbers/Units.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "print/arrange/ArrangeLines.h"
#include "print/arrange/TPrintOuts.h"
#include "print/pages/TDateiPrint.h"
#include "print/pagestate/TTeil.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int32_t Largest = std::numeric_limits<int32_t>::max();

// The same four values as the case labels that lead to ArrangeFloating; the two lists have to
// change together.
bool IsFloating(uint8_t fc)
{
    return fc == 6 || fc == 9 || fc == 11 || fc == 12;
}

// These layouts leave the spacing to SpaceInterleaved, because a side's free space is known only
// after its last document has been stacked.
bool IsInterleaved(uint8_t fc)
{
    return fc == 2 || fc == 10;
}

// Layouts whose text blocks end level on both sides of the spread.
bool AlignsBothSides(uint8_t fc)
{
    return fc == 7 || fc == 8 || fc == 9 || fc == 12;
}

// Layout 6 levels the texts within a side; the others level them across both sides.
bool AlignsTextBottoms(uint8_t fc)
{
    return fc == 6 || AlignsBothSides(fc);
}

bool FixedDistance(const TTeil& T)
{
    return T.AN()->AbstandFixed == 1;
}

bool HasTextOnPage(const TTeil& T)
{
    return T.L0[0].ExistsOnPage();
}

}  // namespace

TDateiPrint& TPageArrangement::Doc(int32_t j) const
{
    return Outs.PO(j);
}

const TDateiFormat* TPageArrangement::Fmt(int32_t j) const
{
    return Outs.Format(j);
}

int32_t TPageArrangement::TextHeight(int32_t j) const
{
    return HeightOnPage(Doc(j).TxtSpB());
}

int32_t TPageArrangement::PageBottom(int32_t j) const
{
    const TDateiFormat* F = Fmt(j);
    return TmmToFine(F != nullptr ? F->PageBottom : 0);
}

int32_t TPageArrangement::MaxApparatAbstand(int32_t j) const
{
    const TDateiFormat* F = Fmt(j);
    return TmmToFine(F != nullptr ? F->maxApparatAbstand : 0);
}

bool TPageArrangement::ExemptFromAlign(int32_t j) const
{
    const TDateiFormat* F = Fmt(j);
    return F != nullptr && F->HasAssocOption(aoExemptFromAlign);
}

bool TPageArrangement::RestartPageLine() const
{
    const TDateiFormat* F = Outs.MasterFormat();
    return F != nullptr && F->HasAssocOption(aoRestartPageLine);
}

bool TPageArrangement::FloatingHeader() const
{
    const TDateiFormat* F = Outs.MasterFormat();
    return F != nullptr && F->FloatingHeader;
}

int32_t TPageArrangement::Arrange(int32_t Mode)
{
    if (Outs.nPO() == 0)
        return -1;
    FC = Outs.FileCombination();
    // The layouts do not clear every counter themselves: ArrangeColumnsOnBase, for one, sets
    // BlockExists but relies on finding it false.
    V = TArrangeVar();
    V.Flgs = Mode;
    // Floating layouts are placed finally whatever Mode asks for, so Fill runs for them too.
    if (IsFloating(FC))
        V.Flgs |= FinalPlacement;
    Prepare();
    if (SyncActive()) {
        Synchronise();
        if (Final())
            AlignBottoms();
    }
    int32_t result = 0;
    switch (FC) {
    case 3:
        result = ArrangeTextTextNotes();
        break;
    case 4:
        result = ArrangeColumnsOnBase();
        break;
    case 6: case 9: case 11: case 12:
        result = ArrangeFloating();
        break;
    default:
        result = ArrangeStacked();
        break;
    }
    if (Final())
        Fill();
    return result;
}

void TPageArrangement::Prepare()
{
    const int32_t n = Outs.nPO();
    V.ZweiteSeiteAb = Outs.POZweiteSeite();
    V.LayoutPO.assign(size_t(n + 1), 1);
    // In these layouts a document follows its own format, in the others that of the first document
    // on its side. With four documents and the second side starting at document 3, the governing
    // ones are then 1, 1, 3, 3.
    const bool selfGoverned = FC == 0 || FC == 1 || FC == 5 || FC == 7;
    for (int32_t j = 1; j <= n; ++j) {
        if (selfGoverned)
            V.LayoutPO[size_t(j)] = j;
        else
            V.LayoutPO[size_t(j)] = Outs.nPOtoSeite(j) == 2 ? V.ZweiteSeiteAb : 1;
    }
    V.PgBottom[1] = V.PgBottom[2] = Largest;
    for (int32_t j = 1; j <= n; ++j) {
        TDateiPrint& P = Doc(j);
        const TDateiFormat* F = Fmt(j);
        P.YHeader = TmmToFine(F != nullptr ? F->Headline : 0);
        P.TxtPZeile1 = UndefinedPageLine;
        // A height of -1 means the block does not stand on that side; Fill tests for values from 0
        // up.
        P.FTxtPrintHoehe = {-1, -1};
        for (TTeil* T : P.TeileOnPage()) {
            T->PrintHoehe = {-1, -1};
            T->PZeile1 = {UndefinedPageLine, UndefinedPageLine};
            T->Page2Zeile = -1;
        }
        // The numbers the lines were laid out with; synchronised page lines
        // are raised from them again on every call.
        TSpBlockInfo& block = P.TxtSpB();
        for (int32_t l = 1; l <= block.nZ(); ++l) {
            const TSpZeile& z = block.Z(l);
            if (z.nPZ != z.nPZOrig || z.nKZ != z.nKZOrig) {
                TSpZeile& line = block.Zeile(l);
                line.nPZ = line.nPZOrig;
                line.nKZ = line.nKZOrig;
            }
        }
    }
}

// Reads the gaps and free space of side V.S, so both must be complete before the call. With a
// limit of 40 and 90 free, Spacing 1 gives way to LastPageSpacing as soon as there is a gap;
// Spacing 2 holds with three gaps (30 each) and gives way with two (45 each). Without gaps the
// normal spacing stays.
int32_t TPageArrangement::ChooseSpacing(int32_t j) const
{
    const TDateiFormat* F = Fmt(j);
    if (F == nullptr)
        return 0;
    const int32_t gaps = V.GesAbst[size_t(V.S)];
    const int32_t free = V.HDiff[size_t(V.S)];
    const int32_t limit = TmmToFine(F->MaxAddSpacing);
    if (gaps > 0 && free > limit && (F->Spacing != 2 || free / gaps > limit))
        return F->LastPageSpacing;
    return F->Spacing;
}

void TPageArrangement::ForEachTeil(TTeilStep Step)
{
    V.Int2 = 0;
    // Starting with true lets a first part with a fixed distance keep to the text above it without
    // counting as a stretchable gap.
    V.AbstFixed = true;
    V.nAnmAN = 0;
    for (TTeil* T : Doc(V.i).TeileOnPage()) {
        ++V.nAnmAN;
        (this->*Step)(*T);
    }
}

// Parts go one under the other; a fixed distance right after a block with
// text stretches nothing.
void TPageArrangement::StackTeil(TTeil& T)
{
    // V's arrays are indexed by side 1 and 2, while PrintHoehe and PZeile1 of a part use 0 and 1.
    const size_t S = size_t(V.S);
    const TAppNotFile& AN = *T.AN();
    // A part without text on the page takes no room, but the gap it asks for is kept in Int2 and
    // the next placed part gets the larger of the two. If its distance is not fixed, it also makes
    // the gap before that next part stretchable.
    if (!HasTextOnPage(T)) {
        if (!FixedDistance(T))
            V.AbstFixed = false;
        V.Int2 = std::max(V.Int2, TmmToFine(AN.Int2()));
        return;
    }
    if (!(V.AbstFixed && FixedDistance(T)))
        ++V.GesAbst[S];
    const bool blockBefore = V.BlockExists[S];
    if (!blockBefore) {
        const TDateiFormat* F = Fmt(V.i);
        V.H[S] += TmmToFine(F != nullptr ? F->Int0 : 0);
    }
    // The document's first part is set off by Int1 and later ones by Int2. With nothing above it
    // on the side, the first part gets just the Int0 added before.
    if (V.ErsteAnm) {
        V.ErsteAnm = false;
        if (blockBefore)
            V.H[S] += std::max(V.Int2, TmmToFine(AN.Int1()));
    } else {
        V.H[S] += std::max(V.Int2, TmmToFine(AN.Int2()));
    }
    V.Int2 = 0;
    V.BlockExists[S] = true;
    T.PrintHoehe[S - 1] = V.H[S];
    V.H[S] += HeightOnPage(T.SpB());
    V.AbstFixed = true;
}

bool TPageArrangement::NumberTeilLines(TTeil& T, bool OnPage)
{
    const size_t S = size_t(V.S);
    // Breaks the run of fixed distances exactly as StackTeil does, so that nAbst in the second
    // pass arrives at the total counted in GesAbst.
    if (!OnPage) {
        if (!FixedDistance(T))
            V.AbstFixed = false;
        return false;
    }
    if (!RestartPageLine())
        T.PZeile1[S - 1] = V.PZ1[S];
    // The count goes on even when page lines restart and the block's own first line stays
    // undefined.
    V.PZ1[S] += CountNumberedLines(T.SpB());
    return true;
}

void TPageArrangement::SpaceTeil(TTeil& T)
{
    if (!NumberTeilLines(T, HasTextOnPage(T)))
        return;
    const size_t S = size_t(V.S);
    if (!(V.AbstFixed && FixedDistance(T)))
        ++V.nAbst[S];
    V.AbstFixed = true;
    // Mode 1 moves the part down by the whole free space, mode 2 by one share per gap above it.
    // With 100 free and three gaps the shifts are 33, 66 and 99; dividing first leaves the
    // remainder of 1 at the bottom.
    switch (ChooseSpacing(V.LayoutPO[size_t(V.i)])) {
    case 1:
        T.PrintHoehe[S - 1] += V.HDiff[S];
        break;
    case 2:
        if (V.GesAbst[S] != 0)
            T.PrintHoehe[S - 1] += V.HDiff[S] / V.GesAbst[S] * V.nAbst[S];
        break;
    default:
        break;
    }
}

// Layout 3: the text blocks one under the other, then all notes blocks.
int32_t TPageArrangement::ArrangeTextTextNotes()
{
    const int32_t n = Outs.nPO();
    V.S = 1;
    V.GesAbst[1] = 0;
    V.H[1] = Doc(1).PageTop;
    for (int32_t j = 1; j <= n; ++j) {
        TDateiPrint& P = Doc(j);
        V.BlockExists[1] = false;
        const bool text = Outs.HasTextOnPage(j);
        if (text) {
            ++V.GesAbst[1];
            if (j > 1) {
                const TDateiFormat* F = Fmt(j);
                V.H[1] += TmmToFine(F != nullptr ? F->Int0 : 0);
                // The header takes the height reached so far, and the text follows as far below it
                // as PageTop lies below Headline at the top of a page.
                if (FloatingHeader()) {
                    P.YHeader = V.H[1];
                    V.H[1] += P.PageTop - TmmToFine(F != nullptr ? F->Headline : 0);
                }
            }
        }
        P.FTxtPrintHoehe[0] = V.H[1];
        if (text)
            V.H[1] += TextHeight(j);
    }
    // From here on something counts as standing above, so the notes are set off by Int1 or Int2
    // and not by Int0.
    V.BlockExists[1] = true;
    for (V.i = 1; V.i <= n; ++V.i) {
        V.ErsteAnm = true;
        ForEachTeil(&TPageArrangement::StackTeil);
    }
    V.HDiff[1] = PageBottom(1) - V.H[1];
    if (Marks())
        for (int32_t j = 1; j <= n; ++j)
            Doc(j).UnvollstErwuenscht = MaxApparatAbstand(j) < V.HDiff[1];
    // A trial call ends here with the bare stacked positions; numbering and spacing belong to the
    // final placement.
    if (!Final())
        return V.HDiff[1];
    V.nAbst[1] = 0;
    V.PZ1[1] = 1;
    // The first block stands at the top and has no gap above it. Two texts and two freely spaced
    // parts thus make three gaps; in mode 2 with 90 free they shift by 0, 30, 60 and 90.
    --V.GesAbst[1];
    for (int32_t j = 1; j <= n; ++j) {
        TDateiPrint& P = Doc(j);
        if (Outs.HasTextOnPage(j)) {
            if (!RestartPageLine())
                P.TxtPZeile1 = V.PZ1[1];
            V.PZ1[1] += CountNumberedLines(P.TxtSpB());
            const int32_t spacing = ChooseSpacing(V.LayoutPO[size_t(j)]);
            const int32_t shift = (spacing == 1 || spacing == 2) && V.GesAbst[1] > 0
                                      ? V.HDiff[1] / V.GesAbst[1] * V.nAbst[1]
                                      : 0;
            P.FTxtPrintHoehe[0] += shift;
            if (FloatingHeader())
                P.YHeader += shift;
            ++V.nAbst[1];
        } else if (FloatingHeader()) {
            P.YHeader = NoHeader;
        }
    }
    // The loop counted one gap ahead for the next text. SpaceTeil raises the count before using
    // it, so without this step the first part would move one share too far.
    --V.nAbst[1];
    for (V.i = 1; V.i <= n; ++V.i)
        ForEachTeil(&TPageArrangement::SpaceTeil);
    return V.HDiff[1];
}

// Layout 4: the text blocks side by side, all notes blocks below the
// lowest of them.
int32_t TPageArrangement::ArrangeColumnsOnBase()
{
    const int32_t n = Outs.nPO();
    V.S = 1;
    V.H[1] = Doc(1).PageTop;
    for (int32_t j = 1; j <= n; ++j) {
        TDateiPrint& P = Doc(j);
        P.FTxtPrintHoehe[0] = P.PageTop;
        if (Outs.HasTextOnPage(j)) {
            // The notes start below the tallest column: texts ending at 300 and 420 put them at
            // 420. The texts are not counted as gaps here, so GesAbst needs no correction.
            V.H[1] = std::max(V.H[1], P.PageTop + TextHeight(j));
            V.BlockExists[1] = true;
        }
    }
    V.GesAbst[1] = 0;
    for (V.i = 1; V.i <= n; ++V.i) {
        V.ErsteAnm = true;
        ForEachTeil(&TPageArrangement::StackTeil);
    }
    V.HDiff[1] = PageBottom(1) - V.H[1];
    if (Marks()) {
        const bool mark = MaxApparatAbstand(1) < V.HDiff[1];
        for (int32_t j = 1; j <= n; ++j)
            Doc(j).UnvollstErwuenscht = mark;
    }
    if (!Final())
        return V.HDiff[1];
    V.PZ1[1] = 1;
    for (int32_t j = 1; j <= n; ++j) {
        if (!Outs.HasTextOnPage(j))
            continue;
        if (!RestartPageLine())
            Doc(j).TxtPZeile1 = V.PZ1[1];
        // Page lines run on from column to column: after 40 counted lines in the first, the second
        // starts at 41.
        V.PZ1[1] += CountNumberedLines(Doc(j).TxtSpB());
    }
    V.nAbst[1] = 0;
    for (V.i = 1; V.i <= n; ++V.i)
        ForEachTeil(&TPageArrangement::SpaceTeil);
    return V.HDiff[1];
}

// The lowest text bottom of each side among the documents that align.
void TPageArrangement::FindTextBottoms(TArrangeVar::TSides& Bottom) const
{
    Bottom = {0, 0, 0};
    for (int32_t j = 1; j <= Outs.nPO(); ++j) {
        if (ExemptFromAlign(j))
            continue;
        const size_t S = size_t(Outs.nPOtoSeite(j));
        Bottom[S] = std::max(Bottom[S], Doc(j).PageTop + TextHeight(j));
    }
    // Texts ending at 500 on one side and 620 on the other both get 620.
    if (AlignsBothSides(FC))
        Bottom[1] = Bottom[2] = std::max(Bottom[1], Bottom[2]);
}

// Each document's text with its parts below it; in the interleaved layouts
// (2 and 10) a document continues below the one before it on its side.
int32_t TPageArrangement::ArrangeStacked()
{
    const int32_t n = Outs.nPO();
    const bool interleaved = IsInterleaved(FC);
    V.GesAbst = {0, 0, 0};
    V.GesBlck = {0, 0, 0};
    V.PZ1 = {0, 1, 1};
    TArrangeVar::TSides textBottom{};
    if (AlignsTextBottoms(FC))
        FindTextBottoms(textBottom);
    int32_t result = Largest;
    for (V.i = 1; V.i <= n; ++V.i) {
        const int32_t j = V.i;
        TDateiPrint& P = Doc(j);
        const TDateiFormat* F = Fmt(j);
        V.S = Outs.nPOtoSeite(j);
        const size_t S = size_t(V.S);
        V.BlockExists[S] = false;
        if (Marks())
            P.UnvollstErwuenscht = false;
        // In the interleaved layouts only the first document of a side starts at its page top; the
        // others go on from the height their predecessor left in V.H.
        if (!(interleaved && j != 1 && j != V.ZweiteSeiteAb))
            V.H[S] = P.PageTop;
        const bool text = Outs.HasTextOnPage(j);
        if (text) {
            ++V.GesAbst[S];
            if (interleaved && V.GesBlck[S] > 0) {
                V.H[S] += TmmToFine(F != nullptr ? F->Int0 : 0);
                if (FloatingHeader()) {
                    P.YHeader = V.H[S];
                    V.H[S] += P.PageTop - TmmToFine(F != nullptr ? F->Headline : 0);
                }
            }
            V.BlockExists[S] = true;
        }
        P.FTxtPrintHoehe[S - 1] = V.H[S];
        if (text)
            V.H[S] += TextHeight(j);
        // Lowers the start of the notes to the common text bottom, so that they begin level even
        // below a shorter text.
        if (FC == 6 || (AlignsBothSides(FC) && !ExemptFromAlign(j)))
            V.H[S] = std::max(V.H[S], textBottom[S]);
        const int32_t gapsBefore = V.GesAbst[S];
        V.ErsteAnm = true;
        ForEachTeil(&TPageArrangement::StackTeil);
        V.HDiff[S] = PageBottom(j) - V.H[S];
        // A single line that misses by a rounding unit still fits.
        if (V.HDiff[S] == -1 && P.TxtSpB().nZ() == 1)
            V.HDiff[S] = 0;
        if (Marks())
            P.UnvollstErwuenscht = MaxApparatAbstand(j) < V.HDiff[S];
        if (Final() && !interleaved) {
            if (!RestartPageLine())
                P.TxtPZeile1 = V.PZ1[S];
            V.PZ1[S] += CountNumberedLines(P.TxtSpB());
            // Documents side by side have their own free space, so only the gaps of this
            // document's parts remain: a count of 1 after the text and 3 after two parts leaves 2.
            V.GesAbst[S] -= gapsBefore;
            V.nAbst[S] = 0;
            ForEachTeil(&TPageArrangement::SpaceTeil);
        }
        // The tightest document decides, so an overflow in one shows as a negative result even
        // when the others fit.
        result = std::min(result, V.HDiff[S]);
        if (V.BlockExists[S])
            ++V.GesBlck[S];
    }
    // The first text and the first group on a side have no gap above them. A side without blocks
    // drops to -1, which is why InterleavedShift tests for more than 0.
    for (size_t S = 1; S <= 2; ++S) {
        --V.GesAbst[S];
        --V.GesBlck[S];
    }
    if (interleaved && Final())
        SpaceInterleaved();
    return result;
}

int32_t TPageArrangement::InterleavedShift(int32_t Spacing) const
{
    // Mode 1 shares the space between the documents' groups, mode 2 between the single gaps. With
    // 120 free and three groups, GesBlck is 2 and the groups move by 0, 60 and 120.
    const size_t S = size_t(V.S);
    if (Spacing == 1 && V.GesBlck[S] > 0)
        return V.HDiff[S] / V.GesBlck[S] * V.nBlck[S];
    if (Spacing == 2 && V.GesAbst[S] > 0)
        return V.HDiff[S] / V.GesAbst[S] * V.nAbst[S];
    return 0;
}

// The interleaved layouts share the free space of a side out between the
// documents' groups of text and notes.
void TPageArrangement::SpaceInterleaved()
{
    // HDiff now holds what the last document of each side left, which is the free space of the
    // whole side, since the documents were stacked one below the other.
    V.nAbst = {0, 0, 0};
    V.nBlck = {0, 0, 0};
    V.PZ1 = {0, 1, 1};
    for (V.i = 1; V.i <= Outs.nPO(); ++V.i) {
        const int32_t j = V.i;
        TDateiPrint& P = Doc(j);
        V.S = Outs.nPOtoSeite(j);
        const size_t S = size_t(V.S);
        if (!RestartPageLine())
            P.TxtPZeile1 = V.PZ1[S];
        V.PZ1[S] += CountNumberedLines(P.TxtSpB());
        const TDateiFormat* G = Fmt(V.LayoutPO[size_t(j)]);
        const int32_t shift = InterleavedShift(G != nullptr ? G->Spacing : 0);
        P.FTxtPrintHoehe[S - 1] += shift;
        if (FloatingHeader()) {
            if (Outs.HasTextOnPage(j))
                P.YHeader += shift;
            else
                P.YHeader = NoHeader;
        }
        // Raised before the parts are walked because they stand below the text's gap: the first
        // document's text moves by no share, its first freely spaced part by one, the next by two.
        ++V.nAbst[S];
        V.BlockExists[S] = true;
        ForEachTeil(&TPageArrangement::SpaceTeilInterleaved);
        ++V.nBlck[S];
    }
}

void TPageArrangement::SpaceTeilInterleaved(TTeil& T)
{
    if (!NumberTeilLines(T, HasTextOnPage(T)))
        return;
    const size_t S = size_t(V.S);
    const TDateiFormat* G = Fmt(V.LayoutPO[size_t(V.i)]);
    const int32_t spacing = G != nullptr ? G->Spacing : 0;
    // With a single group there is no gap between groups to widen, so the notes take the whole
    // free space and move to the page bottom.
    if (spacing == 1 && V.GesBlck[S] <= 0)
        T.PrintHoehe[S - 1] += V.HDiff[S];
    else
        T.PrintHoehe[S - 1] += InterleavedShift(spacing);
    V.BlockExists[S] = true;
    if (!(V.AbstFixed && FixedDistance(T)))
        ++V.nAbst[S];
}

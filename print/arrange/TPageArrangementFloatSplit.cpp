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
#include <cstdlib>
#include <limits>

namespace {

bool PageArrangementFloatSplitFixedDistance(const TTeil& T)
{
    return T.AN()->AbstandFixed == 1;
}

bool OnPage(const TTeil& T)
{
    return T.L0[0].ExistsOnPage();
}

bool MustNotFloat(const TTeil& T)
{
    return T.AN()->DontFloat == 1;
}

}  // namespace

// One side of the spread overflows while the spread holds everything: the
// parts are cut in their order at one line, what comes before it stands on
// side 1, what comes after on side 2.
int32_t TPageArrangement::FloatOverflow()
{
    CollectTeile();
    if (V.HDiff[1] < 0)
        FloatTeilForward();
    else
        FloatTeilBackward();
    StackFloatingSplit();
    SpaceFloating(true);
    if (FC == 11 || FC == 12)
        ShiftReversed();
    MarkFloating();
    return std::min(V.HDiff[1], V.HDiff[2]);
}

void TPageArrangement::CollectTeile()
{
    FTeile.clear();
    for (int32_t j = 1; j <= Outs.nPO(); ++j)
        for (TTeil* T : Doc(j).TeileOnPage())
            FTeile.push_back({T, j});
}

bool TPageArrangement::BalancedFloating() const
{
    const TDateiFormat* F = Outs.MasterFormat();
    return Final() && F != nullptr && F->HasAssocOption(aoBalancedFloating);
}

// Side 1 overflows: the first of its parts that reaches the page bottom is
// split at its last line that starts above the bottom, or earlier where the
// block may not be broken; a part that must not float stops the search.
void TPageArrangement::FloatTeilForward()
{
    for (int32_t nr = 1; nr <= int32_t(FTeile.size()); ++nr) {
        TTeil& T = *FTeile[size_t(nr - 1)].T;
        if (Outs.nPOtoSeite(FTeile[size_t(nr - 1)].Doc) != 1)
            return;
        if (!OnPage(T))
            continue;
        if (MustNotFloat(T))
            return;
        const TSpBlockInfo& B = T.SpB();
        const int32_t top = T.PrintHoehe[0];
        if (top + HeightOnPage(B) <= V.PgBottom[1])
            continue;
        int32_t line = 1;
        for (int32_t l = 1; l <= B.nZ(); ++l)
            if (top + B.Z(l).Y < V.PgBottom[1])
                line = l;
        while (line > 1 && !LineMayEndPage(B, B.nZ(), line - 1))
            --line;
        if (BalancedFloating())
            line = BalancedSplit(nr, line, -1, 1);
        FloatFrom(nr, line);
        return;
    }
}

// Side 2 overflows: from its last part backwards, the first part that
// starts above what side 2 can hold is split at its first line from which
// on the rest fits, or later where the block may not be broken; a part
// that must not float stays on side 2 and ends the search.
void TPageArrangement::FloatTeilBackward()
{
    for (int32_t nr = int32_t(FTeile.size()); nr >= 1; --nr) {
        TTeil& T = *FTeile[size_t(nr - 1)].T;
        if (Outs.nPOtoSeite(FTeile[size_t(nr - 1)].Doc) != 2)
            return;
        if (!OnPage(T))
            continue;
        if (MustNotFloat(T)) {
            FloatFrom(nr, 1);
            return;
        }
        // The continuation starts below the text with the part's gap above
        // it; it must reach up no further than side 2 holds.
        const int32_t limit = V.TxtH[2] + TmmToFine(T.AN()->Int1()) - V.HDiff[2];
        const int32_t top = T.PrintHoehe[1];
        if (top >= limit)
            continue;
        const TSpBlockInfo& B = T.SpB();
        const int32_t n = B.nZ();
        int32_t line = n + 1;
        for (int32_t l = n; l >= 1 && top + B.Z(l).Y >= limit; --l)
            line = l;
        while (line <= n && !LineMayEndPage(B, n, line - 1))
            ++line;
        if (BalancedFloating())
            line = BalancedSplit(nr, line, 1, n + 1);
        FloatFrom(nr, line);
        return;
    }
}

void TPageArrangement::FloatFrom(int32_t Nr, int32_t Line)
{
    if (V.UmbTlAN != nullptr)
        V.UmbTlAN->Page2Zeile = -1;
    V.UmbTlAN = nullptr;
    V.UmbH1 = V.UmbH2 = 0;
    FFloatSplit = false;
    if (Line > FTeile[size_t(Nr - 1)].T->SpB().nZ()) {
        // The part stays whole on side 1; the next one with text goes whole
        // to side 2.
        do
            ++Nr;
        while (Nr <= int32_t(FTeile.size()) && !OnPage(*FTeile[size_t(Nr - 1)].T));
        FFloatAt = Nr;
        if (Nr > int32_t(FTeile.size()))
            return;
        Line = 1;
    }
    FFloatAt = Nr;
    TTeil& T = *FTeile[size_t(Nr - 1)].T;
    const TSpBlockInfo& B = T.SpB();
    // Onto an empty facing side a part floats whole.
    if (Line <= 1 || V.Page2IsEmpty) {
        V.UmbH2 = HeightOnPage(B);
    } else {
        V.UmbH1 = B.Z(Line).Y - B.Z(Line - 1).Descent();
        V.UmbH2 = HeightOnPage(B) - B.Z(Line).Y;
        FFloatSplit = true;
    }
    if (!V.Page2IsEmpty) {
        V.UmbTlAN = &T;
        T.Page2Zeile = std::max(Line, 1);
    }
}

int32_t TPageArrangement::BalancedSplit(int32_t Nr, int32_t Line, int32_t Step, int32_t Last)
{
    const TSpBlockInfo& B = FTeile[size_t(Nr - 1)].T->SpB();
    int32_t best = Line;
    int64_t bestDiff = std::numeric_limits<int64_t>::max();
    for (int32_t l = Line; Step < 0 ? l >= Last : l <= Last; l += Step) {
        if (!LineMayEndPage(B, B.nZ(), l - 1))
            continue;
        FloatFrom(Nr, l);
        StackFloatingSplit();
        if (V.HDiff[1] < 0 || V.HDiff[2] < 0)
            continue;
        const int64_t diff = std::llabs(int64_t(V.HDiff[1]) - V.HDiff[2]);
        if (diff < bestDiff) {
            bestDiff = diff;
            best = l;
        }
    }
    return best;
}

int32_t TPageArrangement::FloatSideOf(int32_t Nr) const
{
    if (FFloatAt == 0)
        return Outs.nPOtoSeite(V.i);
    return Nr < FFloatAt ? 1 : 2;
}

// The parts again from the text bottoms, on side 1 up to the split and on
// side 2 after it, whatever document they belong to.
void TPageArrangement::StackFloatingSplit()
{
    for (const TOrderedTeil& e : FTeile) {
        e.T->PrintHoehe = {-1, -1};
        e.T->PZeile1 = {UndefinedPageLine, UndefinedPageLine};
    }
    V.H[1] = V.TxtH[1];
    V.H[2] = V.TxtH[2];
    V.GesAbst = {0, 0, 0};
    FTeilNr = 0;
    for (V.i = 1; V.i <= Outs.nPO(); ++V.i) {
        V.ErsteAnm = true;
        ForEachTeil(&TPageArrangement::StackTeilFloating);
    }
    V.HDiff[1] = V.PgBottom[1] - V.H[1];
    V.HDiff[2] = V.PgBottom[2] - V.H[2];
}

// A document's first part keeps its own gap above it wherever it stands;
// the continuation of a split part has its first gap above it on side 2.
void TPageArrangement::StackTeilFloating(TTeil& T)
{
    const int32_t nr = ++FTeilNr;
    const TAppNotFile& AN = *T.AN();
    if (!OnPage(T)) {
        if (!PageArrangementFloatSplitFixedDistance(T))
            V.AbstFixed = false;
        V.Int2 = std::max(V.Int2, TmmToFine(AN.Int2()));
        return;
    }
    const int32_t gap = std::max(V.Int2, TmmToFine(V.ErsteAnm ? AN.Int1() : AN.Int2()));
    const bool counts = !(V.AbstFixed && PageArrangementFloatSplitFixedDistance(T));
    V.ErsteAnm = false;
    V.Int2 = 0;
    V.AbstFixed = true;
    if (nr == FFloatAt && FFloatSplit) {
        if (counts)
            ++V.GesAbst[1];
        V.H[1] += gap;
        T.PrintHoehe[0] = V.H[1];
        V.H[1] += V.UmbH1;
        if (!PageArrangementFloatSplitFixedDistance(T))
            ++V.GesAbst[2];
        V.H[2] += TmmToFine(AN.Int1());
        T.PrintHoehe[1] = V.H[2];
        V.H[2] += V.UmbH2;
        return;
    }
    const size_t S = size_t(FloatSideOf(nr));
    if (nr == FFloatAt ? !PageArrangementFloatSplitFixedDistance(T) : counts)
        ++V.GesAbst[S];
    V.H[S] += gap;
    T.PrintHoehe[S - 1] = V.H[S];
    V.H[S] += HeightOnPage(T.SpB());
}

int32_t TPageArrangement::Side2Bottom(const TTeil& T) const
{
    const bool continuation = &T == V.UmbTlAN && FFloatSplit;
    return T.PrintHoehe[1] + (continuation ? V.UmbH2 : HeightOnPage(T.L0[0].SpBlock));
}

// On side 2 the parts floated from side 1 (first UmbTlAN12, last LstTlAN)
// and the side's own parts (first UmbTlAN21, last UmbTlAN22): how far the
// own parts move up and the floated ones down to change places.
void TPageArrangement::FindSplitTeile()
{
    V.UmbTlAN12 = V.LstTlAN = V.UmbTlAN21 = V.UmbTlAN22 = nullptr;
    V.Diff1 = V.Diff2 = 0;
    for (const TOrderedTeil& e : FTeile) {
        if (!OnPage(*e.T) || e.T->PrintHoehe[1] < 0)
            continue;
        if (Outs.nPOtoSeite(e.Doc) == 1) {
            if (V.UmbTlAN12 == nullptr)
                V.UmbTlAN12 = e.T;
            V.LstTlAN = e.T;
        } else {
            if (V.UmbTlAN21 == nullptr)
                V.UmbTlAN21 = e.T;
            V.UmbTlAN22 = e.T;
        }
    }
    if (V.UmbTlAN12 == nullptr || V.UmbTlAN21 == nullptr)
        return;
    V.Diff1 = V.UmbTlAN21->PrintHoehe[1] - V.UmbTlAN12->PrintHoehe[1];
    V.Diff2 = Side2Bottom(*V.UmbTlAN22) - Side2Bottom(*V.LstTlAN);
}

// The reversed layouts show a side's own notes first: the floated parts go
// below them, the gap between the two groups kept.
void TPageArrangement::ShiftReversed()
{
    FindSplitTeile();
    if (V.UmbTlAN12 == nullptr || V.UmbTlAN21 == nullptr)
        return;
    for (const TOrderedTeil& e : FTeile) {
        if (!OnPage(*e.T) || e.T->PrintHoehe[1] < 0)
            continue;
        e.T->PrintHoehe[1] += Outs.nPOtoSeite(e.Doc) == 1 ? V.Diff2 : -V.Diff1;
    }
}

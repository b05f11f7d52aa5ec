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

namespace {

bool PageArrangementFloatingFixedDistance(const TTeil& T)
{
    return T.AN()->AbstandFixed == 1;
}

}  // namespace

// Each side's text blocks from their page tops; the notes of a side go
// below its lowest text.
void TPageArrangement::PlaceFloatingTexts()
{
    V.TxtH = {0, 0, 0};
    V.UmbTlAN = nullptr;
    V.UmbH1 = V.UmbH2 = 0;
    for (int32_t j = 1; j <= Outs.nPO(); ++j) {
        TDateiPrint& P = Doc(j);
        const size_t S = size_t(Outs.nPOtoSeite(j));
        P.FTxtPrintHoehe[S - 1] = P.PageTop;
        V.TxtH[S] = std::max(V.TxtH[S], P.PageTop + TextHeight(j));
    }
    V.Page2IsEmpty = Outs.Page2IsEmpty();
    if (V.Page2IsEmpty) {
        // A document of the second side that started its text earlier in
        // the synchronisation than document 1 still has its side.
        for (int32_t j = V.ZweiteSeiteAb; j <= Outs.nPO(); ++j)
            if (Outs.HasTextOnPage(j) && Doc(j).SyncWert() < Doc(1).SyncWert())
                V.Page2IsEmpty = false;
    }
    if (!V.Page2IsEmpty && (FC == 9 || FC == 12))
        V.TxtH[1] = V.TxtH[2] = std::max(V.TxtH[1], V.TxtH[2]);
}

void TPageArrangement::StackFloatingParts()
{
    const bool secondSide = V.ZweiteSeiteAb <= Outs.nPO();
    V.H[1] = V.TxtH[1];
    V.H[2] = V.TxtH[2];
    V.PgBottom[1] = PageBottom(1);
    if (secondSide)
        V.PgBottom[2] = PageBottom(V.ZweiteSeiteAb);
    V.GesAbst = {0, 0, 0};
    V.BlockExists = {false, false, false};
    for (V.i = 1; V.i <= Outs.nPO(); ++V.i) {
        V.S = Outs.nPOtoSeite(V.i);
        V.ErsteAnm = true;
        if (Doc(V.i).TxtSpB().Hoehe > 0)
            V.BlockExists[size_t(V.S)] = true;
        ForEachTeil(&TPageArrangement::StackTeil);
    }
    V.HDiff[1] = V.PgBottom[1] - V.H[1];
    V.HDiff[2] = secondSide ? V.PgBottom[2] - V.H[2] : V.HDiff[1];
}

// Floating notes stand on their own side while the spread holds them;
// when one side overflows, the lines that do not fit move to the facing
// side. A spread that does not fit is reported whole, and the side the
// notes may not float from is arranged stacked.
int32_t TPageArrangement::ArrangeFloating()
{
    PlaceFloatingTexts();
    StackFloatingParts();
    const int32_t spread = V.HDiff[1] + V.HDiff[2];
    const TDateiFormat* master = Outs.MasterFormat();
    const uint8_t direction = master != nullptr ? master->FloatDirection : 0;
    if (spread >= 0 && ((V.HDiff[1] < 0 && direction == 2) || (V.HDiff[2] < 0 && direction == 1)))
        return ArrangeStacked();
    if (spread < 0) {
        MarkFloating();
        return spread;
    }
    if (V.HDiff[1] < 0 || V.HDiff[2] < 0)
        return FloatOverflow();
    SpaceFloating(false);
    MarkFloating();
    return std::min(V.HDiff[1], V.HDiff[2]);
}

void TPageArrangement::SpaceFloating(bool AllTexts)
{
    V.nAbst = {0, 0, 0};
    V.PZ1 = {0, 1, 1};
    for (int32_t j = 1; j <= Outs.nPO(); ++j) {
        if (!AllTexts && !Outs.HasTextOnPage(j))
            continue;
        const size_t S = size_t(Outs.nPOtoSeite(j));
        if (!RestartPageLine())
            Doc(j).TxtPZeile1 = V.PZ1[S];
        V.PZ1[S] += CountNumberedLines(Doc(j).TxtSpB());
    }
    FTeilNr = 0;
    for (V.i = 1; V.i <= Outs.nPO(); ++V.i)
        ForEachTeil(&TPageArrangement::SpaceTeilFloating);
}

// A part's page lines and its share of the free space on the side it
// stands on; the continuation of a split part is numbered on side 2 from
// the first line it holds there.
void TPageArrangement::SpaceTeilFloating(TTeil& T)
{
    const int32_t nr = ++FTeilNr;
    const bool floatStart = FFloatAt > 0 && nr == FFloatAt;
    const bool split = floatStart && FFloatSplit;
    V.S = split ? 1 : FloatSideOf(nr);
    const bool counts = floatStart && !split ? !PageArrangementFloatingFixedDistance(T) : !(V.AbstFixed && PageArrangementFloatingFixedDistance(T));
    if (!NumberTeilLines(T, T.L0[0].ExistsOnPage()))
        return;
    if (counts)
        ++V.nAbst[size_t(V.S)];
    V.AbstFixed = true;
    ShiftTeilBySpacing(T);
    if (!split)
        return;
    V.S = 2;
    if (!RestartPageLine())
        T.PZeile1[1] = V.PZ1[2] - T.Page2Zeile + 1;
    V.PZ1[2] += CountNumberedLines(T.SpB()) - T.Page2Zeile + 1;
    if (!PageArrangementFloatingFixedDistance(T))
        ++V.nAbst[2];
    ShiftTeilBySpacing(T);
}

// The spacing of a side follows the format of its first document.
void TPageArrangement::ShiftTeilBySpacing(TTeil& T)
{
    const size_t S = size_t(V.S);
    if (T.PrintHoehe[S - 1] < 0)
        return;
    const int32_t governing = S == 1 ? 1 : std::min(V.ZweiteSeiteAb, Outs.nPO());
    switch (ChooseSpacing(governing)) {
    case 1:
        T.PrintHoehe[S - 1] += V.HDiff[S];
        break;
    case 2:
        if (V.GesAbst[S] > 0)
            T.PrintHoehe[S - 1] += V.HDiff[S] / V.GesAbst[S] * V.nAbst[S];
        break;
    default:
        break;
    }
}

void TPageArrangement::MarkFloating()
{
    if (!Marks())
        return;
    const bool secondSide = V.ZweiteSeiteAb <= Outs.nPO();
    const bool mark = V.HDiff[1] > MaxApparatAbstand(1)
                      || (secondSide && V.HDiff[2] > MaxApparatAbstand(V.ZweiteSeiteAb));
    for (int32_t j = 1; j <= Outs.nPO(); ++j)
        Doc(j).UnvollstErwuenscht = mark;
}

// Lines taken back at the end of a page: an overflowing line, lines that
// keep, widow and orphan rules send to the next page, and lines that pass
// the level of parallel documents.
#include "print/pages/TDateiPrint.h"

#include "document/text/maintext/TTxtFile.h"
#include "print/lines/AddSpZeile.h"
#include "print/lines/ParagraphKeepBits.h"
#include "print/lines/TMainLineMeasure.h"
#include "print/pages/TPageLayoutSteps.h"

#include <cmath>

namespace {

using namespace ParagraphKeepBits;
constexpr double KeepRulesNoSync = 1073741823.0;
constexpr double SyncStep = 1e-10;

double Int(double v)
{
    return std::trunc(v);
}

}  // namespace

void TDateiPrint::TakeBackOverflow()
{
    if ((GesamtHoehe < 0 || (Unvollstaendig && !UnvollstErwuenscht)) && nZeile > 1) {
        UndoLastLine();
        Arrange(1);
    }
    while (GesamtHoehe < 0 && FSteps->DropSplitEntryLines(*this))
        Arrange(1);
    SeiteFertig = true;
}

void TDateiPrint::ApplyKeepRules()
{
    // Whether the line after the page ends its paragraph.
    bool N = true;
    if (!L0.StB.Absatz && IsBeforeTextEnde(L0.StB.ActPos)) {
        TTextStatus next = L0.StB;
        const TAbsatz* basic = CatTxtFile->GetBasicAb(next.ActPos);
        LineMeasure->Measure(*CatTxtFile, next, basic != nullptr ? *basic : Abst, FHeaderRefs);
        N = next.Absatz;
    }
    while (nZeile > 1) {
        const bool A = L0.StB.Absatz;
        const uint16_t f = L0.AbsFlags;
        const bool widow = (f & WidowControl) != 0 && !A && N;
        const bool orphan = (f & OrphanControl) != 0 && !A && TxtlSt[0].StB.Absatz;
        const bool keep = (f & KeepChainFromTop) == 0
                          && ((A && (f & KeepWithNext) != 0) || (!A && (f & KeepLinesTogether) != 0));
        const bool dropCap = L0.StB.DropCap.y() >= 1;
        if (!widow && !orphan && !keep && !dropCap && !FSteps->PartNeedsStepBack(*this))
            break;
        UndoLastLine();
        N = A;
    }
}

void TDateiPrint::TrimToSync(bool IsLowest, double Target)
{
    while (ShouldTrimToSync(IsLowest, Target))
        UndoLastLine();
}

bool TDateiPrint::ShouldTrimToSync(bool IsLowest, double Target) const
{
    if (nZeile < (IsLowest ? 2 : 1) || TxtlSt.size() < size_t(nZeile) + 1)
        return false;
    const double S0 = TxtlSt[0].SyncWert;
    if (S0 >= KeepRulesNoSync)
        return false;
    if (L0.SyncStrictness == 2)
        return Target < Int(S0);
    if (L0.SyncStrictness != 1)
        return false;
    if (nZeile == 1)
        return Int(S0) > Int(Target);
    const double S1 = TxtlSt[1].SyncWert;
    const double S2 = TxtlSt[2].SyncWert;
    if (Int(S1) < Int(Target))
        return false;
    if (S0 == S1)
        return true;
    const bool closer = std::fabs(S0 - Target) > std::fabs(S1 - Target) && S0 - S1 > SyncStep;
    const bool earlierCloser = std::fabs(S1 - Target) > std::fabs(S2 - Target) && Int(S2) >= Int(Target);
    return closer && (earlierCloser || !SecondLastLineIsOrphan());
}

// The second-last line opens a paragraph with orphan control and does not
// end it: taking the last line back would leave it alone.
bool TDateiPrint::SecondLastLineIsOrphan() const
{
    const TSpBlockInfo& block = TxtSpBlock[0];
    const int32_t i = block.nZ() - 1;
    if (i < 1)
        return false;
    const uint16_t f = block.Z(i).Flags;
    return (f & LineFlags::ParagraphStart) != 0 && (f & LineFlags::NoOrphans) != 0
           && (f & LineFlags::ParagraphEnd) == 0;
}

double TDateiPrint::SyncWert() const
{
    return TxtlSt.empty() ? L0.SyncWert : TxtlSt[0].SyncWert;
}

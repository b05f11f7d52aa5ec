// Snapshots of a part: one per main-text line that added entries, so that
// taking the line back restores the part exactly.
#include "print/pages/TDateiPrint.h"

#include "document/text/entries/TAppNotFile.h"
#include "print/parts/TeilPageText.h"

using namespace TeilPageText;

namespace {

// Entry 0 of the stack is the working state and entry 1 the state to go
// back to; a stack is never shorter.
constexpr size_t LeastStack = 2;

void KeepLeastStack(TTeil& T)
{
    if (T.L0.empty())
        T.L0.emplace_back();
    while (T.L0.size() < LeastStack)
        T.L0.push_back(T.L0[0]);
}

}  // namespace

void TDateiPrint::PushTeilLine(TTeil& T)
{
    KeepLeastStack(T);
    ++T.nZeilen;
    T.L0.insert(T.L0.begin(), T.L0[0]);
    const size_t capacity = std::max(size_t(std::max(T.nZeilen, 0)) + 1, LeastStack);
    if (T.L0.size() > capacity)
        T.L0.resize(capacity);
    if (T.nZeilen == 1) {
        ++nAbstaende;
        ErsterAbstand = false;
    }
}

void TDateiPrint::PopTeilLine(TTeil& T)
{
    if (T.L0.size() < LeastStack || T.L0[1].SPos < 0 || T.nZeilen <= 0)
        return;
    T.L0.erase(T.L0.begin());
    KeepLeastStack(T);
    const TAppNotL& S = T.L0[0];
    DeleteAfter(*T.Fl, S.FlPos);
    --T.nZeilen;
    if (T.nZeilen == 0 && IsPrintedOnPage(*T.AN())) {
        --nAbstaende;
        DeleteAfter(*T.Fl, S.StB.ActPos - 1);
    }
    TPageTextMap& map = T.Fl->ApparatusMap;
    const size_t kept = size_t(std::max(S.nApparatusMap + 1, 0));
    if (map.size() > kept)
        map.resize(kept);
}

void TDateiPrint::TeilStepBack(TTeil& T)
{
    TAppNotL& S = T.L0[0];
    if (T.llStB.ActPos < 0 || S.StB.ToBytes() == T.lStB.ToBytes())
        return;
    S.StB = T.lStB;
    S.SpBlock = T.LstSPBlock;
    T.lStB = T.llStB;
}

void TDateiPrint::TeilNextSPos(TTeil& T)
{
    KeepLeastStack(T);
    T.L0[1].SPos = T.L0[0].SPos;
    T.L0[0].SPos = T.ZPos;
}

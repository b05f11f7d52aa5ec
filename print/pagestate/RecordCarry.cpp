// Which fields of a page record are positions, and in which text: the
// record holds no other reference into a text. Chapter word numbers are
// the one count that follows the main text.
#include "print/pagestate/RecordCarry.h"

#include "core/markup/TTextStatus.h"
#include "document/text/maintext/TTxtFile.h"
#include "print/pagestate/TDocumentLayoutState.h"

#include <algorithm>
#include <climits>

namespace record_carry_detail {

using TPosMap = std::function<std::optional<int32_t>(int32_t)>;

// On failure A keeps its old value, but positions carried before it stay moved, so a false result
// makes the whole state unusable.
template <class TMap>
bool CarryPos(int32_t& A, const TMap& map)
{
    // A map is never asked about 0 or a negative value, which is also why SmallestPageTextPos
    // reports positions from 1 only.
    if (A < 1)
        return true;
    const std::optional<int32_t> now = map(A);
    if (!now)
        return false;
    A = *now;
    return true;
}

// MaxUmbruch keeps its sign, which marks a line that may not break there.
template <class TMap>
bool CarryStatus(TTextStatus& St, const TMap& map)
{
    for (int32_t* pos : {&St.PosLastSchr, &St.PosBerSchr, &St.ActPos, &St.Kapitel1, &St.Kapitel2})
        if (!CarryPos(*pos, map))
            return false;
    // A map that adds 5 turns -120 into -125: 120 is carried, then the sign is put back. Passed on
    // with its sign, -120 would count as no position and stay behind.
    int32_t umbruch = St.MaxUmbruch < 0 ? -St.MaxUmbruch : St.MaxUmbruch;
    if (!CarryPos(umbruch, map))
        return false;
    St.MaxUmbruch = St.MaxUmbruch < 0 ? -umbruch : umbruch;
    return true;
}

template <class TMap>
bool CarryLines(TSpBlockInfo& Block, const TMap& map)
{
    for (int32_t i = 1; i <= Block.nZ(); ++i) {
        int32_t A = Block.Z(i).A;
        if (!CarryPos(A, map))
            return false;
        if (A != Block.Z(i).A)
            Block.Zeile(i).A = A;
    }
    return true;
}

// The old position is kept because CarryPos overwrites it. A chapter that did not move, or a carry
// without a main text, leaves the word number alone.
bool CarryKapitel(TKapitel& K, const TRecordCarry& Carry)
{
    const int32_t was = K.Pos;
    if (!CarryPos(K.Pos, Carry.Main))
        return false;
    if (K.Pos != was && K.Wort >= 0 && Carry.MainText != nullptr)
        K.Wort = std::max(Carry.MainText->Pos2Wort(K.Pos), 0);
    return true;
}

bool CarryMainText(TDocumentLayoutState& S, const TRecordCarry& Carry)
{
    const TPosMap& map = Carry.Main;
    TTxtlSt& L = S.L0;
    for (int32_t* pos : {&S.RecordedResumePos, &L.LastSync, &L.NextSync, &L.PosAbschnitt, &S.FHeaderRefs.FALeftPage,
                         &S.FHeaderRefs.FAPage, &S.FHeaderRefs.FAPageEnd})
        if (!CarryPos(*pos, map))
            return false;
    if (!CarryStatus(S.FTxtStA, map) || !CarryStatus(L.StB, map) || !CarryKapitel(L.Kapitel, Carry)
        || !CarryLines(S.TxtSpBlock[0], map))
        return false;
    // A part's chapter lies in the part's state but points into the main text, so it is carried
    // here and not in CarryPageText.
    for (const auto* parts : {&S.TlApp, &S.TlNot})
        for (const auto& part : *parts)
            if (!part->L0.empty() && !CarryKapitel(part->L0[0].lKapitel, Carry))
                return false;
    return true;
}

// With 2 apparatus and 3 notes parts, k = 3 gives TlNot[1] and k = 5 gives nullptr, which ends the
// loop in CarryRecord.
TTeil* PartAt(TDocumentLayoutState& S, size_t k)
{
    if (k < S.TlApp.size())
        return S.TlApp[k].get();
    k -= S.TlApp.size();
    return k < S.TlNot.size() ? S.TlNot[k].get() : nullptr;
}

template <class TMap>
bool CarryPageText(TTeil& T, const TMap& map)
{
    if (!CarryPos(T.RecordedLength, map))
        return false;
    if (T.L0.empty())
        return true;
    // SPos is left out on purpose: it counts in the part itself, not in its page text.
    TAppNotL& St = T.L0[0];
    if (!CarryPos(St.FlPos, map) || !CarryStatus(St.StA, map) || !CarryStatus(St.StB, map)
        || !CarryLines(St.SpBlock, map))
        return false;
    for (TApparatusMap& entry : T.Fl->ApparatusMap.EditFrom(0))
        if (!CarryPos(entry.A1, map) || !CarryPos(entry.A2, map))
            return false;
    return true;
}

}  // namespace record_carry_detail

bool CarryRecord(TDocumentLayoutState& S, const TRecordCarry& Carry)
{
    using namespace record_carry_detail;
    if (!CarryMainText(S, Carry))
        return false;
    for (size_t k = 0; TTeil* part = PartAt(S, k); ++k) {
        if (k >= Carry.PageText.size())
            continue;
        const TPageTextShift c = Carry.PageText[k];
        auto shifted = [c](int32_t A) -> std::optional<int32_t> {
            // With FromLength 100, Verified 140 and Shift -10, position 99 stays, 120 has no
            // certain place and fails the record, and 140 becomes 130.
            if (A < c.FromLength)
                return A;
            if (A < c.Verified)
                return std::nullopt;
            return A + c.Shift;
        };
        if (!CarryPageText(*part, shifted))
            return false;
    }
    return true;
}

int32_t SmallestPageTextPos(TDocumentLayoutState& S, size_t k)
{
    using namespace record_carry_detail;
    TTeil* part = PartAt(S, k);
    if (part == nullptr)
        return INT32_MAX;
    // The identity map never fails, so the walk reaches each position CarryPageText knows; a field
    // added there is covered here too. A negative MaxUmbruch counts by its absolute value.
    int32_t smallest = INT32_MAX;
    // The walk changes nothing: every position maps to itself.
    CarryPageText(*part, [&smallest](int32_t A) -> std::optional<int32_t> {
        smallest = std::min(smallest, A);
        return A;
    });
    return smallest;
}

#include "core/compare/TDiff.h"

#include "platform/TAppContext.h"
#include "platform/TEventPump.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

// Pumping at every step of the recursion cost more than the comparison on
// long sequences; every 20 ms keeps the windows just as responsive.
constexpr uint32_t PumpIntervalMs = 20;
constexpr int32_t DStepsPerCheck = 200;
constexpr int32_t FarBefore = -2147483647;  // no forward path on this diagonal yet
constexpr int32_t FarAfter = 2147483647;    // no backward path on this diagonal yet

// The three ways of comparing items and of copying them into the records.
class TDataItems {
public:
    explicit TDataItems(TDiffData& data) : FData(data) {}
    bool Equal(int32_t i1, int32_t i2) const { return FData.Equal(i1, i2); }
    void SetItem1(TCompareRec&, int32_t) const {}
    void SetItem2(TCompareRec&, int32_t) const {}
    static constexpr const char* ErrorText = "oops - error in RecursiveDiffComp()";

private:
    TDiffData& FData;
};

class TChrItems {
public:
    TChrItems(const char16_t* chrs1, const char16_t* chrs2) : FChrs1(chrs1), FChrs2(chrs2) {}
    bool Equal(int32_t i1, int32_t i2) const { return FChrs1[i1] == FChrs2[i2]; }
    void SetItem1(TCompareRec& rec, int32_t i1) const { rec.chr1 = FChrs1[i1]; }
    void SetItem2(TCompareRec& rec, int32_t i2) const { rec.chr2 = FChrs2[i2]; }
    static constexpr const char* ErrorText = "oops - error in RecursiveDiffChr()";

private:
    const char16_t* FChrs1;  // not owned
    const char16_t* FChrs2;  // not owned
};

class TIntItems {
public:
    TIntItems(const int32_t* ints1, const int32_t* ints2) : FInts1(ints1), FInts2(ints2) {}
    bool Equal(int32_t i1, int32_t i2) const { return FInts1[i1] == FInts2[i2]; }
    void SetItem1(TCompareRec& rec, int32_t i1) const { rec.int1 = FInts1[i1]; }
    void SetItem2(TCompareRec& rec, int32_t i2) const { rec.int2 = FInts2[i2]; }
    static constexpr const char* ErrorText = "oops - error in RecursiveDiffInt()";

private:
    const int32_t* FInts1;  // not owned
    const int32_t* FInts2;  // not owned
};

// Frees the diagonal buffers and ends the run on every way out.
class TRunGuard {
public:
    TRunGuard(bool& executing, std::vector<int32_t>& forward, std::vector<int32_t>& backward)
        : FExecuting(executing), FForward(forward), FBackward(backward)
    {
        FExecuting = true;
    }
    ~TRunGuard()
    {
        std::vector<int32_t>().swap(FForward);
        std::vector<int32_t>().swap(FBackward);
        FExecuting = false;
    }

private:
    bool& FExecuting;
    std::vector<int32_t>& FForward;
    std::vector<int32_t>& FBackward;
};

uint32_t Ticks()
{
    return TAppContext::Exists() ? TAppContext::Current().Clock().GetTickCount() : 0;
}

}  // namespace

bool TDiff::Execute(TDiffData& AData, int32_t len1, int32_t len2)
{
    return Run(TDataItems(AData), len1, len2);
}

bool TDiff::Execute(const char16_t* pchrs1, const char16_t* pchrs2, int32_t len1, int32_t len2)
{
    return Run(TChrItems(pchrs1, pchrs2), len1, len2);
}

bool TDiff::Execute(const int32_t* pints1, const int32_t* pints2, int32_t len1, int32_t len2)
{
    return Run(TIntItems(pints1, pints2), len1, len2);
}

void TDiff::Clear()
{
    // The running search appends behind its cursor; emptying the list under
    // it would pair items of the wrong indices.
    if (fExecuting)
        Cancel();
    else
        ClearResult();
}

void TDiff::ClearResult()
{
    std::vector<TCompareRec>().swap(fCompareList);
    LastCompareRec = TCompareRec();
    fDiffStats = TDiffStats();
}

TCompareRec TDiff::Compares(int32_t index) const
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return fCompareList[size_t(index)];
}

template <class TItems>
bool TDiff::Run(const TItems& items, int32_t len1, int32_t len2)
{
    if (fExecuting)
        return false;
    TRunGuard guard(fExecuting, fDiagBuffer, bDiagBuffer);
    fCancelled = false;
    ClearResult();
    if (len1 < 0 || len2 < 0)
        throw EDiffError("negative sequence length");
    FLastPumpTick = Ticks();

    int32_t count1 = len1;
    int32_t count2 = len2;
    while (count1 > 0 && count2 > 0 && items.Equal(count1 - 1, count2 - 1)) {
        --count1;
        --count2;
    }
    if (count1 > 0 || count2 > 0) {
        int32_t s = 0;
        while (count1 > 0 && count2 > 0 && items.Equal(s, s)) {
            --count1;
            --count2;
            ++s;
        }
        Compare(items, s, count1, count2);
    }
    if (fCancelled) {
        ClearResult();
        return false;
    }
    AppendMatchesBefore(items, len1);
    return true;
}

// Compares the window left after skipping the common head (offset items)
// and tail. The diagonal buffers are allocated once here and reused by
// every step of the recursion.
template <class TItems>
void TDiff::Compare(const TItems& items, int32_t offset, int32_t count1, int32_t count2)
{
    // Diagonals are 32-bit and the buffers sized for this limit; beyond it
    // the search would index outside them, so refuse instead.
    const int32_t m = std::max(count1, count2);
    if (m > MaxWindow)
        throw EDiffError("sequences differ in a window of more than " + std::to_string(MaxWindow) +
                         " items");
    fCompareList.reserve(size_t(count1) + size_t(count2));
    fDiagBuffer.assign(2 * size_t(m) + 3, 0);
    bDiagBuffer.assign(2 * size_t(m) + 3, 0);
    RecursiveDiff(items, offset, offset, count1, count2);
}

template <class TItems>
void TDiff::RecursiveDiff(const TItems& items, int32_t offset1, int32_t offset2, int32_t count1,
                          int32_t count2)
{
    if (PumpAndCheckCancel())
        return;
    if (count1 == 0) {
        AddChanges(items, ckAdd, offset1, count2);
        return;
    }
    if (count2 == 0) {
        AddChanges(items, ckDelete, offset1, count1);
        return;
    }
    if (count1 == 1 && count2 == 1) {
        AddChanges(items, ckDelete, offset1, 1);
        AddChanges(items, ckAdd, offset1, 1);
        return;
    }

    const int32_t m = std::max(count1, count2);
    const int32_t delta = count1 - count2;
    InitDiagonals(m, delta, count1);
    int32_t* const F = fDiag;
    int32_t* const B = bDiag;
    // Item x of the window is item offset1 + x of sequence 1, item y is
    // item offset2 + y of sequence 2.
    const auto equal = [&](int32_t x, int32_t y) { return items.Equal(offset1 + x, offset2 + y); };

    for (int32_t D = 1; D <= m; ++D) {
        if (D % DStepsPerCheck == 0 && PumpAndCheckCancel())
            return;

        int32_t d = D;
        while (d > count1)
            d -= 2;
        for (; d >= std::max(-D, -count2); d -= 2) {
            int32_t x = F[d - 1] < F[d + 1] ? F[d + 1] : F[d - 1] + 1;
            int32_t y = x - d;
            while (x < count1 - 1 && y < count2 - 1 && equal(x + 1, y + 1)) {
                ++x;
                ++y;
            }
            F[d] = x;
            if ((delta & 1) != 0 && F[d] >= B[d]) {
                int32_t u = x + 1;
                int32_t w = y + 1;
                while (u > 0 && w > 0 && equal(u - 1, w - 1)) {
                    --u;
                    --w;
                }
                RecursiveDiff(items, offset1, offset2, u, w);
                RecursiveDiff(items, offset1 + x + 1, offset2 + y + 1, count1 - x - 1,
                              count2 - y - 1);
                return;
            }
        }

        d = delta + D;
        while (d > count1)
            d -= 2;
        for (; d >= std::max(delta - D, -count2); d -= 2) {
            int32_t x = B[d - 1] < B[d + 1] ? B[d - 1] : B[d + 1] - 1;
            int32_t y = x - d;
            while (x > -1 && y > -1 && equal(x, y)) {
                --x;
                --y;
            }
            B[d] = x;
            if (B[d] <= F[d]) {
                int32_t u = x + 1;
                int32_t w = y + 1;
                RecursiveDiff(items, offset1, offset2, u, w);
                while (u < count1 && w < count2 && equal(u, w)) {
                    ++u;
                    ++w;
                }
                RecursiveDiff(items, offset1 + u, offset2 + w, count1 - u, count2 - w);
                return;
            }
        }
    }
    throw EDiffError(TItems::ErrorText);
}

// Diagonal -(m+1) is the first entry of each buffer; only the diagonals of
// this step are reset.
void TDiff::InitDiagonals(int32_t m, int32_t delta, int32_t count1)
{
    fDiag = fDiagBuffer.data() + m + 1;
    bDiag = bDiagBuffer.data() + m + 1;
    std::fill(fDiag - (m + 1), fDiag + m + 2, FarBefore);
    std::fill(bDiag - (m + 1), bDiag + m + 2, FarAfter);
    fDiag[0] = -1;
    bDiag[delta] = count1 - 1;
}

// Matches are never recorded by the search itself: each run of changes
// first appends the matches between the cursor and its position.
template <class TItems>
void TDiff::AddChanges(const TItems& items, TChangeKind kind, int32_t offset1, int32_t count)
{
    AppendMatchesBefore(items, offset1);
    for (int32_t i = 0; i < count; ++i) {
        if (kind == ckAdd)
            RecordAdd(items);
        else
            RecordDelete(items);
    }
}

template <class TItems>
void TDiff::AppendMatchesBefore(const TItems& items, int32_t offset1)
{
    while (LastCompareRec.oldIndex1 < offset1 - 1) {
        TCompareRec rec;
        rec.Kind = ckNone;
        rec.oldIndex1 = ++LastCompareRec.oldIndex1;
        rec.oldIndex2 = ++LastCompareRec.oldIndex2;
        items.SetItem1(rec, rec.oldIndex1);
        items.SetItem2(rec, rec.oldIndex2);
        LastCompareRec.Kind = ckNone;
        fCompareList.push_back(rec);
        ++fDiffStats.matches;
    }
}

// After a run of deletes, an add turns the first delete of the run not yet
// paired into a modification; once the run is used up, adds are plain.
template <class TItems>
void TDiff::RecordAdd(const TItems& items)
{
    if (LastCompareRec.Kind == ckDelete) {
        size_t first = fCompareList.size() - 1;
        while (first > 0 && fCompareList[first - 1].Kind == ckDelete)
            --first;
        TCompareRec& rec = fCompareList[first];
        rec.Kind = ckModify;
        --fDiffStats.deletes;
        ++fDiffStats.modifies;
        rec.oldIndex2 = ++LastCompareRec.oldIndex2;
        items.SetItem2(rec, rec.oldIndex2);
        if (first == fCompareList.size() - 1)
            LastCompareRec.Kind = ckModify;
        return;
    }
    TCompareRec rec;
    rec.Kind = ckAdd;
    rec.oldIndex1 = LastCompareRec.oldIndex1;
    rec.oldIndex2 = ++LastCompareRec.oldIndex2;
    items.SetItem2(rec, rec.oldIndex2);
    LastCompareRec.Kind = ckAdd;
    fCompareList.push_back(rec);
    ++fDiffStats.adds;
}

template <class TItems>
void TDiff::RecordDelete(const TItems& items)
{
    if (LastCompareRec.Kind == ckAdd) {
        size_t first = fCompareList.size() - 1;
        while (first > 0 && fCompareList[first - 1].Kind == ckAdd)
            --first;
        TCompareRec& rec = fCompareList[first];
        rec.Kind = ckModify;
        --fDiffStats.adds;
        ++fDiffStats.modifies;
        rec.oldIndex1 = ++LastCompareRec.oldIndex1;
        items.SetItem1(rec, rec.oldIndex1);
        if (first == fCompareList.size() - 1)
            LastCompareRec.Kind = ckModify;
        return;
    }
    TCompareRec rec;
    rec.Kind = ckDelete;
    rec.oldIndex1 = ++LastCompareRec.oldIndex1;
    rec.oldIndex2 = LastCompareRec.oldIndex2;
    items.SetItem1(rec, rec.oldIndex1);
    LastCompareRec.Kind = ckDelete;
    fCompareList.push_back(rec);
    ++fDiffStats.deletes;
}

// Handlers run only here, so Cancel and a nested Execute take effect
// between steps, never inside one.
bool TDiff::PumpAndCheckCancel()
{
    if (!fCancelled && TAppContext::Exists()) {
        const uint32_t now = Ticks();
        if (now - FLastPumpTick >= PumpIntervalMs) {
            CurrentEventPump().ProcessEvents();
            FLastPumpTick = Ticks();
        }
    }
    return fCancelled;
}

#pragma once

#include "platform/Errors.h"

#include <cstdint>
#include <vector>

// How an item of the result relates the two sequences.
enum TChangeKind : uint8_t {
    ckNone,    // the two items match
    ckAdd,     // an item of sequence 2 that sequence 1 lacks
    ckDelete,  // an item of sequence 1 that sequence 2 lacks
    ckModify,  // an item of sequence 1 replaced by an item of sequence 2
};

// One record of a comparison. Indices are zero-based. An add carries the
// index of the last item of sequence 1 recorded before it (-1 when none), a
// delete that of sequence 2. The character overload fills chr1/chr2, the
// integer overload int1/int2; a side that takes no part, and every item
// field of the comparer overload, holds 0.
struct TCompareRec {
    TChangeKind Kind = ckNone;
    int32_t oldIndex1 = -1;
    int32_t oldIndex2 = -1;
    char16_t chr1 = 0;
    char16_t chr2 = 0;
    int32_t int1 = 0;
    int32_t int2 = 0;
};

// Number of records of each kind.
struct TDiffStats {
    int32_t matches = 0;
    int32_t adds = 0;
    int32_t deletes = 0;
    int32_t modifies = 0;
};

// The caller's comparer: it holds both sequences, the engine knows only
// their lengths.
class TDiffData {
public:
    virtual ~TDiffData() = default;
    virtual bool Equal(int32_t I1, int32_t I2) = 0;  // zero-based items of sequence 1 and 2
};

// A comparison the engine cannot carry out: lengths it refuses, or a search
// that ended without a result.
class EDiffError : public EQrxError {
public:
    using EQrxError::EQrxError;
};

// Shortest edit script between two sequences by the O(ND) difference
// algorithm (forward and backward search for the middle snake, divide and
// conquer), as records in the order of sequence 1 and, among those carrying
// an item of sequence 2, of sequence 2. Every item of either sequence occurs
// exactly once; an add directly after a delete (or the reverse) becomes a
// modification.
//
// Execute runs on the main thread and keeps windows alive through the
// context's event pump; a handler may call Cancel, and a nested Execute
// returns False at once.
class TDiff {
public:
    // Largest window, per sequence, left to compare after skipping the common
    // head and tail; larger ones are refused with EDiffError.
    static constexpr int32_t MaxWindow = 16777215;

    TDiff() = default;
    TDiff(const TDiff&) = delete;
    TDiff& operator=(const TDiff&) = delete;

    // False when a comparison is already running or this one was cancelled
    // (the list is then empty); True with the result in the list.
    bool Execute(TDiffData& AData, int32_t len1, int32_t len2);
    bool Execute(const char16_t* pchrs1, const char16_t* pchrs2, int32_t len1, int32_t len2);
    bool Execute(const int32_t* pints1, const int32_t* pints2, int32_t len1, int32_t len2);

    // Noticed by the running Execute when it next looks (about every 20 ms).
    void Cancel() { fCancelled = true; }
    // Empties the list. Called from a handler during a run, it cancels the
    // run instead, whose list is then emptied when it returns.
    void Clear();

    int32_t Count() const { return int32_t(fCompareList.size()); }
    TCompareRec Compares(int32_t index) const;  // throws std::out_of_range
    bool Cancelled() const { return fCancelled; }
    TDiffStats DiffStats() const { return fDiffStats; }

private:
    template <class TItems>
    bool Run(const TItems& items, int32_t len1, int32_t len2);
    template <class TItems>
    void Compare(const TItems& items, int32_t offset, int32_t count1, int32_t count2);
    template <class TItems>
    void RecursiveDiff(const TItems& items, int32_t offset1, int32_t offset2, int32_t count1,
                       int32_t count2);
    template <class TItems>
    void AddChanges(const TItems& items, TChangeKind kind, int32_t offset1, int32_t count);
    template <class TItems>
    void AppendMatchesBefore(const TItems& items, int32_t offset1);
    template <class TItems>
    void RecordAdd(const TItems& items);
    template <class TItems>
    void RecordDelete(const TItems& items);
    void ClearResult();
    void InitDiagonals(int32_t m, int32_t delta, int32_t count1);
    bool PumpAndCheckCancel();  // true when the run should stop

    std::vector<TCompareRec> fCompareList;
    bool fCancelled = false;
    bool fExecuting = false;
    std::vector<int32_t> fDiagBuffer;  // forward diagonals; only during Execute
    std::vector<int32_t> bDiagBuffer;  // backward diagonals; only during Execute
    TCompareRec LastCompareRec;        // cursor: last kind appended, last index used per side
    int32_t* fDiag = nullptr;          // diagonal 0 of the running step, in fDiagBuffer
    int32_t* bDiag = nullptr;          // diagonal 0 of the running step, in bDiagBuffer
    TDiffStats fDiffStats;
    uint32_t FLastPumpTick = 0;        // ms, context clock
};

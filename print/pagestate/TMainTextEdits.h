#pragma once

#include <cstdint>
#include <deque>
#include <optional>

// The edits of a document's main text in the order they were made, so that
// a position taken before some of them can be carried to where that text
// stands now. A mark counts the edits made so far; a record of the page
// history keeps the mark of its writing. Only the latest MaxKept edits are
// kept: a mark from before them can no longer be carried.
class TMainTextEdits {
public:
    // Bounds the memory of a long session; pages stored before that many
    // edits are made again instead of being carried.
    static constexpr int32_t MaxKept = 1 << 14;

    // The bytes strictly between N and M were replaced by lPC bytes.
    void Note(int32_t N, int32_t M, int32_t lPC);
    int64_t Mark() const { return FDropped + int64_t(FEdits.size()); }
    bool CanCarry(int64_t mark) const { return mark >= FDropped && mark <= Mark(); }
    // Where the byte at A (when mark was taken) stands now. A position
    // before an edit stays, one after it moves by the edit's difference;
    // a position inside a replaced range has no certain place: nullopt.
    // Values below 1 name no position and stay. nullopt too when mark
    // cannot be carried.
    std::optional<int32_t> Carry(int64_t mark, int32_t A) const { return Carry(mark, Mark(), A); }
    // The same over the edits from mark up to the later mark to only.
    std::optional<int32_t> Carry(int64_t mark, int64_t to, int32_t A) const;
    // The first position (now) from which no byte changed since mark: 0
    // when nothing changed, INT32_MAX when mark cannot be carried.
    int32_t UnchangedFrom(int64_t mark) const;

private:
    struct TEdit {
        int32_t N = 0;
        int32_t M = 0;
        int32_t lPC = 0;
        int32_t Diff() const { return lPC - (M - N - 1); }
    };
    size_t FirstSince(int64_t mark) const { return size_t(mark - FDropped); }

    std::deque<TEdit> FEdits;
    int64_t FDropped = 0;  // edits forgotten from the front
};

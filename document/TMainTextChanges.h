#pragma once

#include <cstdint>
#include <deque>

// The edits of a document's main text in the order they were made, so that
// a position noted before some of them can be carried to where that text
// stands now. A mark counts the edits made so far; only the latest
// MaxKept edits are kept, and a mark from before them can no longer be
// carried.
class TMainTextChanges {
public:
    // Bounds the memory of a long session; the page layout re-makes its
    // pages as before for records older than this.
    static constexpr int32_t MaxKept = 1 << 16;

    // The bytes between N and M (both excluded) were replaced by lPC bytes.
    void Note(int32_t N, int32_t M, int32_t lPC);
    int64_t Mark() const { return FDropped + int64_t(FChanges.size()); }
    bool CanCarry(int64_t mark) const { return mark >= FDropped && mark <= Mark(); }
    // Where the text at position A (when mark was taken) stands now: before
    // an edit it stays, after it it moves by the edit's difference, inside a
    // replaced range it goes to the range's start. Values below 1 mean "no
    // position" and stay. Needs CanCarry(mark).
    int32_t Carry(int64_t mark, int32_t A) const;
    // The first position from which nothing changed since mark: the end of
    // the furthest edit, carried to now; 0 when nothing changed. Needs
    // CanCarry(mark).
    int32_t UnchangedFrom(int64_t mark) const;

private:
    struct TChange {
        int32_t N = 0;
        int32_t M = 0;
        int32_t lPC = 0;
    };
    static int32_t CarryOver(const TChange& c, int32_t A);

    std::deque<TChange> FChanges;
    int64_t FDropped = 0;  // edits forgotten from the front
};

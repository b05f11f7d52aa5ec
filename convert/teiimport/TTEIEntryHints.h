#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TAppNotFile;

// Where the search for an entry's place may start in each apparatus and
// notes part during one import. The import meets the main text's words in
// order, so each part's entries are looked up from the place the last
// lookup found rather than from the part's start; from the start, every
// new entry would read all earlier ones and a long apparatus would take
// quadratic time. Invariant per part: every entry tag before Pos has a
// first word below Word. Pos is a mark of its part (the LF ending a
// paragraph, or 0), so insertions before it move it and insertions at a
// paragraph start after it leave it.
class TTEIEntryHints {
public:
    TTEIEntryHints() = default;
    ~TTEIEntryHints();
    TTEIEntryHints(const TTEIEntryHints&) = delete;
    TTEIEntryHints& operator=(const TTEIEntryHints&) = delete;

    // A position from which every entry of the part whose first word is W
    // or later is found.
    int32_t SearchStart(TAppNotFile& part, int32_t W);
    // The part's first entry tag whose first word is W or later, as
    // GetSynchronizePos finds it.
    int32_t SynchronizePos(TAppNotFile& part, int32_t W);
    // The part's NewReference, searched from the hint and without the
    // reference text it would make for the new entry; the same result.
    int32_t NewReference(TAppNotFile& part, int32_t W1, int32_t W2, bool CRLF, uint16_t Flags);
    // A further entry on the word W1, after the part's entries that start
    // there; the position for its content, before its CR LF.
    int32_t FurtherReference(TAppNotFile& part, int32_t W1, uint16_t Flags);

private:
    struct THint {
        TAppNotFile* Part = nullptr;  // not owned; the hint goes before the part
        int32_t Word = 0;
        int32_t Pos = 0;              // registered as a mark of Part
    };
    THint& HintOf(TAppNotFile& part);

    std::vector<std::unique_ptr<THint>> FHints;
};

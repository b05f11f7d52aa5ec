#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class TDocumentLayoutState;
class TTxtFile;

// How the positions in one part's page text moved: below FromLength they
// stay, from Verified on they move by Shift, and between they have no
// certain place. The default keeps every position.
struct TPageTextShift {
    int32_t FromLength = INT32_MAX;
    int32_t Verified = INT32_MAX;
    int32_t Shift = 0;
};

// What a record taken back after an edit still owes: its stored bytes
// keep the positions they were written with, and each read carries them
// over the main-text edits from the record's own mark to ToMark and then
// through each page-text shift set in turn (one set per take-back, one
// shift per part). Taking the records back is then no rewrite of them.
struct TPendingCarry {
    int64_t ToMark = 0;
    std::vector<std::vector<TPageTextShift>> PageTexts;
};

// Carrying a page record read into a state (TDocumentLayoutState) over
// edits made since it was written: every main-text position it holds goes
// through Main, every position in the page text of part k (the apparatus
// parts, then the notes parts) by PageText[k] (kept when there is none).
// Main gives nullopt for a position that has no certain place now;
// positions below 1 name none and stay. Positions in the parts themselves
// stay: only the main text and the page texts may have changed.
struct TRecordCarry {
    std::function<std::optional<int32_t>(int32_t)> Main;
    std::vector<TPageTextShift> PageText;
    // The main text as it stands now: a chapter that moved counts its word
    // number anew there.
    TTxtFile* MainText = nullptr;
};

// False, with S partly carried, when some position has no certain place.
bool CarryRecord(TDocumentLayoutState& S, const TRecordCarry& Carry);

// The smallest position from 1 in the page text of part k that S holds;
// INT32_MAX for none.
int32_t SmallestPageTextPos(TDocumentLayoutState& S, size_t k);

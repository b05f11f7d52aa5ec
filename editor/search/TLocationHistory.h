#pragma once

#include "document/text/part/TLocation.h"

#include <cstdint>
#include <vector>

class TDCFile;
class TDChild;

// The places the user left by a jump (go to, find, following a reference),
// one list for the whole program, across documents and parts. N is the
// current index; N equal to the length means the user stands at the present
// place, beyond the last stored one. Back and Forward step through the list
// and show the place; a part that goes takes its places with it.
class TLocationHistory {
public:
    static constexpr int32_t MaxEntries = 100;

    TLocationHistory();
    ~TLocationHistory();
    TLocationHistory(const TLocationHistory&) = delete;
    TLocationHistory& operator=(const TLocationHistory&) = delete;

    // Nothing without a window or with a negative caret.
    void Store(TDChild* AWnd, int32_t ACaretPos, int32_t AMarkPos);
    // False when there is nowhere to go; a place that cannot be shown beeps.
    bool Back();
    bool Forward();
    bool CanBack() const { return N > 0; }
    bool CanForward() const { return N >= 0 && N < int32_t(L.size()) - 1; }
    // Forgets every place in the part; its destructor calls this.
    void Closing(const TDCFile* AFile);

    // The history of the running context, none before one was made or
    // after it went (parts may go while the context is being freed).
    static TLocationHistory* Existing();

    std::vector<TLocation> L;
    int32_t N = 0;

private:
    void Validate();
    void RemoveAt(int32_t i);
    void ShowCurrent();

    TLocationHistory* FPrevious = nullptr;  // the history of an outer context
};

// The program's history, made on first use.
TLocationHistory& LocationHistory();

#pragma once

#include "core/witnesses/TBlockMs.h"
#include "witnesses/stemma/TStemmaSource.h"

#include <functional>

class TAppFile;

// The stemma's source over a document: the witness blocks of the variants
// part ACrit and the witnesses present from the part AWit (none without it).
// Esc is asked through the current Esc check: between blocks every time
// (the pending events are drained so the window stays responsive), inside
// an entry at most every EntryPollInterval ms.
class TStemmaAppSource : public TStemmaSource {
public:
    static constexpr uint32_t EntryPollInterval = 20;  // ms

    TStemmaAppSource(TAppFile& ACrit, TAppFile* AWit);

    bool NextBlock(int32_t A, TStemmaBlock& Block) override;
    void AdvancePresent(int32_t Entry, std::vector<TMs>& Present) override;
    int32_t Length() override;
    bool EscapePressed(bool InsideEntry) override;
    void Progress(int32_t Percent) override;

    std::function<void(int32_t)> Gauge;

private:
    // The first entry of AWit at or after word W; its position, or the part's end.
    int32_t WitEntryAtWord(int32_t W);
    TAppFile& FCrit;
    TAppFile* FWit;
    int32_t FLastEntry = -1;      // the last "{W" of ACrit at or before the last block
    int32_t FNextEntry = -2;      // the one after it; -2 not searched yet
    int32_t FWitRead = 0;         // position of AWit read so far
    int32_t FWitScan = 0;         // where the search for AWit's next entry goes on
    std::vector<TBlockMs> FPresent;
    int32_t FnPresent = 0;
    bool FPolled = false;
    uint32_t FLastPoll = 0;
};

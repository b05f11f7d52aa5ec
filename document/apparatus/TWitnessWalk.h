#pragma once

#include "core/witnesses/TBlockMs.h"
#include "document/text/entries/TVariants.h"
#include "platform/TEscapeCheck.h"

#include <cstdint>
#include <memory>
#include <vector>

class TAppFile;
class TDatei;
class TMssListUpdater;
class TVariantManager;

// Rebuilds the text of one witness into a rebuilder, in the order of calls
// the rebuilder expects: ascending words, the rest of the main text last.
// At each word the first entry of the critical parts that names the
// witness gives its reading, and the words that reading covers are done:
// an entry that does not name the witness takes nothing from it. A
// positive entry's reading of the lemma leaves the witness on the main
// text, so that narrower entries inside it still apply. A lacuna mark
// stands where the witness lists say the witness is absent.
class TWitnessWalk {
public:
    TWitnessWalk(TDatei& D, TVariantManager& VM, const TBlockMs& Ms);
    ~TWitnessWalk();
    TWitnessWalk(const TWitnessWalk&) = delete;
    TWitnessWalk& operator=(const TWitnessWalk&) = delete;

    // Only main-text words W1..W2, with the entries that lie inside them.
    void Limit(int32_t W1, int32_t W2);
    // False when the user stopped it; the rest of the main text is then
    // left unwritten. A limited walk cannot be stopped.
    bool Run();

private:
    class TEntryCursor;

    bool PresentAt(int32_t W);
    void Present(int32_t W, bool prevPresent);
    void Absent(int32_t W, bool prevPresent);
    bool ApplyEntry(TAppFile& app, int32_t tag, int32_t W);
    bool AddsToLemma(TAppFile& app, const TVariant& v);
    static bool NamesWitnessesOnlyBySigla(TAppFile& app, int32_t tag);
    bool UserStops();

    TDatei& FD;
    TVariantManager& FVM;
    TBlockMs FMs;
    std::vector<TEntryCursor> FParts;             // where readings are looked for
    std::unique_ptr<TMssListUpdater> FPresence;   // none: no part keeps a witness list
    TEscapePoller FEscape;
    int32_t FFirst = 0;                            // the first word walked
    int32_t FTotal = 1;                            // the last word walked
    int32_t FNextTextWord = 0;                     // the first main-text word not yet written
    bool FLimited = false;
};

#pragma once

#include "witnesses/collation/TCollationReadingWriter.h"

#include <cstdint>
#include <vector>

class TAppFile;

// The notes a witness document carries on its own words (the entries of its
// first apparatus part), read once when a collation starts: the witness is
// not changed while it is collated.
class TWitnessNotes {
public:
    // none: the witness has no such part, so it carries no notes.
    explicit TWitnessNotes(TAppFile* notes);

    // The texts of the entries that cover witness word B and are not blank,
    // in text order.
    std::vector<TPartRange> On(int32_t B) const;
    bool Empty() const { return FNotes.empty(); }

private:
    struct TNote {
        int32_t W1 = 0;
        int32_t W2 = 0;
        TPartRange Text;
    };
    std::vector<TNote> FNotes;  // in text order
};

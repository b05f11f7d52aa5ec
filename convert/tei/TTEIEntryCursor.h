#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TAppNotFile;

// The entries of one apparatus or notes part in text order (their first
// words ascending), read once, with the place up to which the merge into
// the main text has used them, so that the merge passes each part once.
class TTEIEntryCursor {
public:
    struct TEntry {
        int32_t Tag = 0;  // the "{" of the entry's tag
        int32_t W1 = 0;
        int32_t W2 = 0;
        uint16_t Flag = 0;
    };

    explicit TTEIEntryCursor(TAppNotFile& part);

    TAppNotFile& Part;
    std::vector<TEntry> Entries;
    size_t Next = 0;  // the first entry not passed yet
};

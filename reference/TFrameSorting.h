#pragma once

#include <cstdint>

// The sorting options of the sort and index dialogs as a sort uses them:
// InitSorting prepares the key machinery under the options, keys are then
// made from SortKeySize characters of a text, and DoneSorting releases what
// InitSorting prepared. The frame itself comes with the index builder.
class TFrameSorting {
public:
    virtual ~TFrameSorting() = default;

    virtual void InitSorting() = 0;
    // The number of characters of text from which a key is made; valid
    // between InitSorting and DoneSorting.
    virtual int32_t SortKeySize() const = 0;
    virtual void DoneSorting() = 0;
};

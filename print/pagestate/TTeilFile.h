#pragma once

#include "document/text/part/TDCFile.h"
#include "print/pagestate/TPageTextMap.h"

#include <cstdint>
#include <memory>
#include <vector>

class TAppNotFile;

// The page text of one apparatus or notes part: the part's entries as they
// are laid out on the pages, with the map back to the part AN they are
// copied from. Hyphens set in the page text go into AN, which the page
// text is made from again.
class TTeilFile : public TDCFile {
public:
    // A page text of AN's document in AN's base paragraph format, over a
    // temporary file, or in memory with InMemory.
    static std::unique_ptr<TTeilFile> Create(TAppNotFile* AAN, bool InMemory = false);

    void InsertHyphenation(int32_t PC, const QByteArray& HyS) override;
    // Narrows a hyphenation range to the map entry holding ActMax:
    // ActAppMapDiff becomes the entry's offset into AN and ActMin at least
    // its start, then the next visible character; ActMax becomes -1 when
    // no entry holds it or nothing of the range is left.
    void GetHyphenMinMax(int32_t& ActMin, int32_t& ActMax, int32_t& ActAppMapDiff);
    // The first map entry whose range holds PC; null for none.
    const TApparatusMap* MapEntryAt(int32_t PC) const;

    TAppNotFile* AN = nullptr;  // not owned: the part the text is made from
    TPageTextMap ApparatusMap;

private:
    TTeilFile(TPhysicalStore) : TDCFile(TPhysicalStore{}, QString(), false) {}
    TTeilFile(TVirtualStore) : TDCFile(TVirtualStore{}) {}
};

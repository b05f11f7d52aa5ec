/*
 * Creates the page text of a part and translates page-text positions into positions of the part
 * through ApparatusMap. Hyphenation relies on this: it is worked out on the page text but entered
 * in the part.
 */
#include "print/pagestate/TTeilFile.h"

#include "document/text/entries/TAppNotFile.h"

#include <algorithm>

std::unique_ptr<TTeilFile> TTeilFile::Create(TAppNotFile* AAN, bool InMemory)
{
    TDateiBasic* D = AAN != nullptr ? AAN->D : nullptr;
    std::unique_ptr<TTeilFile> text;
    if (InMemory) {
        text.reset(new TTeilFile(TVirtualStore{}));
        text->InitVirtual(D, "");
    } else {
        text.reset(new TTeilFile(TPhysicalStore{}));
        text->InitPhysical(D);
        text->Append("\x01\r\n\x01\x01\x01", 6);
    }
    // The page text is made again from its part at will: nothing to undo.
    text->InsMode = uiNever;
    text->AN = AAN;
    // Keyed by the part, so an in-memory text of the same AAN gets the same store and can read the
    // records written by the one over a file.
    text->ApparatusMap.ShareStoreOf(AAN);
    if (AAN != nullptr)
        text->Ab = AAN->Ab;
    return text;
}

// The result points into the map and is valid only until the map changes.
const TApparatusMap* TTeilFile::MapEntryAt(int32_t PC) const
{
    for (const TApparatusMap& entry : ApparatusMap)
        if (entry.A1 <= PC && PC <= entry.A2)
            return &entry;
    return nullptr;
}

void TTeilFile::InsertHyphenation(int32_t PC, const QByteArray& HyS)
{
    const TApparatusMap* entry = MapEntryAt(PC);
    // For an entry with A1 = 10, A2 = 20 and E1 = 105, position 12 of the page text is 12 + 105 -
    // 10 = 107 in the part.
    if (entry != nullptr && AN != nullptr)
        AN->Hyphenate(PC + entry->E1 - entry->A1, HyS);
}

// Narrows the range to the entry holding ActMax, so that one difference fits all of it; ActMax =
// -1 reports that no range is left. With the entry 10 to 20 from 105 on, a range of 5 to 15 gives
// the difference 95 and a minimum raised to 10, before Pos2RightChar adjusts it.
void TTeilFile::GetHyphenMinMax(int32_t& ActMin, int32_t& ActMax, int32_t& ActAppMapDiff)
{
    const TApparatusMap* entry = MapEntryAt(ActMax);
    if (entry == nullptr) {
        ActMax = -1;
        return;
    }
    ActAppMapDiff = entry->E1 - entry->A1;
    ActMin = std::max(ActMin, entry->A1);
    if (ActMin < ActMax)
        ActMin = Pos2RightChar(ActMin);
    else
        ActMax = -1;
}

#include "convert/teiimport/TTEIEntryHints.h"

#include "document/text/entries/TAppNotFile.h"

#include <algorithm>

namespace tei_entry_hints_detail {

constexpr char EntryTag[] = "{W";
// Bytes after a part's last paragraph.
constexpr int32_t PartFramingTrail = 3;

}  // namespace tei_entry_hints_detail

TTEIEntryHints::~TTEIEntryHints()
{
    for (const auto& hint : FHints)
        hint->Part->ReleaseMark(hint->Pos);
}

TTEIEntryHints::THint& TTEIEntryHints::HintOf(TAppNotFile& part)
{
    for (const auto& hint : FHints)
        if (hint->Part == &part)
            return *hint;
    FHints.push_back(std::make_unique<THint>());
    THint& hint = *FHints.back();
    hint.Part = &part;
    part.SetMark(hint.Pos);
    return hint;
}

// GetSynchronizePos from the hint on: the same answer, since every tag
// before the hint has a smaller first word.
int32_t TTEIEntryHints::SynchronizePos(TAppNotFile& part, int32_t W)
{
    using namespace tei_entry_hints_detail;
    THint& hint = HintOf(part);
    // Words out of order (entries on adjacent words): the earlier entries
    // may lie anywhere, so the search starts over.
    if (W < hint.Word)
        hint.Pos = 0;
    int32_t found = -1;
    int32_t lastTag = -1;
    for (int32_t p = part.Search(hint.Pos, EntryTag); p >= 0; p = part.Search(p + 2, EntryTag)) {
        lastTag = p;
        if (part.SyncWordOfTag(p) >= W) {
            found = p;
            break;
        }
    }
    // The hint moves to the end of the paragraph before the last tag seen:
    // new entries go to paragraph starts, after the mark, so they never
    // move it.
    if (lastTag >= 2) {
        const int32_t cr = part.SearchBack(lastTag - 1, "\r\n");
        hint.Pos = std::max(hint.Pos, cr >= 0 ? cr + 1 : 0);
    }
    hint.Word = W;
    return found >= 0 ? found : part.LeftChar(part.PosLast() - PartFramingTrail);
}

int32_t TTEIEntryHints::SearchStart(TAppNotFile& part, int32_t W)
{
    SynchronizePos(part, W);
    return HintOf(part).Pos;
}

// The import road updates every reference once at its end; an update for
// each new entry would read back over the main text each time (to its
// last chapter for the line numbers), which makes a long import quadratic.
int32_t TTEIEntryHints::NewReference(TAppNotFile& part, int32_t W1, int32_t W2, bool CRLF, uint16_t Flags)
{
    using namespace tei_entry_hints_detail;
    const int32_t afterTag = part.NewReference(SearchStart(part, W1) + 1, W1, W2, false, Flags);
    if (afterTag < 0 || !CRLF)
        return afterTag;
    // The CR LF ending the new entry's paragraph, as the part finds it.
    const int32_t contentEnd = part.PosLast() - PartFramingTrail;
    const int32_t cr = part.SearchUntil(std::max(afterTag, 1), contentEnd - 1, "\r\n");
    return cr >= 0 ? cr : contentEnd;
}

int32_t TTEIEntryHints::FurtherReference(TAppNotFile& part, int32_t W1, uint16_t Flags)
{
    using namespace tei_entry_hints_detail;
    int32_t at = SynchronizePos(part, W1 + 1);
    // No later entry: the new one closes the part, after its last CR LF.
    if (part.Search(at, EntryTag) != at)
        at = part.PosLast() - PartFramingTrail;
    constexpr int32_t CRLFSize = 2;
    return part.InsNewReference(at, W1, W1, true, Flags) - CRLFSize;
}

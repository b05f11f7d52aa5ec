/*
 * Collects the non-blank notes of a witness's apparatus part in one pass at construction, then
 * answers lookups by word number from that list. The list holds positions in the part, so these
 * fit only while its text stays unchanged.
 */
#include "witnesses/collation/TWitnessNotes.h"

#include "core/witnesses/TAppEintrag.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/markup/AreaScan.h"

#include <algorithm>

namespace {

constexpr char WitnessNotesEntryTag[] = "{W";

}  // namespace

TWitnessNotes::TWitnessNotes(TAppFile* notes)
{
    if (notes == nullptr)
        return;
    TAppEintrag e;
    // Resuming at p + 2 steps past the two-character tag, so a skipped entry is not found again.
    for (int32_t p = notes->Search(0, WitnessNotesEntryTag); p >= 0; p = notes->Search(p + 2, WitnessNotesEntryTag)) {
        if (!notes->ReadEintrag(p, e, nullptr))
            continue;
        const int32_t closing = AreaScan::ClosingOf(*notes, p);
        if (closing < 0)
            continue;
        int32_t from = closing + 3;
        const int32_t to = notes->ThisAbsatz(from);
        // The blank that sets a note off from its tag is no part of it.
        while (from < to && notes->GetChar(from) == ' ')
            ++from;
        if (to <= from || notes->IsWhiteSpace(from, to))
            continue;
        // A W2 below W1 counts as one word: 7 and 0 give 7 to 7.
        FNotes.push_back({e.W1, std::max(e.W1, e.W2), {notes, from, to}});
    }
}

std::vector<TPartRange> TWitnessNotes::On(int32_t B) const
{
    std::vector<TPartRange> found;
    for (const TNote& note : FNotes)
        if (note.W1 <= B && B <= note.W2)
            found.push_back(note.Text);
    return found;
}

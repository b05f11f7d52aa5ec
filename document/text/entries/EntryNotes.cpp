/*
 * Splits the tail of an entry into notes by searching from mark to mark and trimming each stretch
 * between them.
 */
#include "document/text/entries/EntryNotes.h"

#include "document/text/store/TFile.h"

namespace EntryNotes {

int32_t NotesStart(TFile& Part, int32_t A, int32_t End)
{
    const int32_t at = A < End ? Part.SearchUntil(A, End, Mark.constData()) : -1;
    // The whole mark must fit before End: with End 20, a six-byte mark found at 15 does not count.
    return at >= 0 && at + int32_t(Mark.size()) <= End ? at : End;
}

std::vector<TRange> Notes(TFile& Part, int32_t Start, int32_t End)
{
    std::vector<TRange> notes;
    // Start must be a mark or End, since its bytes are skipped unchecked.
    for (int32_t at = Start; at < End;) {
        const int32_t next = NotesStart(Part, at + int32_t(Mark.size()), End);
        TRange note{at + int32_t(Mark.size()), next};
        while (note.Start < note.End && Part.GetChar(note.Start) == ' ')
            ++note.Start;
        while (note.End > note.Start && Part.GetChar(note.End - 1) == ' ')
            --note.End;
        if (note.End > note.Start)
            notes.push_back(note);
        at = next;
    }
    return notes;
}

}  // namespace EntryNotes

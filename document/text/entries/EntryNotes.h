#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

class TFile;

// The notes of an apparatus entry, kept apart from its readings. An entry
// written from another program's file holds each of its notes after an
// empty siglum area, which shows nothing and ends a witness block: what
// follows the first such mark up to the entry's end is notes, never a
// reading, a witness or a source. An entry typed in the program has no mark
// and keeps its convention (a note is the text after a witness block).
namespace EntryNotes {

inline const QByteArray Mark = QByteArrayLiteral("{V\\\\V}");

struct TRange {
    int32_t Start;
    int32_t End;  // exclusive, after the last character that is no blank
};

// The first mark in A..End-1; End when there is none.
int32_t NotesStart(TFile& Part, int32_t A, int32_t End);

// The notes from the mark at Start (as NotesStart gives it) to End, one
// per mark, without the marks and the blanks around them; empty ones left
// out.
std::vector<TRange> Notes(TFile& Part, int32_t Start, int32_t End);

}  // namespace EntryNotes

#pragma once

#include "core/witnesses/TChangeWord.h"

#include <QByteArray>
#include <cstdint>

class TDatei;
class TTxtFile;

// Inserts footnote marks into the main text and moves the word numbers of
// every part's entries past them: a mark's tag holds two space bytes, each
// a word delimiter, so the words after it move by two. One per command:
// its first mark adds the undo record of the pending word changes.
class TMarkInsertion {
public:
    TMarkInsertion(TDatei& D, TTxtFile& T) : FD(D), FT(T) {}

    // The shift a mark inserted at A causes: in the first half of word b
    // the mark goes before it, in the second half after it.
    static TChangeWord ShiftFor(TTxtFile& T, int32_t A);
    // Inserts Mark before the byte at A, then applies its shift; the text
    // goes first so that a failed insertion leaves every entry where it
    // was. A character span open at A is closed before the mark and opened
    // again after it. Returns the position of the mark's "{". Throws
    // EQrxError when nothing was inserted, and what the insertion threw.
    int32_t Insert(int32_t A, const QByteArray& Mark);

private:
    int32_t SpanOpeningAt(int32_t A, QByteArray& opening);

    TDatei& FD;
    TTxtFile& FT;
    bool FUndoAdded = false;
};

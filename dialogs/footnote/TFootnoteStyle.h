#pragma once

#include <QString>
#include <cstdint>

struct TFootnote;

// What the "Footnote Style" dialog shows of a footnote mark and how its OK
// writes it back. A mark of the user's own (at most MarkLength characters)
// takes the place of automatic numbering; a negative NrTyp or ActNr in the
// record holds a value chosen explicitly, its absolute value the choice.
struct TFootnoteStyle {
    static constexpr int32_t MarkLength = 5;

    QString Mark;        // empty: numbered automatically
    int32_t Style = -1;  // code of the numbering style chosen; -1 none
    QString Number;      // the start number as typed; empty: none

    static TFootnoteStyle Of(const TFootnote& Footnote);
    // NrTyp changes only when a style is chosen; a number that is no number
    // stores 0; control characters never reach the mark.
    void ApplyTo(TFootnote& Footnote) const;
};

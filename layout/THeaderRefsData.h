#pragma once

#include <QByteArray>
#include <cstdint>

// The parameter text of one running-header field (the bytes between "{N"
// and "\"), parsed. Typ: 5 page number, 6 chapter and line, 7 file date,
// 8 today's date, 9 margin or command reference, -1 no parameters.
struct THeaderRefsData {
    int32_t Typ = -1;
    QByteArray Ref;          // type 9: "I", "O" or a command letter, then a name
    QByteArray PrimaryTo;    // before the end of a range
    QByteArray SecondaryTo;  // before the end line within one chapter
    QByteArray LineSep;      // between chapter and line; empty: the document's
    // Type 5 the numbering style, type 6 the chapter choice 1..4, type 9
    // which page text 0..3: one field under two names.
    int32_t NrTyp = 0;
    bool ToLast = false;
    bool WithLineNumbers = false;
    bool WithFormat = false;
    bool Hierarchy = false;

    int32_t From() const { return NrTyp; }

    void FromString(const QByteArray& P);
    QByteArray ToString() const;
};

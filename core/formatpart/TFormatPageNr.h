#pragma once

#include "core/format/TSchrift.h"

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

class TDateiFormatBasic;

// Where and how the page numbers are printed: position and offset, the
// alignment letter and the character format. The meaning of the values is
// the page layout's; this record carries them.
struct TFormatPageNr {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Offset = 0;
    TSchrift Schrift;
    char Align = '\0';  // '\0' none

    // "X" X "|Y" Y "|O" Offset "|A" Align "|F" + the set fields of Schrift
    // as an escaped field, last. format (may be nullptr) gives the
    // document's font numbers.
    QByteArray ToString(TDateiFormatBasic* format) const;
    // A text written by the given format version. "F" takes the rest of the
    // text and ends the reading; fields it does not name keep their values.
    void FromString(uint32_t version, QByteArrayView text, TDateiFormatBasic* format);
    void TransferChanges(const TFormatPageNr& old, const TFormatPageNr& neu);
};

#pragma once

#include "core/formatpart/TLineNumbers.h"

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

// The document's line numbering: the inner and the outer margin's
// numbering, whether the apparatus numbers its lines, and the numbering
// style of the numbers.
struct TFormatLineNumbers {
    TLineNumbers Inner;
    TLineNumbers Outer;
    bool ImApparat = false;
    int32_t NrTyp = 0;

    // "N" NrTyp "|W" +/- ImApparat, then for "I" (Inner) and "O" (Outer):
    // "|" X "N" kind letter "|" X "C" WieOft "|" X "S" Shift.
    QByteArray ToString() const;
    // A text of the given format version; the form changed after 80502.
    void FromString(uint32_t version, QByteArrayView text);
    void TransferChanges(const TFormatLineNumbers& old, const TFormatLineNumbers& neu);
};

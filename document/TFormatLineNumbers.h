#pragma once

#include "core/TLineNumbers.h"

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

// The line numbering of a document: one setting for the inner and one for
// the outer margin, whether numbers also go into the apparatus, and the
// numbering style.
struct TFormatLineNumbers {
    TLineNumbers Inner, Outer;
    bool ImApparat = false;
    int32_t NrTyp = 0;

    QByteArray ToString() const;
    // Formats up to 8.05.02 wrote an older form.
    void FromString(uint32_t Version, QByteArrayView text);
    void TransferChanges(const TFormatLineNumbers& Old, const TFormatLineNumbers& New);
};

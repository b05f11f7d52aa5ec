#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

// The document's hyphenation settings: the hyphenation zone (tenths of a
// millimetre) and the fewest letters left before and after a break.
struct TFormatSilbentrennung {
    int32_t Breite = 0;
    int32_t MinLettersBefore = 0;
    int32_t MinLettersAfter = 0;

    QByteArray ToString() const;  // "W" Breite "|LB" before "|LA" after
    // Fields the text does not name keep their values.
    void FromString(QByteArrayView text);
    void TransferChanges(const TFormatSilbentrennung& old, const TFormatSilbentrennung& neu);

    bool operator==(const TFormatSilbentrennung&) const = default;
};

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

// Trim marks or guide lines of the page: the rectangle they mark (tenths
// of a millimetre) and their kind, 0 none, 1 crop marks, 2 lines.
struct TFormatGuidelines {
    int32_t Top = 0;
    int32_t Height = 0;
    int32_t FromMargin = 0;
    int32_t Width = 0;
    int32_t Use = 0;

    QByteArray ToString() const;  // "U" Use "|T" Top "|H" Height "|M" FromMargin "|W" Width
    // Fields the text does not name keep their values.
    void FromString(QByteArrayView text);
    void TransferChanges(const TFormatGuidelines& old, const TFormatGuidelines& neu);

    bool operator==(const TFormatGuidelines&) const = default;
};

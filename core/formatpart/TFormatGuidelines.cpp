/*
 * Stores the five guideline numbers as fields of a key letter and a decimal value, and merges
 * changes field by field. On reading, the order of the fields does not matter and the last of
 * several with the same key counts.
 */
#include "core/formatpart/TFormatGuidelines.h"

#include "core/format/FormatAlgebra.h"
#include "core/formatpart/OptionStrings.h"

QByteArray TFormatGuidelines::ToString() const
{
    return "U" + QByteArray::number(Use) + "|T" + QByteArray::number(Top) + "|H" + QByteArray::number(Height) +
           "|M" + QByteArray::number(FromMargin) + "|W" + QByteArray::number(Width);
}

void TFormatGuidelines::FromString(QByteArrayView text)
{
    using namespace OptionStrings;
    using OptionStrings::ReadInt;  // over FormatEntries::ReadInt where a batch brings that in
    for (const QByteArrayView field : Fields(text)) {
        if (field.isEmpty())
            continue;
        // Read before the key is looked at, since each known key takes an integer. A key without
        // digits sets 0: "H" alone makes Height 0, while a text with no "H" field leaves Height
        // unchanged.
        const int32_t value = ReadInt(field.sliced(1));
        switch (field[0]) {
        case 'H': case 'h': Height = value; break;
        case 'M': case 'm': FromMargin = value; break;
        case 'T': case 't': Top = value; break;
        case 'U': case 'u': Use = value; break;
        case 'W': case 'w': Width = value; break;
        default: break;
        }
    }
}

void TFormatGuidelines::TransferChanges(const TFormatGuidelines& old, const TFormatGuidelines& neu)
{
    FormatAlgebra::TakeChange(Top, old.Top, neu.Top);
    FormatAlgebra::TakeChange(Height, old.Height, neu.Height);
    FormatAlgebra::TakeChange(FromMargin, old.FromMargin, neu.FromMargin);
    FormatAlgebra::TakeChange(Width, old.Width, neu.Width);
    FormatAlgebra::TakeChange(Use, old.Use, neu.Use);
}

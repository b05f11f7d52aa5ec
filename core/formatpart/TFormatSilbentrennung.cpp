/*
 * Writes the hyphenation settings as one line of "|"-separated fields, reads them back and merges
 * edits field by field.
 */
#include "core/formatpart/TFormatSilbentrennung.h"

#include "core/format/FormatAlgebra.h"
#include "core/formatpart/OptionStrings.h"

QByteArray TFormatSilbentrennung::ToString() const
{
    // A zone of 50 with 2 and 3 letters comes out as "W50|LB2|LA3".
    return "W" + QByteArray::number(Breite) + "|LB" + QByteArray::number(MinLettersBefore) + "|LA" +
           QByteArray::number(MinLettersAfter);
}

void TFormatSilbentrennung::FromString(QByteArrayView text)
{
    using namespace OptionStrings;
    using OptionStrings::ReadInt;  // over FormatEntries::ReadInt where a batch brings that in
    // Fields may come in any order; a key named twice takes its last value, and a field that
    // matches none of the three keys is skipped.
    for (const QByteArrayView field : Fields(text)) {
        if (HasKey(field, "W"))
            Breite = ReadInt(field.sliced(1));
        else if (HasKey(field, "LB"))
            MinLettersBefore = ReadInt(field.sliced(2));
        else if (HasKey(field, "LA"))
            MinLettersAfter = ReadInt(field.sliced(2));
    }
}

void TFormatSilbentrennung::TransferChanges(const TFormatSilbentrennung& old, const TFormatSilbentrennung& neu)
{
    FormatAlgebra::TakeChange(Breite, old.Breite, neu.Breite);
    FormatAlgebra::TakeChange(MinLettersBefore, old.MinLettersBefore, neu.MinLettersBefore);
    FormatAlgebra::TakeChange(MinLettersAfter, old.MinLettersAfter, neu.MinLettersAfter);
}

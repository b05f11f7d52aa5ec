/*
 * Converts one counter level to its parameter text and back. Reading assigns only the keys that
 * occur, so a level should be fresh before it is read into, or old values remain.
 */
#include "editor/counters/TCounterLevel.h"

#include "core/format/FormatFields.h"

QByteArray TCounterLevel::GetParams() const
{
    QByteArray p = "N" + QByteArray::number(Nr) + "|R" + QByteArray::number(Reset);
    if (NrType > 0)
        p += "|T" + QByteArray::number(NrType);
    if (!Before.isEmpty())
        p += "|B" + StrField(Before);
    if (!After.isEmpty())
        p += "|A" + StrField(After);
    return p;
}

void TCounterLevel::ReadParams(const QByteArray& P)
{
    for (const QByteArray& field : P.split('|')) {
        if (field.isEmpty())
            continue;
        const QByteArray value = field.mid(1);
        switch (field[0]) {
        case 'A': After = ReadStrField(value); break;
        case 'B': Before = ReadStrField(value); break;
        case 'N': Nr = value.toInt(); break;
        case 'R': Reset = value.toUInt(); break;
        // Sets the number and marks it as given in one key. The order counts: "R4|S3" ends with Nr
        // 3 and Reset 5, while in "S3|R4" the later R overwrites the mark.
        case 'S':
            Nr = value.toInt();
            Reset |= StartGiven;
            break;
        case 'T': NrType = uint8_t(value.toUInt()); break;
        default: break;
        }
    }
}

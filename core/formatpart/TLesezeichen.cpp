/*
 * Stores the bookmark positions as comma-terminated numbers and reads them back by place.
 */
#include "core/formatpart/TLesezeichen.h"

#include "core/formatpart/OptionStrings.h"

QByteArray TLesezeichen::ToString() const
{
    QByteArray text;
    for (const int32_t p : Pos)
        text += QByteArray::number(p) + ',';
    return text;
}

void TLesezeichen::FromString(QByteArrayView text)
{
    const qsizetype nul = text.indexOf('\0');
    if (nul >= 0)
        text = text.first(nul);
    qsizetype start = 0;
    // An item's place picks its bookmark: "5,x,7" sets the first and third and leaves the second
    // and fourth. A final comma yields at most one empty item before the loop ends.
    for (int32_t i = 0; i < Count && start <= text.size(); ++i) {
        qsizetype end = text.indexOf(',', start);
        if (end < 0)
            end = text.size();
        const QByteArrayView item = text.sliced(start, end - start).trimmed();
        if (OptionStrings::IsInteger(item))
            Pos[size_t(i)] = OptionStrings::ReadInt(item);
        start = end + 1;
    }
}

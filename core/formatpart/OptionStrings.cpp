/*
 * Cuts bar-separated option texts into fields and reads bounded integers from them, working on raw
 * bytes. The fields are views into the caller's buffer, so that buffer must outlive the list.
 */
#include "core/formatpart/OptionStrings.h"

#include "core/numbers/NumberParsing.h"

#include <algorithm>
#include <limits>

namespace OptionStrings {

namespace {

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

QByteArrayView UpToNul(QByteArrayView text)
{
    const qsizetype nul = text.indexOf('\0');
    return nul < 0 ? text : text.first(nul);
}

}  // namespace

QList<QByteArrayView> Fields(QByteArrayView text)
{
    QList<QByteArrayView> fields;
    text = UpToNul(text);
    qsizetype start = 0;
    // The loop runs one step past the last byte to close the final field as well: "A|B" gives "A"
    // and "B", "A|" gives "A" and an empty field, and an empty text gives one empty field, so
    // readers must test for empty ones.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '|') {
            fields.append(text.sliced(start, i - start));
            start = i + 1;
        }
    }
    return fields;
}

bool HasKey(QByteArrayView field, QByteArrayView key)
{
    if (field.size() < key.size())
        return false;
    for (qsizetype i = 0; i < key.size(); ++i)
        if (Upper(field[i]) != Upper(key[i]))
            return false;
    return true;
}

bool IsInteger(QByteArrayView value)
{
    const QByteArrayView digits = value.startsWith('-') ? value.sliced(1) : value;
    return !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), IsDigit);
}

int32_t ReadInt(QByteArrayView value)
{
    return ReadInt(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

// A run of digits too long for 64 bits still reads as a number beyond the
// Integer range, so the clamp gives the bound.
int32_t ReadInt(QByteArrayView value, int32_t min, int32_t max)
{
    const bool negative = value.startsWith('-');
    int64_t number = LeadingInt64A(negative ? value.sliced(1) : value);
    // Sign and bounds are handled in 64 bits and narrowed only at the end, so "-2147483648" is
    // negated from 2147483648 without overflow.
    if (negative)
        number = -number;
    if (number < min)
        return min;
    return number > max ? max : int32_t(number);
}

}  // namespace OptionStrings

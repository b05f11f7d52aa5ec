/*
 * Splits bar-separated option text into fields and reads keys and integers from them without
 * copying. The fields are views into the caller's text, which must outlive them. Letters and
 * digits are compared as ASCII, whatever the locale.
 */
#include "core/OptionStrings.h"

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
    // The step at i == size closes the last field, so an empty text gives one empty field and "|a"
    // gives an empty field followed by "a".
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '|') {
            fields.append(text.sliced(start, i - start));
            start = i + 1;
        }
    }
    return fields;
}

// A prefix test: the field "Size12" has the key "size" but also the key "si".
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

// Accumulates in 64 bits and stops growing once past the Integer range, so
// a run of digits of any length cannot overflow.
int32_t ReadInt(QByteArrayView value, int32_t min, int32_t max)
{
    // This is 2147483649, beyond even the magnitude of the smallest int32_t, so a number that
    // stopped growing is still clamped on either side.
    constexpr int64_t Beyond = int64_t(std::numeric_limits<int32_t>::max()) + 2;
    qsizetype i = 0;
    const bool negative = !value.isEmpty() && value[0] == '-';
    if (negative)
        ++i;
    int64_t number = 0;
    for (; i < value.size() && IsDigit(value[i]); ++i)
        if (number < Beyond)
            number = number * 10 + (value[i] - '0');
    if (negative)
        number = -number;
    // Without leading digits the number is 0 and is clamped too: with min 1, an empty value reads
    // as 1.
    if (number < min)
        return min;
    return number > max ? max : int32_t(number);
}

}  // namespace OptionStrings

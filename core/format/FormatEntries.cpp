/*
 * Reads and writes the values of letter-keyed entries and steps from one entry to the next. A
 * caller tests AtEnd() before Key(), hands At() or a part of it to a reader, then moves on. The
 * readers stop by themselves and don't move the walker. The walker holds only a view, so the text
 * must outlive it.
 */
#include "core/format/FormatEntries.h"

#include "core/numbers/NumberParsing.h"

#include <cmath>

namespace FormatEntries {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr char SpaceInName = 2;

}  // namespace

// The scanners read a zero-terminated text; a copy ends the view with one.
std::optional<int32_t> ReadInt(QByteArrayView value)
{
    const QByteArray text = value.toByteArray();
    const char* p = text.constData();
    int32_t number = 0;
    return ScanIntA(p, number) ? std::optional<int32_t>(number) : std::nullopt;
}

std::optional<uint32_t> ReadUInt(QByteArrayView value)
{
    const QByteArray text = value.toByteArray();
    const char* p = text.constData();
    uint32_t number = 0;
    return ScanUIntA(p, number) ? std::optional<uint32_t>(number) : std::nullopt;
}

std::optional<int32_t> ReadFixed(QByteArrayView value)
{
    qsizetype i = 0;
    const bool negative = !value.isEmpty() && value[0] == '-';
    if (negative)
        ++i;
    // Summed as a double, so a long run of digits grows instead of wrapping and meets the range
    // check below.
    double number = 0;
    bool digits = false;
    for (; i < value.size() && IsDigit(value[i]); ++i, digits = true)
        number = number * 10 + (value[i] - '0');
    if (i < value.size() && value[i] == '.') {
        double scale = 0.1;
        for (++i; i < value.size() && IsDigit(value[i]); ++i, scale /= 10, digits = true)
            number += (value[i] - '0') * scale;
    }
    // A lone "-" counts as 0, while an empty value or a lone "." is no number.
    if (!digits)
        return negative ? std::optional<int32_t>(0) : std::nullopt;
    number = std::nearbyint(negative ? -number : number);
    // Must come before the cast, since converting a double outside the int32_t range is undefined.
    if (number > 2147483647.0 || number < -2147483648.0)
        return std::nullopt;
    return int32_t(number);
}

QByteArray Fixed(int32_t value, int decimals)
{
    return QByteArray::number(value) + '.' + QByteArray(decimals, '0');
}

QByteArrayView UpToBar(QByteArrayView value, bool stopAtBackslash)
{
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == '|' || (stopAtBackslash && value[i] == '\\'))
            return value.first(i);
    }
    return value;
}

QByteArray EncodeFontName(const QString& name)
{
    QByteArray bytes = name.toUtf8();
    bytes.replace(' ', SpaceInName);
    return bytes;
}

QString DecodeFontName(QByteArrayView name)
{
    QByteArray bytes = name.toByteArray();
    bytes.replace(SpaceInName, ' ');
    return QString::fromUtf8(bytes);
}

void TEntryWalker::NextEntry()
{
    const qsizetype bar = FText.indexOf('|', FPos);
    // Without a further bar the position goes to the end, which makes AtEnd() true and ends the
    // caller's loop.
    FPos = bar < 0 ? FText.size() : bar + 1;
}

QByteArrayView TEntryWalker::TakeUpToDoubleBar(qsizetype offset)
{
    // An offset beyond the text is cut to its end and gives an empty value. Single bars stay in
    // the value: from "fA|B||c" offset 1 takes "A|B" and leaves Key() at "c".
    const qsizetype start = qMin(FPos + offset, FText.size());
    const qsizetype end = FText.indexOf("||", start);
    const qsizetype stop = end < 0 ? FText.size() : end;
    FPos = end < 0 ? FText.size() : end + 2;
    return FText.sliced(start, stop - start);
}

char UpperKey(char key)
{
    return key >= 'a' && key <= 'z' ? char(key - 'a' + 'A') : key;
}

}  // namespace FormatEntries

/*
 * Expands a format in one left-to-right pass, copying plain characters and replacing placeholders.
 * Each placeholder is first parsed into a small record, then the chosen argument is checked
 * against its type and converted, and last the text is padded to the width. The parsing helpers
 * share one position, which each moves past what it has read. Every mismatch ends in the same
 * exception, so no partial text is returned.
 */
#include "editor/FormatText.h"

#include "core/numbers/NumberParsing.h"

#include <QLocale>
#include <cmath>

namespace {

// The defaults describe a bare "%d": next argument, no padding, no precision.
struct TPlaceholder {
    int index = -1;       // explicit argument index, or -1 for the next
    bool left = false;    // "-": pad on the right
    int width = 0;
    int precision = -1;   // -1: none given
    QChar type;
};

// Being noreturn lets callers end a branch with it where a value would otherwise be needed.
[[noreturn]] void Fail(const QString& format)
{
    throw EConvertError("Format '" + format.toStdString() + "' invalid or incompatible with argument");
}

// Reads decimal digits at pos, if any; -1 when there are none.
int ReadNumber(const QString& format, qsizetype& pos)
{
    int n = -1;
    while (pos < format.size() && format[pos].isDigit() && format[pos].unicode() < 128) {
        n = (n < 0 ? 0 : n * 10) + (format[pos].unicode() - '0');
        // The limit, checked at each digit, also keeps n far from overflowing an int.
        if (n > 1000)
            Fail(format);  // no sane message pads that far
        ++pos;
    }
    return n;
}

// Expects pos just behind the "%" and leaves it behind the type letter. "%1:-8.3f" gives index 1,
// left, width 8, precision 3 and type f.
TPlaceholder ReadPlaceholder(const QString& format, qsizetype& pos)
{
    TPlaceholder placeholder;
    int number = ReadNumber(format, pos);
    // The first number is an index only if ":" follows; otherwise it is already the width, as in
    // "%5d".
    if (number >= 0 && pos < format.size() && format[pos] == u':') {
        placeholder.index = number;
        ++pos;
        number = -1;
    }
    if (number < 0) {
        if (pos < format.size() && format[pos] == u'-') {
            placeholder.left = true;
            ++pos;
        }
        number = ReadNumber(format, pos);
    }
    placeholder.width = std::max(number, 0);
    if (pos < format.size() && format[pos] == u'.') {
        ++pos;
        // A "." without digits means precision 0, not an absent precision.
        placeholder.precision = std::max(ReadNumber(format, pos), 0);
    }
    if (pos >= format.size())
        Fail(format);
    placeholder.type = format[pos].toLower();
    ++pos;
    return placeholder;
}

bool IsInteger(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Short: case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool IsFloat(const QVariant& v)
{
    // Integers are accepted too, so "%f" with 3 gives "3.00".
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float || IsInteger(v);
}

QString Converted(const QString& format, const TPlaceholder& placeholder, const QVariant& arg)
{
    switch (placeholder.type.unicode()) {
    case 'd': {
        if (!IsInteger(arg))
            Fail(format);
        // The sign is kept apart because precision counts digits only: -5 with "%.3d" gives
        // "-005".
        QString digits = QString::number(std::llabs(arg.toLongLong()));
        if (placeholder.precision > digits.size())
            digits = QString(placeholder.precision - digits.size(), u'0') + digits;
        return arg.toLongLong() < 0 ? u'-' + digits : digits;
    }
    case 'u':
        if (!IsInteger(arg))
            Fail(format);
        // Only the low 32 bits are shown, so -1 gives 4294967295, and FFFFFFFF under "x".
        return QString::number(uint32_t(arg.toLongLong()));
    case 'x':
        if (!IsInteger(arg))
            Fail(format);
        return QString::number(uint32_t(arg.toLongLong()), 16).toUpper()
            .rightJustified(std::max(placeholder.precision, 0), u'0');
    case 's': {
        if (arg.typeId() != QMetaType::QString && arg.typeId() != QMetaType::QByteArray
            && arg.typeId() != QMetaType::QChar)
            Fail(format);
        const QString text = arg.toString();
        // For text, precision is a maximum length: "%.3s" cuts "Hello" to "Hel".
        return placeholder.precision >= 0 ? text.left(placeholder.precision) : text;
    }
    case 'f': case 'e': case 'g': case 'n': {
        if (!IsFloat(arg))
            Fail(format);
        const int precision = placeholder.precision >= 0 ? placeholder.precision : (placeholder.type == u'g' ? 15 : 2);
        const double x = arg.toDouble();
        // Only "n" follows the system locale, with its separators; the other types always use a
        // decimal point.
        if (placeholder.type == u'n')
            return QLocale::system().toString(x, 'f', precision);
        return QString::number(x, char(placeholder.type.unicode()), precision);
    }
    default:
        Fail(format);
    }
}

}  // namespace

QString FormatText(const QString& format, const QVariantList& args)
{
    QString out;
    int next = 0;
    qsizetype pos = 0;
    while (pos < format.size()) {
        const QChar c = format[pos++];
        if (c != u'%') {
            out += c;
            continue;
        }
        // This test must come before the placeholder is read, which would take the second "%" as a
        // type and fail.
        if (pos < format.size() && format[pos] == u'%') {
            out += u'%';
            ++pos;
            continue;
        }
        const TPlaceholder placeholder = ReadPlaceholder(format, pos);
        const int index = placeholder.index >= 0 ? placeholder.index : next;
        if (index >= args.size())
            Fail(format);
        // Counting goes on from an explicit index: "%1:s %s" uses arguments 1 and 2. Surplus
        // arguments are ignored.
        next = index + 1;
        const QString text = Converted(format, placeholder, args[index]);
        // The width only pads with spaces; longer text is not cut.
        out += placeholder.left ? text.leftJustified(placeholder.width) : text.rightJustified(placeholder.width);
    }
    return out;
}

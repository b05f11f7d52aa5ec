/*
 * Moves a date variable between three forms: the struct, a one-line field text and a CSL-JSON
 * object. ToString and FromString are a pair that shares the letters of the text form, so a letter
 * added to one needs its counterpart in the other; CSLDate and FromCSLDate are the matching pair
 * for JSON. The readers are lenient: date items that are no numbers are dropped and a JSON flag is
 * accepted in several spellings.
 */
#include "reference/biblio/TCSLDate.h"

#include "core/format/FormatFields.h"

#include <QJsonArray>
#include <QJsonValue>

namespace {

// Numbers of one "D" field; items that are not numbers are skipped.
QList<int32_t> CslDatePartNumbers(QByteArrayView value)
{
    QList<int32_t> numbers;
    for (const QByteArray& item : ReadField(value).split(',')) {
        bool ok = false;
        // Items are trimmed first, so "2020, 5" gives 2020 and 5.
        const int32_t n = item.trimmed().toInt(&ok);
        if (ok)
            numbers << n;
    }
    return numbers;
}

// Date parts arrive as numbers or as numeric strings.
int32_t CslDatePartValue(const QJsonValue& v, bool& ok)
{
    if (v.isDouble()) {
        ok = true;
        // A fraction is cut off towards zero: 2020.9 gives 2020.
        return int32_t(v.toDouble());
    }
    // A value that is neither number nor string has an empty text here, so toInt clears ok and the
    // caller skips it.
    return v.toString().trimmed().toInt(&ok);
}

}  // namespace

QByteArray TCSLDate::ToString() const
{
    QByteArray text = 'S' + StrField(season) + "|C" + (circa ? "1" : "0") + "|L" + StrField(literal) + "|R" +
                      StrField(raw);
    // A range from May 2020 to 2021 ends the text with "|D2020,5|D2021"; the parts keep the order
    // of the list.
    for (const QList<int32_t>& part : dateParts) {
        text += "|D";
        for (qsizetype i = 0; i < part.size(); ++i)
            text += (i > 0 ? "," : "") + QByteArray::number(part[i]);
    }
    return text;
}

void TCSLDate::FromString(QByteArrayView s)
{
    qsizetype start = 0;
    while (start <= s.size()) {
        // The slice reaches to the end of s and not to the next bar, so finding where a value ends
        // is left to the Read functions.
        const QByteArrayView field = s.sliced(start);
        if (!field.isEmpty()) {
            const QByteArrayView value = field.sliced(1);
            // Clearing bit 0x20 makes an ASCII small letter a capital: 's' (0x73) becomes 'S'
            // (0x53).
            switch (field[0] & ~0x20) {
            case 'S': season = ReadStrField(value); break;
            case 'C': circa = ReadField(value).toInt() > 0; break;
            case 'L': literal = ReadStrField(value); break;
            case 'R': raw = ReadStrField(value); break;
            // Each D field adds a part, so reading into a date that already has parts appends to
            // them, while the other letters overwrite.
            case 'D': dateParts << CslDatePartNumbers(value); break;
            default: break;
            }
        }
        const qsizetype bar = s.indexOf('|', start);
        if (bar < 0)
            break;
        start = bar + 1;
    }
}

QJsonObject TCSLDate::CSLDate() const
{
    QJsonObject o;
    if (!dateParts.isEmpty()) {
        QJsonArray parts;
        for (const QList<int32_t>& part : dateParts) {
            QJsonArray numbers;
            for (const int32_t n : part)
                numbers.append(n);
            parts.append(numbers);
        }
        o.insert(QLatin1String("date-parts"), parts);
    }
    if (!season.isEmpty())
        o.insert(QLatin1String("season"), season);
    if (circa)
        o.insert(QLatin1String("circa"), true);
    if (!literal.isEmpty())
        o.insert(QLatin1String("literal"), literal);
    if (!raw.isEmpty())
        o.insert(QLatin1String("raw"), raw);
    return o;
}

TCSLDate TCSLDate::FromCSLDate(const QJsonValue& v)
{
    TCSLDate d;
    if (!v.isObject())
        return d;
    const QJsonObject o = v.toObject();
    for (const QJsonValue& partValue : o.value(QLatin1String("date-parts")).toArray()) {
        QList<int32_t> part;
        for (const QJsonValue& n : partValue.toArray()) {
            bool ok = false;
            const int32_t value = CslDatePartValue(n, ok);
            if (ok)
                part << value;
        }
        // A part whose items were all skipped is still added, as an empty list.
        d.dateParts << part;
    }
    const QJsonValue season = o.value(QLatin1String("season"));
    // A numeric season 2 becomes the text "2".
    d.season = season.isDouble() ? QString::number(season.toInt()) : season.toString();
    const QJsonValue circa = o.value(QLatin1String("circa"));
    const QString circaText = circa.toString().trimmed().toLower();
    d.circa = circa.isBool()     ? circa.toBool()
              : circa.isDouble() ? circa.toDouble() != 0
                                 : circaText == QLatin1String("true") || circaText == QLatin1String("1");
    d.literal = o.value(QLatin1String("literal")).toString();
    d.raw = o.value(QLatin1String("raw")).toString();
    return d;
}

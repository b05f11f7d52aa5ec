/*
 * Collects text fields into one CSL-JSON object, which grows in FItem until Take completes it,
 * hands it out and empties the builder for the next item. SetText and SetDate keep the first
 * value, SetNames, SetType and SetId overwrite, and AddName and AppendText extend what is there.
 * Apart from SetType, blank or empty input changes nothing.
 */
#include "reference/biblio/sources/TCslItemBuilder.h"

#include "reference/biblio/CslDateParser.h"

#include <QJsonArray>

// The number of commas decides. "Miller, Jr., Anna" gives family, suffix and given name; "Anna
// Maria Miller" is split at the last space into given "Anna Maria" and family "Miller";
// "Anonymous" becomes a literal.
QJsonObject TCslItemBuilder::NameFromText(const QString& text)
{
    QJsonObject name;
    const QString t = text.trimmed();
    const QStringList parts = t.split(QLatin1Char(','));
    if (parts.size() >= 2) {
        name.insert(QLatin1String("family"), parts.first().trimmed());
        if (parts.size() >= 3) {
            name.insert(QLatin1String("suffix"), parts[1].trimmed());
            // Further commas belong to the given name: "A, B, C, D" gives "C, D".
            name.insert(QLatin1String("given"), parts.mid(2).join(QLatin1Char(',')).trimmed());
        } else {
            name.insert(QLatin1String("given"), parts[1].trimmed());
        }
        // "Miller," has an empty second part and keeps the family name only.
        if (name.value(QLatin1String("given")).toString().isEmpty())
            name.remove(QLatin1String("given"));
        return name;
    }
    const qsizetype space = t.lastIndexOf(QLatin1Char(' '));
    if (space < 0) {
        name.insert(QLatin1String("literal"), t);
        return name;
    }
    name.insert(QLatin1String("family"), t.mid(space + 1));
    name.insert(QLatin1String("given"), t.left(space).trimmed());
    return name;
}

void TCslItemBuilder::AddName(const char* role, const QString& text)
{
    if (text.trimmed().isEmpty())
        return;
    // JSON values are copies, so the array is taken out, extended and put back; a role not yet set
    // starts as an empty array.
    QJsonArray names = FItem.value(QLatin1String(role)).toArray();
    names.append(NameFromText(text));
    FItem.insert(QLatin1String(role), names);
}

void TCslItemBuilder::SetNames(const char* role, const QJsonArray& names)
{
    if (!names.isEmpty())
        FItem.insert(QLatin1String(role), names);
}

void TCslItemBuilder::SetDate(const char* variable, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || Has(variable))
        return;
    const TCSLDate parsed = ParseCslDate(t);
    QJsonObject date;
    if (parsed.dateParts.isEmpty()) {
        date.insert(QLatin1String("raw"), t);
    } else {
        TCSLDate d = parsed;
        // Date parts were found, so the source text is dropped; only a text without them is kept
        // as raw.
        d.raw.clear();
        date = d.CSLDate();
    }
    FItem.insert(QLatin1String(variable), date);
}

void TCslItemBuilder::SetText(const char* variable, const QString& text)
{
    const QString t = text.trimmed();
    if (!t.isEmpty() && !Has(variable))
        FItem.insert(QLatin1String(variable), t);
}

void TCslItemBuilder::AppendText(const char* variable, const QString& text, const QString& separator)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return;
    const QString old = Text(variable);
    // The separator goes only between two texts, not before the first.
    FItem.insert(QLatin1String(variable), old.isEmpty() ? t : old + separator + t);
}

void TCslItemBuilder::SetType(const QString& cslType)
{
    FItem.insert(QLatin1String("type"), cslType);
}

void TCslItemBuilder::SetId(const QString& id)
{
    if (!id.trimmed().isEmpty())
        FItem.insert(QLatin1String("id"), id.trimmed());
}

bool TCslItemBuilder::Has(const char* variable) const
{
    return FItem.contains(QLatin1String(variable));
}

QString TCslItemBuilder::Text(const char* variable) const
{
    return FItem.value(QLatin1String(variable)).toString();
}

QJsonObject TCslItemBuilder::Take()
{
    if (!Has("type"))
        SetType(QStringLiteral("document"));
    if (!Has("id")) {
        // A missing author or date gives empty values here, not an error.
        const QJsonObject first = FItem.value(QLatin1String("author")).toArray().at(0).toObject();
        const QJsonArray parts = FItem.value(QLatin1String("issued")).toObject().value(QLatin1String("date-parts")).toArray();
        // Family name, else literal name, plus year, without spaces: "van Berg" and 1999 give
        // "vanBerg1999". A raw date adds no year, and with neither name nor year the id is "item".
        // Two items with the same name and year get the same id.
        QString id = first.value(QLatin1String("family")).toString(first.value(QLatin1String("literal")).toString());
        if (!parts.isEmpty() && !parts.at(0).toArray().isEmpty())
            id += QString::number(parts.at(0).toArray().at(0).toInt());
        FItem.insert(QLatin1String("id"), id.isEmpty() ? QStringLiteral("item") : id.remove(QLatin1Char(' ')));
    }
    QJsonObject item = FItem;
    FItem = QJsonObject();
    return item;
}

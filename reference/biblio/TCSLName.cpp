/*
 * Turns a name record into its one-line text form and into a CSL-JSON name object, and reads both
 * back. ToString and FromString depend on the same twelve letters, so they have to be changed
 * together. The JSON pair is narrower: after CSLName and FromCSLName the three flags that CSL-JSON
 * does not carry are back at false. The small flag helpers at the top keep the two readers
 * tolerant of how a flag is spelled.
 */
#include "reference/biblio/TCSLName.h"

#include "core/format/FormatFields.h"

#include <QJsonValue>

namespace {

QByteArray CslNameFlag(bool flag)
{
    return flag ? "1" : "0";
}

// An empty value or one that is no number reads as off, since toInt gives 0 for it.
bool ReadCslNameFlag(QByteArrayView value)
{
    return ReadField(value).toInt() > 0;
}

// CSL-JSON flags arrive as booleans, and from some writers as "true" or 1.
bool JsonCslNameFlag(const QJsonValue& v)
{
    if (v.isBool())
        return v.toBool();
    if (v.isDouble())
        return v.toDouble() != 0;
    // A missing or null value has an empty text and so gives false.
    return v.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

}  // namespace

QByteArray TCSLName::ToString() const
{
    // Every field is written even when it is empty or off, so the text has the same twelve letters
    // for each name.
    return 'F' + StrField(family) + "|G" + StrField(given) + "|D" + StrField(droppingParticle) + "|N" +
           StrField(nonDroppingParticle) + "|S" + StrField(suffix) + "|P" + CslNameFlag(commaPrefix) + "|C" +
           CslNameFlag(commaSuffix) + "|O" + CslNameFlag(staticOrdering) + "|T" + CslNameFlag(staticParticles) +
           "|L" + StrField(literal) + "|R" + CslNameFlag(parseNames) + "|I" + CslNameFlag(isInstitution);
}

// Fields that s does not mention keep the value they had, so start from a new record when nothing
// old may remain.
void TCSLName::FromString(QByteArrayView s)
{
    qsizetype start = 0;
    while (start <= s.size()) {
        const QByteArrayView field = s.sliced(start);
        if (!field.isEmpty()) {
            const QByteArrayView value = field.sliced(1);
            // The letter is compared without bit 0x20, so 'f' (0x66) matches 'F' (0x46).
            switch (field[0] & ~0x20) {
            case 'F': family = ReadStrField(value); break;
            case 'G': given = ReadStrField(value); break;
            case 'D': droppingParticle = ReadStrField(value); break;
            case 'N': nonDroppingParticle = ReadStrField(value); break;
            case 'S': suffix = ReadStrField(value); break;
            case 'P': commaPrefix = ReadCslNameFlag(value); break;
            case 'C': commaSuffix = ReadCslNameFlag(value); break;
            case 'O': staticOrdering = ReadCslNameFlag(value); break;
            case 'T': staticParticles = ReadCslNameFlag(value); break;
            case 'L': literal = ReadStrField(value); break;
            case 'R': parseNames = ReadCslNameFlag(value); break;
            case 'I': isInstitution = ReadCslNameFlag(value); break;
            // An unknown letter is passed over together with its value, and the fields after it
            // are still read.
            default: break;
            }
        }
        const qsizetype bar = s.indexOf('|', start);
        if (bar < 0)
            break;
        // After a bar at the very end start equals s.size(): sliced() still accepts that, the
        // field is empty, no further bar is found and the loop ends.
        start = bar + 1;
    }
}

QJsonObject TCSLName::CSLName() const
{
    QJsonObject o;
    const auto put = [&o](const char* name, const QString& value) {
        if (!value.isEmpty())
            o.insert(QLatin1String(name), value);
    };
    put("family", family);
    put("given", given);
    put("dropping-particle", droppingParticle);
    put("non-dropping-particle", nonDroppingParticle);
    put("suffix", suffix);
    put("literal", literal);
    if (commaSuffix)
        o.insert(QLatin1String("comma-suffix"), true);
    if (staticOrdering)
        o.insert(QLatin1String("static-ordering"), true);
    if (parseNames)
        o.insert(QLatin1String("parse-names"), true);
    return o;
}

TCSLName TCSLName::FromCSLName(const QJsonObject& o)
{
    // Keys missing from o leave empty strings and clear flags, so an empty object gives a default
    // name.
    TCSLName n;
    n.family = o.value(QLatin1String("family")).toString();
    n.given = o.value(QLatin1String("given")).toString();
    n.droppingParticle = o.value(QLatin1String("dropping-particle")).toString();
    n.nonDroppingParticle = o.value(QLatin1String("non-dropping-particle")).toString();
    n.suffix = o.value(QLatin1String("suffix")).toString();
    n.literal = o.value(QLatin1String("literal")).toString();
    n.commaSuffix = JsonCslNameFlag(o.value(QLatin1String("comma-suffix")));
    n.staticOrdering = JsonCslNameFlag(o.value(QLatin1String("static-ordering")));
    n.parseNames = JsonCslNameFlag(o.value(QLatin1String("parse-names")));
    return n;
}

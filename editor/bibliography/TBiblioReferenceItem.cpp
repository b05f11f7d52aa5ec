/*
 * Converts one cited item to and from its parameter text, a row of tagged fields separated by
 * bars. ToString writes the fields in a fixed order, while FromString cuts the text at the bars
 * and hands each piece to ReadOneField, which picks the member by the tag, so fields may come in
 * any order. A field that is absent leaves its member as it was, so read into a fresh item when
 * old values must not survive.
 */
#include "editor/bibliography/TBiblioReferenceItem.h"

#include "core/format/FormatFields.h"

namespace {

// Tags match in either case. The size test must come first because first(2) needs two characters.
bool BiblioItemFieldIs(QByteArrayView field, const char* key)
{
    return field.size() >= 2 && QByteArrayView(key).compare(field.first(2), Qt::CaseInsensitive) == 0;
}

// Only a number above 0 sets the flag; text that is not a number converts to 0 and clears it.
bool BiblioItemFlag(QByteArrayView value)
{
    return ReadField(value).toInt() > 0;
}

QByteArray BiblioItemFlagText(bool flag)
{
    return flag ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
}

}  // namespace

const QStringList& TBiblioReferenceItem::LocatorLabels()
{
    // The position in this list is what gets stored as LocType, so reordering or inserting labels
    // changes the meaning of saved texts. Page must stay at PageLocator, 9.
    static const QStringList labels{
        QStringLiteral("Book"),    QStringLiteral("Chapter"),   QStringLiteral("Column"),  QStringLiteral("Figure"),
        QStringLiteral("Folio"),   QStringLiteral("Issue"),     QStringLiteral("Line"),    QStringLiteral("Note"),
        QStringLiteral("Opus"),    QStringLiteral("Page"),      QStringLiteral("Paragraph"), QStringLiteral("Part"),
        QStringLiteral("Section"), QStringLiteral("Sub verbo"), QStringLiteral("Verse"),   QStringLiteral("Volume")};
    return labels;
}

QString TBiblioReferenceItem::CSLLabel(uint8_t index)
{
    const QStringList& labels = LocatorLabels();
    return (index < labels.size() ? labels[index] : labels[PageLocator]).toLower();
}

QByteArray TBiblioReferenceItem::ToString() const
{
    // LocType is promoted to int here, so 9 is written as the digit "9" and not as a raw byte.
    return "K" + StrField(Key) + "|LT" + QByteArray::number(LocType) + "|LL" + StrField(Loc) + "|EP" +
           StrField(Prefix) + "|ES" + StrField(Suffix) + "|AS" + BiblioItemFlagText(suppressAuthor) + "|AO" +
           BiblioItemFlagText(authorOnly);
}

void TBiblioReferenceItem::FromString(QByteArrayView s)
{
    qsizetype start = 0;
    // For "LT3|AS1" the first bar is at 3, giving "LT3"; start becomes 4, no further bar is found,
    // so bar is 7 and "AS1" follows; start 8 then ends the loop.
    while (start <= s.size()) {
        qsizetype bar = s.indexOf('|', start);
        if (bar < 0)
            bar = s.size();
        // Skips empty pieces, as from "||" or a trailing bar. ReadOneField relies on this, since
        // it looks at field[0].
        if (bar > start)
            ReadOneField(s.sliced(start, bar - start));
        start = bar + 1;
    }
}

void TBiblioReferenceItem::ReadOneField(QByteArrayView field)
{
    if (BiblioItemFieldIs(field, "LT")) {
        // A label index out of the table would reach past it: a page then.
        bool ok = false;
        const int32_t type = ReadField(field.sliced(2)).toInt(&ok);
        LocType = ok && type >= 0 && type < LocatorLabels().size() ? uint8_t(type) : PageLocator;
    } else if (BiblioItemFieldIs(field, "LL")) {
        Loc = ReadStrField(field.sliced(2));
    } else if (BiblioItemFieldIs(field, "EP")) {
        Prefix = ReadStrField(field.sliced(2));
    } else if (BiblioItemFieldIs(field, "ES")) {
        Suffix = ReadStrField(field.sliced(2));
    } else if (BiblioItemFieldIs(field, "AS")) {
        suppressAuthor = BiblioItemFlag(field.sliced(2));
    } else if (BiblioItemFieldIs(field, "AO")) {
        authorOnly = BiblioItemFlag(field.sliced(2));
    } else if (field[0] == 'K' || field[0] == 'k') {
        Key = ReadStrField(field.sliced(1));
    }
}

void TBiblioReferenceItem::AssignFrom(const TBiblioReferenceItem& other)
{
    // Besides the owner, the processor's bookkeeping members also keep their values in the target.
    Key = other.Key;
    LocType = other.LocType;
    Loc = other.Loc;
    Prefix = other.Prefix;
    Suffix = other.Suffix;
    suppressAuthor = other.suppressAuthor;
    authorOnly = other.authorOnly;
}

/*
 * Reads EndNote libraries in two forms, lines tagged with "%" and XML, into CSL-JSON items. Both
 * readers fill a TCslItemBuilder field by field and pass it to the same finishing step, which adds
 * the item to the list. A record's type and its ISBN can come in either order, so what depends on
 * both waits for that step. Either reader throws an error with code 494 when no record was found.
 */
#include "reference/biblio/sources/EndNoteFormat.h"

#include "reference/biblio/sources/TCslItemBuilder.h"
#include "reference/biblio/sources/LibraryFileReader.h"

#include <QHash>
#include <QXmlStreamReader>

namespace {

// Reference types by their EndNote names.
QString EndNoteCslType(const QString& name)
{
    // Keys must be lower case, because the name is trimmed and lowered before the lookup: "
    // Journal Article" finds "article-journal". Names not in the table become "article".
    static const QHash<QString, QString> types{
        {"book", "book"}, {"edited book", "book"}, {"electronic book", "book"},
        {"journal article", "article-journal"}, {"electronic article", "article-journal"},
        {"magazine article", "article-magazine"}, {"newspaper article", "article-newspaper"},
        {"book section", "chapter"}, {"electronic book section", "chapter"}, {"thesis", "thesis"},
        {"report", "report"}, {"conference paper", "paper-conference"},
        {"conference proceedings", "paper-conference"}, {"web page", "webpage"}, {"map", "map"},
        {"patent", "patent"}, {"manuscript", "manuscript"}, {"unpublished work", "manuscript"},
        {"dictionary", "entry-dictionary"}, {"encyclopedia", "entry-encyclopedia"}, {"bill", "bill"},
        {"case", "legal_case"}, {"statute", "legislation"}, {"music", "musical_score"},
        {"pamphlet", "pamphlet"}, {"personal communication", "personal_communication"},
        {"film or broadcast", "motion_picture"}, {"artwork", "graphic"}, {"figure", "figure"},
        {"dataset", "dataset"}, {"generic", "article"}, {"serial", "article-journal"},
    };
    return types.value(name.trimmed().toLower(), QStringLiteral("article"));
}

// Maps one tag character to a CSL field, so "%V 12" sets volume to "12". Tags without a case are
// ignored. Notes and keywords are appended with a separator, since a record may repeat their tags.
void EndNoteTaggedField(TCslItemBuilder& item, QChar tag, const QString& value)
{
    switch (tag.unicode()) {
    case '0': item.SetType(EndNoteCslType(value)); break;
    case 'F': item.SetId(value); break;
    case 'A': item.AddName("author", value); break;
    case 'E': item.AddName("editor", value); break;
    case 'Y': item.AddName("collection-editor", value); break;
    case 'H': item.AddName("translator", value); break;
    case 'T': item.SetText("title", value); break;
    case 'B':
    case 'J': item.SetText("container-title", value); break;
    case 'S': item.SetText("collection-title", value); break;
    case 'D': item.SetDate("issued", value); break;
    case 'I': item.SetText("publisher", value); break;
    case 'C': item.SetText("publisher-place", value); break;
    case 'V': item.SetText("volume", value); break;
    case 'N': item.SetText("issue", value); break;
    case 'P': item.SetText("page", value); break;
    case 'R': item.SetText("DOI", value); break;
    case 'U': item.SetText("URL", value); break;
    // Stored as ISBN whatever the type is; EndNoteFinishItem moves it to ISSN for articles.
    case '@': item.SetText("ISBN", value); break;
    case '7': item.SetText("edition", value); break;
    case 'X': item.SetText("abstract", value); break;
    case 'Z': item.AppendText("note", value, QStringLiteral("\n")); break;
    case 'K': item.AppendText("keyword", value, QStringLiteral(", ")); break;
    case 'G': item.SetText("language", value); break;
    case '9': item.SetText("genre", value); break;
    case '6': item.SetText("number-of-volumes", value); break;
    case 'L': item.SetText("call-number", value); break;
    default: break;
    }
}

// Closes the current record and adds it to items. An empty builder adds nothing, so callers may
// call this at each possible boundary, such as several blank lines in a row.
void EndNoteFinishItem(TCslItemBuilder& item, QList<QJsonObject>& items)
{
    if (item.IsEmpty())
        return;
    // The prefix covers "article" as well as "article-journal", "article-magazine" and
    // "article-newspaper"; a "chapter" or "book" keeps its ISBN.
    if (item.Text("type").startsWith(QLatin1String("article")) && item.Has("ISBN")) {
        item.SetText("ISSN", item.Text("ISBN"));
        item.Remove("ISBN");
    }
    items << item.Take();
}

// The text of the current element and everything inside it ("<style>" runs).
QString EndNoteElementText(QXmlStreamReader& xml)
{
    // Without IncludeChildElements a nested element would raise a parse error. The reader is left
    // on the end tag of the element, so the caller's next readNext() moves on past it.
    return xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
}

// Fields of one <record>, by their element names.
void EndNoteXmlRecord(QXmlStreamReader& xml, TCslItemBuilder& item)
{
    // The CSL role of the name group being read; each <author> inside takes it, and an empty role
    // falls back to "author".
    QString role;
    while (!xml.atEnd()) {
        xml.readNext();
        // The end of the record returns control to ReadXml with the reader still on that tag.
        if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("record"))
                return;
            // The suffix matches the end of all four groups, such as "secondary-authors", but not
            // of a single "author".
            if (xml.name().endsWith(QLatin1String("authors")))
                role.clear();
            continue;
        }
        if (!xml.isStartElement())
            continue;
        // Elements without a branch are not skipped: the loop walks on into their children, so
        // fields are found at whatever depth they are nested within the record.
        const QStringView name = xml.name();
        if (name == QLatin1String("ref-type")) {
            // The type comes from the "name" attribute, which has to be read before
            // skipCurrentElement() moves the reader past the element's content.
            item.SetType(EndNoteCslType(xml.attributes().value(QLatin1String("name")).toString()));
            xml.skipCurrentElement();
        } else if (name == QLatin1String("authors")) role = QStringLiteral("author");
        else if (name == QLatin1String("secondary-authors")) role = QStringLiteral("editor");
        else if (name == QLatin1String("tertiary-authors")) role = QStringLiteral("collection-editor");
        else if (name == QLatin1String("translated-authors")) role = QStringLiteral("translator");
        else if (name == QLatin1String("author")) {
            const QString text = EndNoteElementText(xml);
            // The temporary byte array lives until the end of the full expression, so the pointer
            // holds during the AddName call but must not be kept in a variable.
            item.AddName(role.isEmpty() ? "author" : role.toLatin1().constData(), text);
        } else if (name == QLatin1String("title")) item.SetText("title", EndNoteElementText(xml));
        else if (name == QLatin1String("secondary-title") || name == QLatin1String("full-title"))
            item.SetText("container-title", EndNoteElementText(xml));
        else if (name == QLatin1String("tertiary-title")) item.SetText("collection-title", EndNoteElementText(xml));
        else if (name == QLatin1String("year")) item.SetDate("issued", EndNoteElementText(xml));
        else if (name == QLatin1String("publisher")) item.SetText("publisher", EndNoteElementText(xml));
        else if (name == QLatin1String("pub-location")) item.SetText("publisher-place", EndNoteElementText(xml));
        else if (name == QLatin1String("volume")) item.SetText("volume", EndNoteElementText(xml));
        else if (name == QLatin1String("number")) item.SetText("issue", EndNoteElementText(xml));
        else if (name == QLatin1String("pages")) item.SetText("page", EndNoteElementText(xml));
        else if (name == QLatin1String("electronic-resource-num")) item.SetText("DOI", EndNoteElementText(xml));
        else if (name == QLatin1String("url")) item.SetText("URL", EndNoteElementText(xml));
        else if (name == QLatin1String("isbn")) item.SetText("ISBN", EndNoteElementText(xml));
        else if (name == QLatin1String("edition")) item.SetText("edition", EndNoteElementText(xml));
        else if (name == QLatin1String("abstract")) item.SetText("abstract", EndNoteElementText(xml));
        else if (name == QLatin1String("notes")) item.AppendText("note", EndNoteElementText(xml), QStringLiteral("\n"));
        else if (name == QLatin1String("keyword")) item.AppendText("keyword", EndNoteElementText(xml), QStringLiteral(", "));
        else if (name == QLatin1String("language")) item.SetText("language", EndNoteElementText(xml));
        else if (name == QLatin1String("label")) item.SetId(EndNoteElementText(xml));
    }
}

}  // namespace

QList<QJsonObject> EndNoteFormat::ReadTagged(const QByteArray& data)
{
    QList<QJsonObject> items;
    TCslItemBuilder item;
    // Splitting at the line feed and removing carriage returns handles both Unix and Windows line
    // ends.
    for (QString line : QString::fromUtf8(data).split(QLatin1Char('\n'))) {
        line.remove(QLatin1Char('\r'));
        // A byte order mark would otherwise stand where the "%" is expected, and the line would be
        // passed over.
        if (line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        // A blank line ends a record.
        if (line.trimmed().isEmpty()) {
            EndNoteFinishItem(item, items);
            continue;
        }
        // The size test comes first because it guards the index reads after it. "%A Doe, Jane"
        // passes with tag 'A' and value "Doe, Jane"; lines of another shape add nothing.
        if (line.size() < 3 || line[0] != QLatin1Char('%') || line[2] != QLatin1Char(' '))
            continue;
        // "%0" also starts a new record, so records without a blank line between them are kept
        // apart. The previous one must be finished before the new type is set.
        if (line[1] == QLatin1Char('0'))
            EndNoteFinishItem(item, items);
        EndNoteTaggedField(item, line[1], line.mid(3));
    }
    // The last record may have neither a blank line nor a "%0" after it.
    EndNoteFinishItem(item, items);
    if (items.isEmpty())
        throw ELibraryFileError(494, "EndNote: no records");
    return items;
}

QList<QJsonObject> EndNoteFormat::ReadXml(const QByteArray& data)
{
    QList<QJsonObject> items;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("record")) {
            // A new builder for each record keeps fields from passing from one to the next.
            TCslItemBuilder item;
            EndNoteXmlRecord(xml, item);
            EndNoteFinishItem(item, items);
        }
    }
    // atEnd() is also true after a parse error, so both loops stop there and the error is checked
    // only here. It discards the records already read, including one cut off in the middle.
    if (xml.hasError())
        throw ELibraryFileError(494, "EndNote XML: " + xml.errorString().toStdString());
    if (items.isEmpty())
        throw ELibraryFileError(494, "EndNote XML: no records");
    return items;
}

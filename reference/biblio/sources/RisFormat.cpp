/*
 * Reads RIS records line by line into CSL-JSON items. Read matches each line against the tag
 * pattern, opens a record at "TY", lets RisField pass each value to one shared item builder, and
 * at "ER" has RisFinishItem settle what depends on several fields before the item is taken. Page
 * numbers are kept outside the builder until then. A file without a single finished record is an
 * error.
 */
#include "reference/biblio/sources/RisFormat.h"

#include "reference/biblio/sources/TCslItemBuilder.h"
#include "reference/biblio/sources/LibraryFileReader.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// Case and surrounding spaces do not matter, and an unknown type becomes "article". RisFinishItem
// tests for that prefix, so the value chosen here also decides whether a serial number ends up as
// ISSN.
QString RisCslType(const QString& risType)
{
    static const QHash<QString, QString> types{
        {"BOOK", "book"},          {"EBOOK", "book"},          {"EDBOOK", "book"},
        {"JOUR", "article-journal"}, {"EJOUR", "article-journal"}, {"JFULL", "article-journal"},
        {"MGZN", "article-magazine"}, {"NEWS", "article-newspaper"}, {"CHAP", "chapter"},
        {"ECHAP", "chapter"},      {"THES", "thesis"},          {"RPRT", "report"},
        {"CONF", "paper-conference"}, {"CPAPER", "paper-conference"}, {"ELEC", "webpage"},
        {"WEB", "webpage"},        {"BLOG", "post-weblog"},     {"MAP", "map"},
        {"PAT", "patent"},         {"MANSCPT", "manuscript"},   {"UNPB", "manuscript"},
        {"DATA", "dataset"},       {"DICT", "entry-dictionary"}, {"ENCYC", "entry-encyclopedia"},
        {"BILL", "bill"},          {"CASE", "legal_case"},      {"STAT", "legislation"},
        {"MUSIC", "musical_score"}, {"PAMP", "pamphlet"},       {"PCOMM", "personal_communication"},
        {"SOUND", "song"},         {"VIDEO", "motion_picture"}, {"MPCT", "motion_picture"},
        {"ART", "graphic"},        {"FIGURE", "figure"},        {"GEN", "article"},
    };
    return types.value(risType.trimmed().toUpper(), QStringLiteral("article"));
}

// "1999/05/03/" and "1999///" as the date parser reads them.
QString RisDateText(const QString& value)
{
    // Empty parts at the end are cut off before joining: "1999/05/03/" splits into "1999", "05",
    // "03" and an empty part, and returns "1999-05-03".
    QStringList parts = value.split(QLatin1Char('/'));
    while (!parts.isEmpty() && parts.last().trimmed().isEmpty())
        parts.removeLast();
    if (parts.size() <= 1)
        return value;
    return parts.join(QLatin1Char('-'));
}

// Maps one tag to its CSL field; a tag not listed is ignored. SP and EP only fill the caller's
// strings, because the page range needs both and they may come in either order. SN is stored as
// ISBN for now, and RisFinishItem moves it for articles.
void RisField(TCslItemBuilder& item, const QString& tag, const QString& value, QString& startPage, QString& endPage)
{
    if (tag == QLatin1String("TY")) item.SetType(RisCslType(value));
    else if (tag == QLatin1String("ID")) item.SetId(value);
    else if (tag == QLatin1String("AU") || tag == QLatin1String("A1")) item.AddName("author", value);
    else if (tag == QLatin1String("A2") || tag == QLatin1String("ED")) item.AddName("editor", value);
    else if (tag == QLatin1String("A3")) item.AddName("collection-editor", value);
    else if (tag == QLatin1String("A4")) item.AddName("translator", value);
    else if (tag == QLatin1String("TI") || tag == QLatin1String("T1")) item.SetText("title", value);
    else if (tag == QLatin1String("T2") || tag == QLatin1String("JF") || tag == QLatin1String("JO") ||
             tag == QLatin1String("BT"))
        item.SetText("container-title", value);
    else if (tag == QLatin1String("J2") || tag == QLatin1String("JA")) item.SetText("container-title-short", value);
    else if (tag == QLatin1String("T3")) item.SetText("collection-title", value);
    else if (tag == QLatin1String("ST")) item.SetText("title-short", value);
    else if (tag == QLatin1String("PY") || tag == QLatin1String("Y1") || tag == QLatin1String("DA"))
        item.SetDate("issued", RisDateText(value));
    else if (tag == QLatin1String("Y2")) item.SetDate("accessed", RisDateText(value));
    else if (tag == QLatin1String("PB")) item.SetText("publisher", value);
    else if (tag == QLatin1String("CY") || tag == QLatin1String("PP")) item.SetText("publisher-place", value);
    else if (tag == QLatin1String("VL")) item.SetText("volume", value);
    else if (tag == QLatin1String("IS")) item.SetText("issue", value);
    else if (tag == QLatin1String("SP")) startPage = value.trimmed();
    else if (tag == QLatin1String("EP")) endPage = value.trimmed();
    else if (tag == QLatin1String("DO")) item.SetText("DOI", value);
    else if (tag == QLatin1String("UR")) item.SetText("URL", value);
    else if (tag == QLatin1String("SN")) item.SetText("ISBN", value);
    else if (tag == QLatin1String("ET")) item.SetText("edition", value);
    else if (tag == QLatin1String("AB") || tag == QLatin1String("N2")) item.SetText("abstract", value);
    else if (tag == QLatin1String("N1")) item.AppendText("note", value, QStringLiteral("\n"));
    else if (tag == QLatin1String("KW")) item.AppendText("keyword", value, QStringLiteral(", "));
    else if (tag == QLatin1String("LA")) item.SetText("language", value);
    else if (tag == QLatin1String("M3")) item.SetText("genre", value);
    else if (tag == QLatin1String("NV")) item.SetText("number-of-volumes", value);
    else if (tag == QLatin1String("SE")) item.SetText("section", value);
    else if (tag == QLatin1String("AN")) item.SetText("call-number", value);
}

// ISBN or ISSN: journals carry an ISSN under the same tag.
void RisFinishItem(TCslItemBuilder& item, const QString& startPage, const QString& endPage)
{
    // "12" and "34" give "12-34", and a start alone gives "12". An end page without a start adds
    // no page at all.
    if (!startPage.isEmpty())
        item.SetText("page", endPage.isEmpty() ? startPage : startPage + QLatin1Char('-') + endPage);
    const QString type = item.Text("type");
    // The prefix covers "article" itself and the journal, magazine and newspaper types; books,
    // chapters and the rest keep the number as ISBN.
    if (type.startsWith(QLatin1String("article")) && item.Has("ISBN")) {
        item.SetText("ISSN", item.Text("ISBN"));
        item.Remove("ISBN");
    }
}

}  // namespace

QList<QJsonObject> RisFormat::Read(const QByteArray& data, QStringList* damaged)
{
    // The space and value after the hyphen are optional, so a bare "ER  -" still ends its record.
    // Group 1 is the tag, group 2 the value, empty when there is none.
    static const QRegularExpression line(QStringLiteral("^([A-Z][A-Z0-9])  -(?: (.*))?$"));
    QList<QJsonObject> items;
    TCslItemBuilder item;
    QString startPage, endPage;
    // True from "TY" to "ER". Still true after the loop, it shows that the file ended inside a
    // record.
    bool inRecord = false;
    int32_t lineNumber = 0;
    int32_t recordLine = 0;
    QString recordId;  // as the record gives it; the builder makes one up
    for (QString text : QString::fromUtf8(data).split(QLatin1Char('\n'))) {
        ++lineNumber;
        // Splitting at "\n" leaves the "\r" of Windows line ends, which would otherwise get into
        // the value.
        text.remove(QLatin1Char('\r'));
        // A byte order mark ahead of the first "TY" would keep the pattern from matching at the
        // start of the line.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        const QRegularExpressionMatch m = line.match(text);
        // Blank lines and lines without a tag are passed over, but they have been counted, so the
        // line numbers reported in damaged agree with the file.
        if (!m.hasMatch())
            continue;
        const QString tag = m.captured(1);
        if (tag == QLatin1String("ER")) {
            if (inRecord) {
                RisFinishItem(item, startPage, endPage);
                items << item.Take();
            }
            // Clearing the state here keeps one record's pages out of the next. A stray "ER" with
            // no open record adds no item.
            inRecord = false;
            startPage.clear();
            endPage.clear();
            continue;
        }
        // The line number and id are kept only to name a record that the file cuts short; clearing
        // the id stops an earlier record's from being reported.
        if (tag == QLatin1String("TY")) {
            inRecord = true;
            recordLine = lineNumber;
            recordId.clear();
        }
        if (tag == QLatin1String("ID"))
            recordId = m.captured(2).trimmed();
        // Fields before the first "TY" or between an "ER" and the next "TY" belong to no record
        // and are dropped.
        if (inRecord)
            RisField(item, tag, m.captured(2), startPage, endPage);
    }
    if (inRecord && damaged != nullptr) {
        QString name = recordId;
        if (name.isEmpty())
            name = item.Take().value(QLatin1String("title")).toString();
        if (name.isEmpty())
            name = QStringLiteral("TY");
        *damaged << QStringLiteral("%1 (line %2)").arg(name, QString::number(recordLine));
    }
    // This also applies when the only record was cut short; damaged has been filled by then.
    if (items.isEmpty())
        throw ELibraryFileError(494, "RIS: no records");
    return items;
}

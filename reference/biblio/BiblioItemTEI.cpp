/*
 * Writes bibliography items as TEI XML: BiblStruct gives the full description of an item and
 * Reference a link to it. Both take the identifier from the item's XMLID, so a link finds its
 * target only when both get the same biblioID. Text converts the processor's micro-markup and is
 * used for element contents, while attribute values get plain escaping. Most helpers return an
 * empty string for missing data, so callers can join their results without testing them.
 */
#include "reference/biblio/BiblioItemTEI.h"

#include "core/files/TXMLFile.h"
#include "core/files/XmlText.h"
#include "reference/biblio/TBiblioItemData.h"

#include <vector>

namespace {

// One micro-markup tag of the processor and what it becomes.
struct TBiblioMicroTag {
    const char* opening;
    const char* closing;
    const char* rend;  // none: the tag goes, its text stays
};

// No opening tag here is the beginning of another, so the order of the rows does not matter. A row
// without rend still goes on the stack of open tags in Text, or its closing tag would not be
// recognised and would stay as text.
const TBiblioMicroTag BiblioMicroTags[] = {
    {"<i>", "</i>", "italic"},
    {"<b>", "</b>", "bold"},
    {"<sup>", "</sup>", "sup"},
    {"<sub>", "</sub>", "sub"},
    {"<span class=\"nocase\">", "</span>", nullptr},
};

QByteArray BiblioTEIEscaped(QStringView text)
{
    return XmlEscapeText(text).toUtf8();
}

QByteArray BiblioTEIAttr(const char* name, const QString& value)
{
    return QByteArray(" ") + name + "=\"" + XmlEscapeAttribute(value).toUtf8() + '"';
}

// The element with its text; nothing when the text is empty.
QByteArray BiblioTEIElement(const char* name, const QString& text)
{
    if (text.isEmpty())
        return {};
    return QByteArray("<") + name + '>' + BiblioItemTEI::Text(text) + "</" + name + '>';
}

QByteArray BiblioTEINames(const char* role, const TCSLNameArr& names)
{
    QByteArray out;
    for (const TCSLName& name : names)
        out += QByteArray("<") + role + "><persName>" + BiblioTEIElement("forename", name.given) +
               BiblioTEIElement("surname", name.family) + "</persName></" + role + '>';
    return out;
}

// A date without raw text gives its first year; with raw text that text,
// its first date parts as "when".
QByteArray BiblioTEIDate(const TCSLDate& date)
{
    // Only the first group of date parts counts; a second one, such as the end of a range, is not
    // written. With the parts 2019, 12, 24 and no raw text the result holds just 2019, while with
    // raw text "when" becomes "2019-12-24".
    const QList<int32_t> parts = date.dateParts.isEmpty() ? QList<int32_t>() : date.dateParts.first();
    if (date.raw.isEmpty())
        return parts.isEmpty() ? QByteArray() : "<date>" + QByteArray::number(parts.first()) + "</date>";
    QStringList numbers;
    for (const int32_t n : parts)
        numbers << QString::number(n);
    const QByteArray when = numbers.isEmpty() ? QByteArray() : BiblioTEIAttr("when", numbers.join(QLatin1Char('-')));
    return "<date" + when + '>' + BiblioItemTEI::Text(date.raw) + "</date>";
}

QByteArray BiblioTEIFirstDate(const TBiblioItemData& item)
{
    // The order is the preference: the first of these dates that yields any XML is written, and
    // the others are left out.
    for (const TCSLDate* date : {&item.issued, &item.accessed, &item.originalDate, &item.container})
        if (const QByteArray xml = BiblioTEIDate(*date); !xml.isEmpty())
            return xml;
    return {};
}

QByteArray BiblioTEIMonogr(const TBiblioItemData& item, bool withAuthors, const QString& title)
{
    // The monogr and imprint elements are written even when nothing fills them. For a part of a
    // larger work the caller passes withAuthors as false, because the authors already stand in the
    // analytic element.
    QByteArray out = "<monogr>";
    if (withAuthors)
        out += BiblioTEINames("author", item.author);
    out += BiblioTEINames("editor", item.editor) + BiblioTEIElement("title", title) +
           BiblioTEIElement("edition", item.edition) + "<imprint>" + BiblioTEIElement("pubPlace", item.publisherPlace) +
           BiblioTEIElement("publisher", item.publisher) + BiblioTEIFirstDate(item) + "</imprint>" +
           BiblioTEIElement("biblScope", item.issue) + "</monogr>";
    return out;
}

// Parts of a larger work: articles, chapters, entries and reviews.
bool BiblioTEIIsAnalytic(const TBiblioItemData& item)
{
    static const QStringList analytic{"article",           "article-journal", "article-magazine",
                                      "article-newspaper", "chapter",         "entry",
                                      "entry-dictionary",  "entry-encyclopedia", "review",
                                      "review-book"};
    const QStringList& types = TBiblioItemData::CslTypes();
    // The range test guards the list access. A type number outside the list counts as not
    // analytic, so the item is written as a work of its own.
    return item.Typ >= 0 && item.Typ < types.size() && analytic.contains(types[item.Typ]);
}

}  // namespace

namespace BiblioItemTEI {

// A tag is closed only as the innermost open one; a stray closing tag is
// text. Whatever is still open at the end is closed, so the result nests.
QByteArray Text(const QString& text)
{
    QByteArray out;
    std::vector<const TBiblioMicroTag*> open;
    qsizetype plainStart = 0;
    qsizetype i = 0;
    // Plain text is not copied character by character: plainStart marks where the pending stretch
    // begins, and it is escaped and written only when a tag is recognised or the text ends.
    auto flushPlain = [&](qsizetype end) {
        out += BiblioTEIEscaped(QStringView(text).mid(plainStart, end - plainStart));
    };
    while (i < text.size()) {
        if (text[i] != QLatin1Char('<')) {
            ++i;
            continue;
        }
        const QStringView rest = QStringView(text).mid(i);
        qsizetype taken = 0;
        for (const TBiblioMicroTag& tag : BiblioMicroTags) {
            if (rest.startsWith(QLatin1String(tag.opening))) {
                flushPlain(i);
                if (tag.rend != nullptr)
                    out += QByteArray("<hi rend=\"") + tag.rend + "\">";
                open.push_back(&tag);
                taken = qsizetype(qstrlen(tag.opening));
                break;
            }
            // Only the innermost open tag can match. If italic is opened, then bold, and the
            // italic closing tag comes first, that tag stays as text, the bold one closes normally
            // and the italic is closed at the end of the text.
            if (rest.startsWith(QLatin1String(tag.closing)) && !open.empty() && open.back() == &tag) {
                flushPlain(i);
                if (tag.rend != nullptr)
                    out += "</hi>";
                open.pop_back();
                taken = qsizetype(qstrlen(tag.closing));
                break;
            }
        }
        // A "<" that starts no known tag, or a closing tag that does not fit, stays in the pending
        // stretch and is escaped with it.
        if (taken == 0) {
            ++i;
            continue;
        }
        i += taken;
        plainStart = i;
    }
    flushPlain(text.size());
    // Closes from the innermost outwards. Tags without rend wrote no opening element, so they get
    // no closing one either.
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if ((*it)->rend != nullptr)
            out += "</hi>";
    return out;
}

QByteArray BiblStruct(const TBiblioItemData& item, int64_t biblioID)
{
    QByteArray out = "<biblStruct" + BiblioTEIAttr("xml:id", QString::fromUtf8(item.XMLID(biblioID))) + '>';
    if (BiblioTEIIsAnalytic(item)) {
        out += "<analytic>" + BiblioTEINames("author", item.author) + BiblioTEIElement("title", item.title) +
               "</analytic>";
        // The larger work is named by the collection title, and by the container title only when
        // the former is empty. The item's own title has already gone into the analytic element.
        out += BiblioTEIMonogr(item, false, !item.collectionTitle.isEmpty() ? item.collectionTitle : item.containerTitle);
        out += BiblioTEIElement("citedRange", item.page);
    } else {
        out += BiblioTEIMonogr(item, true, item.title);
    }
    return out + "</biblStruct>";
}

QByteArray Reference(const TBiblioItemData& item, int64_t biblioID)
{
    return "<ref" + BiblioTEIAttr("target", QLatin1Char('#') + QString::fromUtf8(item.XMLID(biblioID))) + '>' +
           Text(item.Quote()) + "</ref>";
}

void Write(TXMLFile& Export, const QByteArray& xml)
{
    if (!xml.isEmpty())
        Export.Append(xml);
}

}  // namespace BiblioItemTEI

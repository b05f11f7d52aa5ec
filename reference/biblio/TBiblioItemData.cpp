#include "reference/biblio/TBiblioItemData.h"

#include "core/files/XmlNames.h"
#include "core/format/FormatFields.h"
#include "core/tables/UniqueIds.h"
#include "reference/biblio/CslDateParser.h"

#include <QDate>
#include <QJsonArray>

namespace {

using TItem = TBiblioItemData;

// The six-per-em space around the ampersand of a shortened author list.
const QString EtAlSuffix = QStringLiteral("\u2006&\u2006al.");
constexpr int32_t QuoteNameCount = 4;

// The type newer CSL versions bring for what the list lacks.
const QString UnlistedCslType = QStringLiteral("document");

QString RoleQuote(const TCSLNameArr& names)
{
    QString quote;
    const qsizetype count = std::min<qsizetype>(names.size(), QuoteNameCount);
    for (qsizetype i = 0; i < count; ++i) {
        if (names[i].family.isEmpty())
            continue;
        if (i > 0)
            quote += QLatin1Char('/');
        quote += names[i].family;
    }
    if (names.size() >= QuoteNameCount)
        quote += EtAlSuffix;
    return quote;
}

// The year a date gives to a quote, or empty.
QString DateQuote(const TCSLDate& d)
{
    if (!d.dateParts.isEmpty() && !d.dateParts.first().isEmpty())
        return QString::number(d.dateParts.first().first());
    if (d.raw.isEmpty())
        return {};
    bool ok = false;
    const int32_t year = d.raw.section(QLatin1Char('-'), 0, 0).trimmed().toInt(&ok);
    if (ok && year > 1400 && year < QDate::currentDate().year() + 2)
        return QString::number(year);
    const TCSLDate parsed = ParseCslDate(d.raw);
    if (!parsed.dateParts.isEmpty() && !parsed.dateParts.first().isEmpty())
        return QString::number(parsed.dateParts.first().first());
    return d.raw;
}

QJsonArray CslNamesToJson(const TCSLNameArr& names)
{
    QJsonArray a;
    for (const TCSLName& n : names)
        a.append(n.CSLName());
    return a;
}

}  // namespace

const QStringList& TBiblioItemData::CslTypes()
{
    static const QStringList types{
        "article",          "article-journal", "article-magazine", "article-newspaper", "bill",
        "book",             "broadcast",       "chapter",          "dataset",           "entry",
        "entry-dictionary", "entry-encyclopedia", "figure",        "graphic",           "interview",
        "legal_case",       "legislation",     "manuscript",       "map",               "motion_picture",
        "musical_score",    "pamphlet",        "paper-conference", "patent",            "personal_communication",
        "post",             "post-weblog",     "report",           "review",            "review-book",
        "song",             "speech",          "thesis",           "treaty",            "webpage"};
    return types;
}

int32_t TBiblioItemData::TypeIndex(const QString& cslType)
{
    // The list is sorted, so a binary search finds the type.
    const QStringList& types = CslTypes();
    const auto it = std::lower_bound(types.begin(), types.end(), cslType);
    return it != types.end() && *it == cslType ? int32_t(it - types.begin()) : -1;
}

const std::vector<TItem::TNameField>& TBiblioItemData::NameFields()
{
    static const std::vector<TNameField> fields{
        {"NA", "author", &TItem::author},
        {"NL", "collection-editor", &TItem::collectionEditor},
        {"NC", "composer", &TItem::composer},
        {"NN", "container-author", &TItem::containerAuthor},
        {"ND", "director", &TItem::director},
        {"NE", "editor", &TItem::editor},
        {"NF", "editorial-director", &TItem::editorialDirector},
        {"NV", "interviewer", &TItem::interviewer},
        {"NI", "illustrator", &TItem::illustrator},
        {"NO", "original-author", &TItem::originalAuthor},
        {"NP", "recipient", &TItem::recipient},
        {"NR", "reviewed-author", &TItem::reviewedAuthor},
        {"NT", "translator", &TItem::translator},
    };
    return fields;
}

const std::vector<TItem::TDateField>& TBiblioItemData::DateFields()
{
    static const std::vector<TDateField> fields{
        {"DA", "accessed", &TItem::accessed},     {"DC", "container", &TItem::container},
        {"DE", "event-date", &TItem::eventDate},  {"DI", "issued", &TItem::issued},
        {"DO", "original-date", &TItem::originalDate}, {"DS", "submitted", &TItem::submitted},
    };
    return fields;
}

const std::vector<TItem::TStringField>& TBiblioItemData::StringFields()
{
    static const std::vector<TStringField> fields{
        {"AB", "abstract", &TItem::abstrct},
        {"AN", "annote", &TItem::annote},
        {"AR", "archive", &TItem::archive},
        {"AL", "archive_location", &TItem::archiveLocation},
        {"AP", "archive-place", &TItem::archivePlace},
        {"AU", "authority", &TItem::authority},
        {"C#", "call-number", &TItem::callNumber},
        {"CH", "chapter-number", &TItem::chapterNumber},
        {"CI", "citation-number", &TItem::citationNumber},
        {"CL", "citation-label", &TItem::citationLabel},
        {"CO", "collection-number", &TItem::collectionNumber},
        {"CT", "collection-title", &TItem::collectionTitle},
        {"CN", "container-title", &TItem::containerTitle},
        {"CS", "container-title-short", &TItem::containerTitleShort},
        {"MS", "dimensions", &TItem::dimensions},
        {"#D", "DOI", &TItem::DOI},
        {"ED", "edition", &TItem::edition},
        {"EV", "event", &TItem::event},
        {"EP", "event-place", &TItem::eventPlace},
        {"FR", "first-reference-note-number", &TItem::firstReferenceNoteNumber},
        {"GE", "genre", &TItem::genre},
        {"IB", "ISBN", &TItem::ISBN},
        {"IN", "ISSN", &TItem::ISSN},
        {"#I", "issue", &TItem::issue},
        {"JU", "jurisdiction", &TItem::jurisdiction},
        {"QW", "keyword", &TItem::keyword},
        {"LO", "locator", &TItem::locator},
        {"ME", "medium", &TItem::medium},
        {"N#", "note", &TItem::note},
        {"#N", "number", &TItem::number},
        {"#G", "number-of-pages", &TItem::numberOfPages},
        {"#M", "number-of-volumes", &TItem::numberOfVolumes},
        {"ON", "original-publisher", &TItem::originalPublisher},
        {"OP", "original-publisher-place", &TItem::originalPublisherPlace},
        {"TO", "original-title", &TItem::originalTitle},
        {"#P", "page", &TItem::page},
        {"#F", "page-first", &TItem::pageFirst},
        {"MC", "PMCID", &TItem::PMCID},
        {"MI", "PMID", &TItem::PMID},
        {"PN", "publisher", &TItem::publisher},
        {"PP", "publisher-place", &TItem::publisherPlace},
        {"RE", "references", &TItem::references},
        {"RT", "reviewed-title", &TItem::reviewedTitle},
        {"SC", "scale", &TItem::scale},
        {"#S", "section", &TItem::section},
        {"SR", "source", &TItem::source},
        {"SA", "status", &TItem::status},
        {"TI", "title", &TItem::title},
        {"TS", "title-short", &TItem::titleShort},
        {"UR", "URL", &TItem::URL},
        {"VR", "version", &TItem::version},
        {"#V", "volume", &TItem::volume},
        {"YS", "year-suffix", &TItem::yearSuffix},
    };
    return fields;
}

void TBiblioItemData::Clear()
{
    *this = TBiblioItemData();
}

void TBiblioItemData::Release()
{
    FCSLItemData.reset();
    FHasQuote = false;
    FQuote.clear();
}

QByteArray TBiblioItemData::ToString() const
{
    QByteArray text = 'K' + StrField(Key) + "|TY" + QByteArray::number(Typ) + "|LA" + StrField(language) + "|JA" +
                      StrField(journalAbbreviation) + "|ST" + StrField(shortTitle);
    for (const TNameField& f : NameFields())
        for (const TCSLName& n : this->*f.member)
            text += '|' + QByteArray(f.textKey) + EscapeFormatStr(n.ToString(), true);
    for (const TDateField& f : DateFields())
        text += '|' + QByteArray(f.textKey) + EscapeFormatStr((this->*f.member).ToString(), true);
    for (const TStringField& f : StringFields())
        text += '|' + QByteArray(f.textKey) + StrField(this->*f.member);
    return text;
}

void TBiblioItemData::FromString(QByteArrayView s)
{
    Clear();
    ReadOneField(s);
    for (qsizetype bar = s.indexOf('|'); bar >= 0; bar = s.indexOf('|', bar + 1))
        ReadOneField(s.sliced(bar + 1));
}

void TBiblioItemData::ReadOneField(QByteArrayView field)
{
    if (field.isEmpty())
        return;
    if ((field[0] & ~0x20) == 'K') {
        Key = ReadStrField(field.sliced(1));
        return;
    }
    if (field.size() < 2)
        return;
    const auto sameKey = [field](const char* key) {
        return QByteArrayView(key).compare(field.first(2), Qt::CaseInsensitive) == 0;
    };
    const QByteArrayView value = field.sliced(2);
    if (sameKey("TY")) {
        bool ok = false;
        const int32_t typ = ReadField(value).toInt(&ok);
        Typ = ok ? typ : -1;
    } else if (sameKey("LA")) {
        language = ReadStrField(value);
    } else if (sameKey("JA")) {
        journalAbbreviation = ReadStrField(value);
    } else if (sameKey("ST")) {
        shortTitle = ReadStrField(value);
    } else {
        for (const TNameField& f : NameFields())
            if (sameKey(f.textKey)) {
                TCSLName n;
                n.FromString(ReadFormatField(value));
                (this->*f.member) << n;
                return;
            }
        for (const TDateField& f : DateFields())
            if (sameKey(f.textKey)) {
                (this->*f.member).FromString(ReadFormatField(value));
                return;
            }
        for (const TStringField& f : StringFields())
            if (sameKey(f.textKey)) {
                this->*f.member = ReadStrField(value);
                return;
            }
    }
}

void TBiblioItemData::FromCSLItemData(const QJsonObject& o)
{
    Clear();
    const QJsonValue id = o.value(QLatin1String("id"));
    Key = id.isDouble() ? QString::number(id.toDouble(), 'g', 17) : id.toString();
    Typ = TypeIndex(o.value(QLatin1String("type")).toString());
    for (const QJsonValue& c : o.value(QLatin1String("categories")).toArray())
        categories << c.toString();
    language = o.value(QLatin1String("language")).toString();
    journalAbbreviation = o.value(QLatin1String("journalAbbreviation")).toString();
    shortTitle = o.value(QLatin1String("shortTitle")).toString();
    for (const TNameField& f : NameFields())
        for (const QJsonValue& n : o.value(QLatin1String(f.cslName)).toArray())
            (this->*f.member) << TCSLName::FromCSLName(n.toObject());
    for (const TDateField& f : DateFields())
        this->*f.member = TCSLDate::FromCSLDate(o.value(QLatin1String(f.cslName)));
    for (const TStringField& f : StringFields()) {
        const QJsonValue v = o.value(QLatin1String(f.cslName));
        this->*f.member = v.isDouble() ? QString::number(v.toDouble(), 'g', 17) : v.toString();
    }
}

QJsonObject TBiblioItemData::BuildCslJson(bool forProcessor) const
{
    QJsonObject o;
    o.insert(QLatin1String("id"), Key);
    o.insert(QLatin1String("type"), Typ >= 0 && Typ < CslTypes().size() ? CslTypes()[Typ] : UnlistedCslType);
    if (!forProcessor && !categories.isEmpty())
        o.insert(QLatin1String("categories"), QJsonArray::fromStringList(categories));
    const auto put = [&o](const char* name, const QString& value) {
        if (!value.isEmpty())
            o.insert(QLatin1String(name), value);
    };
    put("language", language);
    put("journalAbbreviation", journalAbbreviation);
    put("shortTitle", shortTitle);
    for (const TNameField& f : NameFields())
        if (!(this->*f.member).isEmpty())
            o.insert(QLatin1String(f.cslName), CslNamesToJson(this->*f.member));
    for (const TDateField& f : DateFields()) {
        const TCSLDate& d = this->*f.member;
        // The processor gets no date for one without parts, whatever its texts.
        if (forProcessor ? !d.dateParts.isEmpty() : !d.IsEmpty())
            o.insert(QLatin1String(f.cslName), d.CSLDate());
    }
    for (const TStringField& f : StringFields())
        put(f.cslName, this->*f.member);
    return o;
}

const QJsonObject& TBiblioItemData::CSLItemData() const
{
    if (!FCSLItemData)
        FCSLItemData = std::make_shared<const QJsonObject>(BuildCslJson(true));
    return *FCSLItemData;
}

QJsonObject TBiblioItemData::ToCslJson() const
{
    return BuildCslJson(false);
}

QString TBiblioItemData::QuoteName() const
{
    static const TCSLNameArr TItem::*const roles[] = {
        &TItem::author,          &TItem::originalAuthor, &TItem::editor,          &TItem::collectionEditor,
        &TItem::composer,        &TItem::director,       &TItem::translator,      &TItem::containerAuthor,
        &TItem::editorialDirector, &TItem::interviewer,  &TItem::illustrator,     &TItem::recipient,
        &TItem::reviewedAuthor};
    for (const auto role : roles)
        if (const QString quote = RoleQuote(this->*role); !quote.isEmpty())
            return quote;
    return QStringLiteral(" N.N.");
}

QString TBiblioItemData::QuoteDate() const
{
    static const TCSLDate TItem::*const dates[] = {&TItem::issued,    &TItem::originalDate, &TItem::accessed,
                                                    &TItem::eventDate, &TItem::container,    &TItem::submitted};
    for (const auto date : dates)
        if (const QString quote = DateQuote(this->*date); !quote.isEmpty())
            return quote;
    return QStringLiteral("n.d.");
}

QString TBiblioItemData::Quote() const
{
    if (!FHasQuote) {
        FQuote = QuoteName() + QLatin1Char(' ') + QuoteDate();
        FHasQuote = true;
    }
    return FQuote;
}

QString TBiblioItemData::Caption() const
{
    return title.isEmpty() ? Quote() : Quote() + QStringLiteral(", ") + title;
}

QByteArray TBiblioItemData::XMLID(int64_t biblioID) const
{
    return IdToLetters(biblioID) + '-' + MakeXMLName(Key);
}

bool TBiblioItemData::SameFields(const TBiblioItemData& other) const
{
    if (Key != other.Key || Typ != other.Typ || language != other.language ||
        journalAbbreviation != other.journalAbbreviation || shortTitle != other.shortTitle)
        return false;
    for (const TNameField& f : NameFields())
        if (this->*f.member != other.*f.member)
            return false;
    for (const TDateField& f : DateFields())
        if (this->*f.member != other.*f.member)
            return false;
    for (const TStringField& f : StringFields())
        if (this->*f.member != other.*f.member)
            return false;
    return true;
}

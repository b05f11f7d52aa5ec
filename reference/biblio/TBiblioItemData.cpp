/*
 * Holds one cited work and converts it between the engine's bar-separated text, CSL JSON and the
 * short quotes and captions shown to users. Three tables pair each name, date and string member
 * with its text code and its CSL name, and reading, writing and comparing all loop over them, so a
 * new member mostly needs just a new row. The processor's JSON and the quote are built on first
 * use and kept; code that changes a field afterwards must call Release, or the old results stay.
 * Categories travel through CSL JSON only, not through the text.
 */
#include "reference/biblio/TBiblioItemData.h"

#include "core/files/XmlNames.h"
#include "core/format/FormatFields.h"
#include "core/tables/UniqueIds.h"
#include "reference/biblio/CslDateParser.h"

#include <QDate>
#include <algorithm>
#include <QJsonArray>

namespace {

using TItemOfBiblio = TBiblioItemData;

// The six-per-em space around the ampersand of a shortened author list.
const QString EtAlSuffix = QStringLiteral("\u2006&\u2006al.");
constexpr int32_t QuoteNameCount = 4;

// The type newer CSL versions bring for what the list lacks.
const QString UnlistedCslType = QStringLiteral("document");

// Joins the family names with slashes, so Adams, Berg and Cole give "Adams/Berg/Cole". A role
// without names gives an empty text, which makes QuoteName go on to the next role.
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
    // Parsed date parts win over the raw text, and the first number of the first part is taken as
    // the year.
    if (!d.dateParts.isEmpty() && !d.dateParts.first().isEmpty())
        return QString::number(d.dateParts.first().first());
    if (d.raw.isEmpty())
        return {};
    bool ok = false;
    // A raw "2019-05-01" gives 2019 from the piece before the first hyphen. The range check, from
    // 1401 up to next year, turns down a leading day or month: "12-05-2019" yields 12 and goes on
    // to the date parser.
    const int32_t year = d.raw.section(QLatin1Char('-'), 0, 0).trimmed().toInt(&ok);
    if (ok && year > 1400 && year < QDate::currentDate().year() + 2)
        return QString::number(year);
    const TCSLDate parsed = ParseCslDate(d.raw);
    if (!parsed.dateParts.isEmpty() && !parsed.dateParts.first().isEmpty())
        return QString::number(parsed.dateParts.first().first());
    // Text that no parser understands is still shown as it stands, so that the quote keeps some
    // hint of the date.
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

// The order matters twice. TypeIndex searches the list by halves, so it must stay sorted, and
// ToString stores a type as its index here, so a type inserted in the middle changes the meaning
// of every later number in texts already written.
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
    // The search returns the first entry not less than the type, which need not be equal. "books"
    // lands on "broadcast" and gives -1, while "book" gives 5.
    const auto it = std::lower_bound(types.begin(), types.end(), cslType);
    return it != types.end() && *it == cslType ? int32_t(it - types.begin()) : -1;
}

// A text code must be unique across all three tables regardless of case, must differ from TY, LA,
// JA and ST, and must not begin with K, because ReadOneField checks those first and then takes the
// first row that matches.
const std::vector<TItemOfBiblio::TNameField>& TBiblioItemData::NameFields()
{
    static const std::vector<TNameField> fields{
        {"NA", "author", &TItemOfBiblio::author},
        {"NL", "collection-editor", &TItemOfBiblio::collectionEditor},
        {"NC", "composer", &TItemOfBiblio::composer},
        {"NN", "container-author", &TItemOfBiblio::containerAuthor},
        {"ND", "director", &TItemOfBiblio::director},
        {"NE", "editor", &TItemOfBiblio::editor},
        {"NF", "editorial-director", &TItemOfBiblio::editorialDirector},
        {"NV", "interviewer", &TItemOfBiblio::interviewer},
        {"NI", "illustrator", &TItemOfBiblio::illustrator},
        {"NO", "original-author", &TItemOfBiblio::originalAuthor},
        {"NP", "recipient", &TItemOfBiblio::recipient},
        {"NR", "reviewed-author", &TItemOfBiblio::reviewedAuthor},
        {"NT", "translator", &TItemOfBiblio::translator},
    };
    return fields;
}

// The order of the rows sets only the order in the written text; which date a quote prefers is
// decided by the separate list in QuoteDate.
const std::vector<TItemOfBiblio::TDateField>& TBiblioItemData::DateFields()
{
    static const std::vector<TDateField> fields{
        {"DA", "accessed", &TItemOfBiblio::accessed},     {"DC", "container", &TItemOfBiblio::container},
        {"DE", "event-date", &TItemOfBiblio::eventDate},  {"DI", "issued", &TItemOfBiblio::issued},
        {"DO", "original-date", &TItemOfBiblio::originalDate}, {"DS", "submitted", &TItemOfBiblio::submitted},
    };
    return fields;
}

// The place of the number sign is significant: "#N" is the number and "N#" the note. A changed
// code makes the field unreadable in texts already written, since ReadOneField passes over codes
// it does not know.
const std::vector<TItemOfBiblio::TStringField>& TBiblioItemData::StringFields()
{
    static const std::vector<TStringField> fields{
        {"AB", "abstract", &TItemOfBiblio::abstrct},
        {"AN", "annote", &TItemOfBiblio::annote},
        {"AR", "archive", &TItemOfBiblio::archive},
        {"AL", "archive_location", &TItemOfBiblio::archiveLocation},
        {"AP", "archive-place", &TItemOfBiblio::archivePlace},
        {"AU", "authority", &TItemOfBiblio::authority},
        {"C#", "call-number", &TItemOfBiblio::callNumber},
        {"CH", "chapter-number", &TItemOfBiblio::chapterNumber},
        {"CI", "citation-number", &TItemOfBiblio::citationNumber},
        {"CL", "citation-label", &TItemOfBiblio::citationLabel},
        {"CO", "collection-number", &TItemOfBiblio::collectionNumber},
        {"CT", "collection-title", &TItemOfBiblio::collectionTitle},
        {"CN", "container-title", &TItemOfBiblio::containerTitle},
        {"CS", "container-title-short", &TItemOfBiblio::containerTitleShort},
        {"MS", "dimensions", &TItemOfBiblio::dimensions},
        {"#D", "DOI", &TItemOfBiblio::DOI},
        {"ED", "edition", &TItemOfBiblio::edition},
        {"EV", "event", &TItemOfBiblio::event},
        {"EP", "event-place", &TItemOfBiblio::eventPlace},
        {"FR", "first-reference-note-number", &TItemOfBiblio::firstReferenceNoteNumber},
        {"GE", "genre", &TItemOfBiblio::genre},
        {"IB", "ISBN", &TItemOfBiblio::ISBN},
        {"IN", "ISSN", &TItemOfBiblio::ISSN},
        {"#I", "issue", &TItemOfBiblio::issue},
        {"JU", "jurisdiction", &TItemOfBiblio::jurisdiction},
        {"QW", "keyword", &TItemOfBiblio::keyword},
        {"LO", "locator", &TItemOfBiblio::locator},
        {"ME", "medium", &TItemOfBiblio::medium},
        {"N#", "note", &TItemOfBiblio::note},
        {"#N", "number", &TItemOfBiblio::number},
        {"#G", "number-of-pages", &TItemOfBiblio::numberOfPages},
        {"#M", "number-of-volumes", &TItemOfBiblio::numberOfVolumes},
        {"ON", "original-publisher", &TItemOfBiblio::originalPublisher},
        {"OP", "original-publisher-place", &TItemOfBiblio::originalPublisherPlace},
        {"TO", "original-title", &TItemOfBiblio::originalTitle},
        {"#P", "page", &TItemOfBiblio::page},
        {"#F", "page-first", &TItemOfBiblio::pageFirst},
        {"MC", "PMCID", &TItemOfBiblio::PMCID},
        {"MI", "PMID", &TItemOfBiblio::PMID},
        {"PN", "publisher", &TItemOfBiblio::publisher},
        {"PP", "publisher-place", &TItemOfBiblio::publisherPlace},
        {"RE", "references", &TItemOfBiblio::references},
        {"RT", "reviewed-title", &TItemOfBiblio::reviewedTitle},
        {"SC", "scale", &TItemOfBiblio::scale},
        {"#S", "section", &TItemOfBiblio::section},
        {"SR", "source", &TItemOfBiblio::source},
        {"SA", "status", &TItemOfBiblio::status},
        {"TI", "title", &TItemOfBiblio::title},
        {"TS", "title-short", &TItemOfBiblio::titleShort},
        {"UR", "URL", &TItemOfBiblio::URL},
        {"VR", "version", &TItemOfBiblio::version},
        {"#V", "volume", &TItemOfBiblio::volume},
        {"YS", "year-suffix", &TItemOfBiblio::yearSuffix},
    };
    return fields;
}

// Assigning a new object also resets members added later, without a change here.
void TBiblioItemData::Clear()
{
    *this = TBiblioItemData();
}

// Drops only the derived results; the fields stay, and the next CSLItemData or Quote builds them
// anew. A reference obtained from CSLItemData must not be used after this, as its object may be
// gone.
void TBiblioItemData::Release()
{
    FCSLItemData.reset();
    FHasQuote = false;
    FQuote.clear();
}

// The key comes first with the single letter K, and every further field follows a bar with its
// two-letter code, so a book continues with "|TY5". A name field is repeated once for each name,
// in order, and is missing when there are no names, whereas dates and strings are written even
// when empty.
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

// Clearing first is needed because names are appended: reading into a filled item would add to its
// old authors. The loop starts a field after every bar without regard to quoting, so a value must
// not contain a plain bar.
void TBiblioItemData::FromString(QByteArrayView s)
{
    Clear();
    ReadOneField(s);
    for (qsizetype bar = s.indexOf('|'); bar >= 0; bar = s.indexOf('|', bar + 1))
        ReadOneField(s.sliced(bar + 1));
}

// The view passed in reaches to the end of the whole text, not to the next bar, so finding the end
// of the value is left to the read functions. A field with an unknown code is ignored.
void TBiblioItemData::ReadOneField(QByteArrayView field)
{
    if (field.isEmpty())
        return;
    // Masking out the case bit accepts both k and K. The key's code is one letter long, so its
    // value starts at offset 1 instead of 2.
    if ((field[0] & ~0x20) == 'K') {
        Key = ReadStrField(field.sliced(1));
        return;
    }
    // A shorter rest holds no complete code, and taking the first two characters below requires
    // that they exist.
    if (field.size() < 2)
        return;
    const auto sameKey = [field](const char* key) {
        return QByteArrayView(key).compare(field.first(2), Qt::CaseInsensitive) == 0;
    };
    const QByteArrayView value = field.sliced(2);
    if (sameKey("TY")) {
        bool ok = false;
        const int32_t typ = ReadField(value).toInt(&ok);
        // An unreadable number becomes -1, the mark for a type outside the list. A readable one is
        // stored unchecked; BuildCslJson tests the range before using it as an index.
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
                // Each occurrence adds one name, so the repeated fields written by ToString
                // rebuild the list in its order.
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
    // The id may be a number or a string. With 17 digits 12345678 stays "12345678", where the
    // default six would give "1.23457e+07" and the key would no longer match. A missing id leaves
    // the key empty.
    Key = id.isDouble() ? QString::number(id.toDouble(), 'g', 17) : id.toString();
    // A missing or unknown type gives -1 and is written back as the unlisted type, so its original
    // name is not kept.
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
        // Values such as a volume may also come as JSON numbers, for which toString alone would
        // return an empty text.
        this->*f.member = v.isDouble() ? QString::number(v.toDouble(), 'g', 17) : v.toString();
    }
}

// Builds both forms of the item: the one for the processor leaves out the categories and the dates
// without parts, the other keeps them for storage or exchange.
QJsonObject TBiblioItemData::BuildCslJson(bool forProcessor) const
{
    QJsonObject o;
    o.insert(QLatin1String("id"), Key);
    // The fallback is itself not in the list, so reading it back gives -1 again and the result
    // stays stable over repeated conversions.
    o.insert(QLatin1String("type"), Typ >= 0 && Typ < CslTypes().size() ? CslTypes()[Typ] : UnlistedCslType);
    if (!forProcessor && !categories.isEmpty())
        o.insert(QLatin1String("categories"), QJsonArray::fromStringList(categories));
    // Empty strings are left out; FromCSLItemData reads a missing entry as empty, so nothing is
    // lost by it.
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

// Builds the processor's form once and returns a reference to the kept object. Fields changed
// later do not show until Release is called.
const QJsonObject& TBiblioItemData::CSLItemData() const
{
    if (!FCSLItemData)
        FCSLItemData = std::make_shared<const QJsonObject>(BuildCslJson(true));
    return *FCSLItemData;
}

// Built anew on each call, so it reflects the current fields even when the processor's form is out
// of date.
QJsonObject TBiblioItemData::ToCslJson() const
{
    return BuildCslJson(false);
}

// The order of the roles is their rank, which differs from the order in NameFields: the first role
// that yields a text wins, so a work without authors but with the editor Berg is quoted as "Berg".
// A role added to NameFields must be added here too before it can appear in a quote.
QString TBiblioItemData::QuoteName() const
{
    static const TCSLNameArr TItemOfBiblio::*const roles[] = {
        &TItemOfBiblio::author,          &TItemOfBiblio::originalAuthor, &TItemOfBiblio::editor,          &TItemOfBiblio::collectionEditor,
        &TItemOfBiblio::composer,        &TItemOfBiblio::director,       &TItemOfBiblio::translator,      &TItemOfBiblio::containerAuthor,
        &TItemOfBiblio::editorialDirector, &TItemOfBiblio::interviewer,  &TItemOfBiblio::illustrator,     &TItemOfBiblio::recipient,
        &TItemOfBiblio::reviewedAuthor};
    for (const auto role : roles)
        if (const QString quote = RoleQuote(this->*role); !quote.isEmpty())
            return quote;
    return QStringLiteral(" N.N.");
}

// The issue date ranks first, then the original date, and the access date comes before the event
// date. With only an access in 2021 and an event in 2018, the quote says 2021.
QString TBiblioItemData::QuoteDate() const
{
    static const TCSLDate TItemOfBiblio::*const dates[] = {&TItemOfBiblio::issued,    &TItemOfBiblio::originalDate, &TItemOfBiblio::accessed,
                                                    &TItemOfBiblio::eventDate, &TItemOfBiblio::container,    &TItemOfBiblio::submitted};
    for (const auto date : dates)
        if (const QString quote = DateQuote(this->*date); !quote.isEmpty())
            return quote;
    return QStringLiteral("n.d.");
}

// Author Adams and issue year 2019 give "Adams 2019". The text is kept until Release, so a changed
// name or date does not show before that.
QString TBiblioItemData::Quote() const
{
    if (!FHasQuote) {
        FQuote = QuoteName() + QLatin1Char(' ') + QuoteDate();
        FHasQuote = true;
    }
    return FQuote;
}

// Adds the title to the quote, as in "Adams 2019, Rivers". The title is read on each call, so a
// change to it shows at once, unlike one to a name or date.
QString TBiblioItemData::Caption() const
{
    return title.isEmpty() ? Quote() : Quote() + QStringLiteral(", ") + title;
}

// The bibliography's ID goes in front so that the same key cited in two bibliographies of a
// document does not give the same XML ID.
QByteArray TBiblioItemData::XMLID(int64_t biblioID) const
{
    return IdToLetters(biblioID) + '-' + MakeXMLName(Key);
}

// Compares what ToString writes, leaving out the kept results and the categories: items that
// differ only in categories count as the same. The order of names matters, so the same two authors
// swapped make a difference.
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

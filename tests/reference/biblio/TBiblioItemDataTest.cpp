/*
 * Checks the bibliographic record: its short quote and caption, its XML id, its one-line text
 * form, its CSL-JSON and the object it shares between copies, along with the parser for raw dates.
 * The round trips write random records, read them back and compare them with SameFields, which
 * leaves out categories, so these are checked apart. The random helpers all draw from one
 * generator passed by reference, so a seed fixes the run and an added draw changes all that
 * follow. A fixture file pins the text form byte for byte.
 */
#include "BiblioTestSupport.h"

#include "core/files/XmlNames.h"
#include "core/format/FormatFields.h"
#include "core/tables/UniqueIds.h"
#include "reference/biblio/CslDateParser.h"
#include "reference/biblio/TBiblioItemData.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>
#include <random>

namespace {

// The given name has a default because the quotes tested here show family names only.
TCSLName ItemTestName(const QString& family, const QString& given = QStringLiteral("A."))
{
    TCSLName n;
    n.family = family;
    n.given = given;
    return n;
}

// The outer list holds dates and the inner one year, month and day, so this is a single date with
// only a year. A range would have two inner lists.
TCSLDate ItemTestYear(int32_t year)
{
    TCSLDate d;
    d.dateParts = {{year}};
    return d;
}

// Leaves dateParts empty, so that a year can come only from the text.
TCSLDate ItemTestRaw(const QString& raw)
{
    TCSLDate d;
    d.raw = raw;
    return d;
}

// Builds a text from 0 to 8 draws over the alphabet's UTF-16 units. Empty results are wanted too,
// as they test fields without content.
QString ItemRandomText(std::mt19937& rng)
{
    // Bars, carets, braces, backslashes, spaces and non-Latin letters: every
    // character the text form must escape or carry.
    static const QString alphabet = QStringLiteral("ab Z|^{}\\,;:=-0\u00E9\u03B1\u05D0\u4E2D\U0001D11E");
    QString s;
    const int length = int(rng() % 9);
    for (int i = 0; i < length; ++i) {
        const qsizetype at = qsizetype(rng() % alphabet.size());
        // The last character of the alphabet takes two units. A drawn low half is skipped and a
        // high half brings its partner along, so no lone surrogate arises; one could not be
        // carried through UTF-8.
        if (alphabet[at].isLowSurrogate())
            continue;
        s += alphabet[at];
        if (alphabet[at].isHighSurrogate())
            s += alphabet[at + 1];
    }
    return s;
}

// Fills all fields independently, so literal, family and flags occur in combinations that real
// names would not have. The forms must carry them unchanged.
TCSLName ItemRandomName(std::mt19937& rng)
{
    TCSLName n;
    n.family = ItemRandomText(rng);
    n.given = ItemRandomText(rng);
    n.droppingParticle = ItemRandomText(rng);
    n.nonDroppingParticle = ItemRandomText(rng);
    n.suffix = ItemRandomText(rng);
    n.literal = ItemRandomText(rng);
    n.commaPrefix = rng() % 2;
    n.commaSuffix = rng() % 2;
    n.staticOrdering = rng() % 2;
    n.staticParticles = rng() % 2;
    n.parseNames = rng() % 2;
    n.isInstitution = rng() % 2;
    return n;
}

// Gives 0 to 2 parts of 0 to 3 numbers each, from -500 to 2499. Empty parts, negative years and
// impossible months are intended: a round trip must return them as they are and not correct them.
TCSLDate ItemRandomDate(std::mt19937& rng)
{
    TCSLDate d;
    for (int p = int(rng() % 3); p > 0; --p) {
        QList<int32_t> part;
        for (int k = int(rng() % 4); k > 0; --k)
            part << int32_t(rng() % 3000) - 500;
        d.dateParts << part;
    }
    d.season = ItemRandomText(rng);
    d.circa = rng() % 2;
    d.literal = ItemRandomText(rng);
    d.raw = ItemRandomText(rng);
    return d;
}

TBiblioItemData ItemRandomRecord(std::mt19937& rng)
{
    TBiblioItemData item;
    // The number at the end keeps the key from being empty when the random text is.
    item.Key = ItemRandomText(rng) + QString::number(rng());
    // Ranges from -1, which stands for no type, to 35.
    item.Typ = int32_t(rng() % 37) - 1;
    // A marker that TextFormRoundTrip expects to be gone after reading back.
    item.categories = {QStringLiteral("dropped")};
    item.language = ItemRandomText(rng);
    item.journalAbbreviation = ItemRandomText(rng);
    item.shortTitle = ItemRandomText(rng);
    // Walks the class's own tables of member pointers, so a field added to a table is filled here
    // without a change. Each name field gets 0 to 2 names.
    for (const auto& f : TBiblioItemData::NameFields())
        for (int k = int(rng() % 3); k > 0; --k)
            (item.*f.member) << ItemRandomName(rng);
    for (const auto& f : TBiblioItemData::DateFields())
        item.*f.member = ItemRandomDate(rng);
    for (const auto& f : TBiblioItemData::StringFields())
        item.*f.member = ItemRandomText(rng);
    return item;
}

}  // namespace

// The rows fix the exact form of the quote. Up to three families are joined with "/"; from four
// on, the first four are followed by the "al." text, so four and five authors look the same.
// Without names it is " N.N." with a leading space, and without a date "n.d.".
TEST(TBiblioItemData, QuoteAndCaption)
{
    TTestContext context;
    // Takes the first families of the list up to count, so at most five.
    const auto names = [](int count) {
        TCSLNameArr list;
        for (const char* family : {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"})
            if (list.size() < count)
                list << ItemTestName(QString::fromLatin1(family));
        return list;
    };
    // The spaces around "&" are U+2006, not ordinary ones, and the comparison is exact.
    const QString etAl = QStringLiteral("\u2006&\u2006al.");
    // Taken from today's date, so the upper limit for years is tested at its edge in whatever year
    // the test runs.
    const QString nextYear = QString::number(QDate::currentDate().year() + 1);
    struct {
        const char* name;
        std::function<void(TBiblioItemData&)> set;
        // Some rows show an order of choice: the editor comes before the translator when there is
        // no author, and the original date before the access date when nothing was issued. A name
        // with only a literal adds no text but still its separator, hence "/Kim".
        QString quote;
        QString caption;
    } cases[] = {
        {"two authors", [](TBiblioItemData& i) { i.author = {ItemTestName("Smith"), ItemTestName("Jones")}; i.issued = ItemTestYear(1999); },
         "Smith/Jones 1999", "Smith/Jones 1999"},
        {"with a title", [](TBiblioItemData& i) { i.author = {ItemTestName("Smith"), ItemTestName("Jones")}; i.issued = ItemTestYear(1999); i.title = "Title"; },
         "Smith/Jones 1999", "Smith/Jones 1999, Title"},
        {"five authors", [&](TBiblioItemData& i) { i.author = names(5); i.issued = ItemTestYear(2018); },
         "Alpha/Beta/Gamma/Delta" + etAl + " 2018", ""},
        {"exactly four authors", [&](TBiblioItemData& i) { i.author = names(4); i.issued = ItemTestYear(2018); },
         "Alpha/Beta/Gamma/Delta" + etAl + " 2018", ""},
        {"three authors", [&](TBiblioItemData& i) { i.author = names(3); }, "Alpha/Beta/Gamma n.d.", ""},
        {"no names, no dates", [](TBiblioItemData&) {}, " N.N. n.d.", " N.N. n.d."},
        {"a name without family is skipped", [](TBiblioItemData& i) { TCSLName lit; lit.literal = "WHO"; i.author = {lit, ItemTestName("Kim")}; },
         "/Kim n.d.", ""},
        {"editor when no author", [](TBiblioItemData& i) { i.editor = {ItemTestName("Ed")}; i.translator = {ItemTestName("Tr")}; },
         "Ed n.d.", ""},
        {"raw range gives its start", [](TBiblioItemData& i) { i.issued = ItemTestRaw("1985-1990"); }, " N.N. 1985", ""},
        {"1400 goes to the parser", [](TBiblioItemData& i) { i.issued = ItemTestRaw("1400"); }, " N.N. 1400", ""},
        {"next year is taken", [&](TBiblioItemData& i) { i.issued = ItemTestRaw(nextYear); }, " N.N. " + nextYear, ""},
        {"ca. 1990 through the parser", [](TBiblioItemData& i) { i.issued = ItemTestRaw("ca. 1990"); }, " N.N. 1990", ""},
        {"no year: raw text verbatim", [](TBiblioItemData& i) { i.issued = ItemTestRaw("undated"); }, " N.N. undated", ""},
        {"original date after issued", [](TBiblioItemData& i) { i.originalDate = ItemTestYear(1850); i.accessed = ItemTestYear(2020); },
         " N.N. 1850", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBiblioItemData item;
        c.set(item);
        EXPECT_EQ(item.Quote(), c.quote);
        // An empty caption in a row means it is not checked, not that it should be empty.
        if (!c.caption.isEmpty()) {
            EXPECT_EQ(item.Caption(), c.caption);
        }
    }
}

// The first test of a raw date takes years strictly between 1400 and next
// year + 1; "1400" reaches the parser, which still reads a year from it.
TEST(TBiblioItemData, RawDateParser)
{
    // One inner list stands for a single date and two for a range, as with "1985-1990". Numbers
    // with dots are read day first and with slashes month first, so "3.5.2001" and "05/03/2001"
    // are the same day. "undated" yields no parts, which is why Quote() falls back to the raw text
    // for it.
    struct {
        const char* raw;
        QList<QList<int32_t>> parts;
        bool circa;
        QString season;
    } cases[] = {
        {"1999", {{1999}}, false, ""},
        {"1985-1990", {{1985}, {1990}}, false, ""},
        {"ca. 1990", {{1990}}, true, ""},
        {"circa 1200", {{1200}}, true, ""},
        {"2001-05-03", {{2001, 5, 3}}, false, ""},
        {"May 3, 2001", {{2001, 5, 3}}, false, ""},
        {"3.5.2001", {{2001, 5, 3}}, false, ""},
        {"05/03/2001", {{2001, 5, 3}}, false, ""},
        {"Spring 1970", {{1970}}, false, "1"},
        {"März 1848", {{1848, 3}}, false, ""},
        {"undated", {}, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        const TCSLDate d = ParseCslDate(QString::fromUtf8(c.raw));
        EXPECT_EQ(d.dateParts, c.parts);
        EXPECT_EQ(d.circa, c.circa);
        EXPECT_EQ(d.season, c.season);
        // The text given is kept beside the parts, even when parts were found.
        EXPECT_EQ(d.raw, QString::fromUtf8(c.raw));
    }
}

TEST(TBiblioItemData, XMLIDJoinsLettersAndXmlName)
{
    TTestContext context;
    TBiblioItemData item;
    item.Key = QStringLiteral("smith 1999");
    // The expected value uses the same two helpers, so this pins how they are joined and not what
    // each returns. The key has a space because XML names do not allow one.
    EXPECT_EQ(item.XMLID(4711), IdToLetters(4711) + '-' + MakeXMLName(item.Key));
    EXPECT_TRUE(item.XMLID(4711).startsWith(IdToLetters(4711) + "-"));
}

// Seeded random records through the text form keep every field, names in
// order and dates with their parts; categories are not written.
TEST(TBiblioItemData, TextFormRoundTrip)
{
    // A fixed seed makes a failing round come back on the next run; the trace gives its number.
    std::mt19937 rng(129);
    for (int n = 0; n < 1000; ++n) {
        SCOPED_TRACE(n);
        const TBiblioItemData item = ItemRandomRecord(rng);
        const QByteArray line = item.ToString();
        // Records are stored one per line, so a line break inside the form would split a record.
        ASSERT_FALSE(line.contains('\n'));
        TBiblioItemData back;
        back.FromString(line);
        ASSERT_TRUE(back.SameFields(item)) << line.toStdString();
        EXPECT_TRUE(back.categories.isEmpty());
        // Writing the record read back must give the same bytes, so the form does not change
        // through repeated saving.
        EXPECT_EQ(back.ToString(), line);
    }
}

// Lines as documents and caches hold them: the form must not drift.
TEST(TBiblioItemData, TextFormMatchesFixtureLines)
{
    QFile json(BiblioData("ten-items.json"));
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    const QJsonArray items = QJsonDocument::fromJson(json.readAll()).array();
    ASSERT_EQ(items.size(), 10);
    QByteArray written;
    for (const QJsonValue& v : items) {
        TBiblioItemData item;
        item.FromCSLItemData(v.toObject());
        // The last line gets its break as well, so the fixture must end with one.
        written += item.ToString() + '\n';
    }
    const QString fixture = BiblioData("item-lines.txt");
    // A missing fixture counts as empty: the test then fails below, but the lines are still
    // written out.
    const QByteArray want = QFile::exists(fixture) ? ReadAll(fixture) : QByteArray();
    // Writes to the build folder and leaves the fixture alone, so a changed form has to be taken
    // over by hand.
    if (written != want)
        WriteAll(QStringLiteral(TEST_BINARY_DIR "/item-lines.txt"), written);
    EXPECT_EQ(written, want) << "written to the build folder for comparison";
    const QList<QByteArray> lines = want.split('\n');
    // The other direction: lines already stored must still read into the right records. The empty
    // piece after the final break is not reached, and value() gives an empty line where the
    // fixture is too short, not an access out of range.
    for (qsizetype i = 0; i < items.size(); ++i) {
        TBiblioItemData item;
        item.FromCSLItemData(items[i].toObject());
        TBiblioItemData back;
        back.FromString(lines.value(i));
        EXPECT_TRUE(back.SameFields(item)) << "item " << i;
    }
}

TEST(TBiblioItemData, KeysOfTheTextFormReadInAnyCase)
{
    TBiblioItemData item;
    // Fields are separated by bars and begin with their key. A name has bars of its own, so it is
    // escaped before it is put inside the outer line. The last part has an unknown key, which must
    // not disturb the others.
    item.FromString("ksmith|ty5|tiA Title|na" + EscapeFormatStr("fSmith|gJohn|i1", true) + "|di" +
                    EscapeFormatStr("d1999,5", true) + "|ZZunknown");
    EXPECT_EQ(item.Key, "smith");
    EXPECT_EQ(item.Typ, 5);
    EXPECT_EQ(item.title, "A Title");
    ASSERT_EQ(item.author.size(), 1);
    EXPECT_EQ(item.author[0].family, "Smith");
    EXPECT_TRUE(item.author[0].isInstitution);
    EXPECT_EQ(item.issued.dateParts, QList<QList<int32_t>>({{1999, 5}}));
}

// Every field CSL-JSON carries comes back; the processor's form leaves
// out dates without parts, whatever their texts.
TEST(TBiblioItemData, CslJsonRoundTrip)
{
    std::mt19937 rng(7);
    for (int n = 0; n < 200; ++n) {
        SCOPED_TRACE(n);
        TBiblioItemData item = ItemRandomRecord(rng);
        // Random types reach 35 and may lie outside the list. Those would be written as "document"
        // and come back as -1, so they are replaced to keep the comparison fair.
        if (item.Typ < 0 || item.Typ >= TBiblioItemData::CslTypes().size())
            item.Typ = 5;  // beyond the list a type is "document", read back as none
        // CSL-JSON has no place for these three name flags.
        for (const auto& f : TBiblioItemData::NameFields())
            for (TCSLName& name : item.*f.member)
                name.commaPrefix = name.staticParticles = name.isInstitution = false;
        item.categories = {QStringLiteral("a"), QStringLiteral("b")};
        TBiblioItemData back;
        back.FromCSLItemData(item.ToCslJson());
        ASSERT_TRUE(back.SameFields(item)) << item.ToString().toStdString() << "\n" << back.ToString().toStdString();
        // CSL-JSON carries categories, unlike the text form. SameFields does not compare them, so
        // they need a check of their own.
        EXPECT_EQ(back.categories, item.categories);
    }
    TBiblioItemData literalOnly;
    literalOnly.Key = QStringLiteral("x");
    // A date with a text but no parts: the processor's object must leave it out, while the full
    // CSL-JSON keeps it.
    literalOnly.issued.literal = QStringLiteral("in press");
    literalOnly.accessed = ItemTestYear(2020);
    EXPECT_FALSE(literalOnly.CSLItemData().contains(QLatin1String("issued")));
    EXPECT_TRUE(literalOnly.CSLItemData().contains(QLatin1String("accessed")));
    EXPECT_TRUE(literalOnly.ToCslJson().contains(QLatin1String("issued")));
    literalOnly.Typ = -1;
    EXPECT_EQ(literalOnly.ToCslJson().value(QLatin1String("type")).toString(), "document");
    TBiblioItemData newer;
    // A type that is not in the list reads as no type, and the item is still taken.
    newer.FromCSLItemData(QJsonObject{{"id", "n"}, {"type", "software"}});
    EXPECT_EQ(newer.Typ, -1);
}

// Copies share the processor object until one is released.
TEST(TBiblioItemData, CopiesShareTheProcessorObject)
{
    TBiblioItemData item;
    item.Key = QStringLiteral("k");
    // Addresses are compared and not contents, since two equal objects would not prove sharing.
    const QJsonObject* first = &item.CSLItemData();
    const TBiblioItemData copy = item;
    EXPECT_EQ(&copy.CSLItemData(), first);
    // The copy still holds the first object here. It therefore stays alive, and the new one cannot
    // happen to get the same address, which makes the last check reliable.
    item.Release();
    EXPECT_NE(&item.CSLItemData(), first);
}

/*
 * Feeds small library files and single strings to the bibliography readers and compares what comes
 * back with fixed expectations. Most tests are tables of rows run in a loop, where SCOPED_TRACE
 * names the row at fault. Files go through LibraryFileReader, which yields CSL-JSON objects, while
 * LatexText and BibTexFormat are also called directly to pin down single steps. Objects are often
 * compared as compact JSON text, which is stable because QJsonObject writes its keys in sorted
 * order. Damage shows in two ways: as the code of an ELibraryFileError, or as a list naming the
 * entries left out.
 */
#include "BiblioTestSupport.h"

#include "support/KeptApplication.h"

#include "reference/biblio/TBiblioItemData.h"
#include "reference/biblio/sources/BibTexFormat.h"
#include "reference/biblio/sources/LatexText.h"
#include "reference/biblio/sources/LibraryFileReader.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// Turns the reader's CSL-JSON objects into records, so that callers compare fields and not JSON
// text. The default source type 5 reads JSON, YAML, BibTeX, RIS and tagged files alike; the table
// in DamagedAndWrongFiles shows that 0 and 1 are narrower.
std::vector<TBiblioItemData> ReadLibraryRecords(const QString& file, int32_t sourceType = 5)
{
    std::vector<TBiblioItemData> records;
    for (const QJsonObject& o : LibraryFileReader::Read(BiblioData(file), sourceType)) {
        // A new record per object keeps fields of the previous item from lingering where the next
        // object lacks them.
        TBiblioItemData item;
        item.FromCSLItemData(o);
        records.push_back(item);
    }
    return records;
}

}  // namespace

// The same ten items in five formats read into identical records.
TEST(LibraryFileReader, FiveFormatsGiveIdenticalRecords)
{
    // The JSON file is the yardstick: the other four are compared with it and not with one
    // another.
    const std::vector<TBiblioItemData> json = ReadLibraryRecords(QStringLiteral("ten-items.json"));
    // Fixes the count first, since two empty lists would otherwise agree and the test would pass
    // without comparing anything.
    ASSERT_EQ(json.size(), 10u);
    for (const char* file : {"ten-items.yaml", "ten-items.bib", "ten-items.ris", "ten-items.enw"}) {
        SCOPED_TRACE(file);
        const std::vector<TBiblioItemData> other = ReadLibraryRecords(QString::fromLatin1(file));
        // Must be an ASSERT: the loop below indexes other by the size of json, so a shorter list
        // would be read past its end.
        ASSERT_EQ(other.size(), json.size());
        for (size_t i = 0; i < json.size(); ++i)
            EXPECT_TRUE(other[i].SameFields(json[i])) << "item " << i << "\n  " << other[i].ToString().toStdString()
                                                      << "\n  " << json[i].ToString().toStdString();
    }
}

// pandoc reads the BibTeX file as the judge. Its differences are its own:
// titles in sentence case, a genre for theses, and the dotless i kept
// under its accent.
TEST(LibraryFileReader, BibTexAgreesWithPandoc)
{
    KeepApplication();
    // findExecutable() gives an empty string when pandoc is not on the search path. The whole test
    // is then skipped, because it has no expectations apart from pandoc's output.
    if (QStandardPaths::findExecutable(QStringLiteral("pandoc")).isEmpty())
        GTEST_SKIP() << "pandoc missing";
    QProcess pandoc;
    pandoc.start(QStringLiteral("pandoc"), {QStringLiteral("-f"), QStringLiteral("bibtex"), QStringLiteral("-t"),
                                            QStringLiteral("csljson"), BiblioData(QStringLiteral("ten-items.bib"))});
    // False both when pandoc did not start and when it is still running after 60 seconds, so the
    // output is read only from a finished process.
    ASSERT_TRUE(pandoc.waitForFinished(60000));
    const QJsonArray theirs = QJsonDocument::fromJson(pandoc.readAllStandardOutput()).array();
    const QList<QJsonObject> ours = LibraryFileReader::Read(BiblioData(QStringLiteral("ten-items.bib")), 1);
    // Items are paired by position below, so both sides must have the same count and list the
    // entries in the same order.
    ASSERT_EQ(qsizetype(ours.size()), theirs.size());
    for (qsizetype i = 0; i < ours.size(); ++i) {
        // Both objects are copies, since the titles are rewritten below before the comparison.
        QJsonObject judge = theirs[i].toObject();
        QJsonObject mine = ours[i];
        SCOPED_TRACE(mine.value(QLatin1String("id")).toString().toStdString());
        // Lower case on both sides removes the difference that pandoc's sentence case makes, while
        // the wording of the titles is still compared.
        for (const char* title : {"title", "container-title"}) {
            judge.insert(QLatin1String(title), judge.value(QLatin1String(title)).toString().toLower());
            mine.insert(QLatin1String(title), mine.value(QLatin1String(title)).toString().toLower());
            // The insert() calls above add an empty string where a key was absent, as for an entry
            // without a container title. Such a key is taken out of both objects again; the choice
            // goes by pandoc's side.
            if (judge.value(QLatin1String(title)).toString().isEmpty()) {
                judge.remove(QLatin1String(title));
                mine.remove(QLatin1String(title));
            }
        }
        QByteArray judgeText = QJsonDocument(judge).toJson(QJsonDocument::Compact);
        // Works on the serialised bytes, where QJsonDocument writes non-ASCII letters as plain
        // UTF-8. Four bytes, the dotless i and the combining acute, become the two of the single
        // letter í.
        judgeText.replace("\xC4\xB1\xCC\x81", "\xC3\xAD");  // dotless i + acute as pandoc leaves it
        // Compares all remaining keys at once, so a variable that only one side has fails as well.
        EXPECT_EQ(QJsonDocument(mine).toJson(QJsonDocument::Compact), judgeText);
    }
}

// The rows pin how accents and commands end. An accent may stand before a letter, a braced letter
// or "\i", and a command word swallows the space after it: "Stra\ss e" gives "Straße" and "\v s"
// gives "š". Grouping braces vanish, "~" becomes U+00A0, and two or three hyphens become an en or
// em dash.
TEST(LibraryFileReader, LatexToUnicode)
{
    struct {
        const char* latex;
        const char* want;
    } cases[] = {
        {R"(M{\"u}ller)", "Müller"},        {R"(\"{U}berlieferung)", "Überlieferung"},
        {R"(Garc{\'\i}a)", "García"},       {R"(\c{c}a \v s \v{S})", "ça š Š"},
        {R"(Stra\ss e)", "Straße"},         {R"({\o}re {\AA}se \l{}\'od\'z)", "øre Åse łódź"},
        {R"(pages 1--2, a---b)", "pages 1–2, a—b"}, {R"(\& 50\% \$ \#1 \_x)", "& 50% $ #1 _x"},
        {R"(\emph{it} and \textbf{bold})", "it and bold"}, {R"(A~B)", "A\u00A0B"},
        {R"({{Braces}} kept out)", "Braces kept out"}, {R"(\~n \^o \`a \=e \.z \u{g} \H{o} \k{a} \r{u})", "ñ ô à ē ż ğ ő ą ů"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.latex);
        EXPECT_EQ(LatexText::ToUnicode(QString::fromUtf8(c.latex)), QString::fromUtf8(c.want));
    }
}

// Names are split at "and" only outside braces, so "{Barnes and Noble} and Kim, Soo" gives two
// names, not three. One comma means family then given name, two commas put the suffix in between,
// and a lower-case word before the family becomes a particle. A name wholly in braces stays whole
// as a literal.
TEST(LibraryFileReader, BibTexNames)
{
    struct {
        const char* names;
        // The keys have to be in alphabetical order here, "family" before "given" before "suffix",
        // because QJsonObject writes them so and the texts are compared byte by byte.
        const char* want;  // CSL-JSON of the names
    } cases[] = {
        {"Doe, Jane and John Smith", R"([{"family":"Doe","given":"Jane"},{"family":"Smith","given":"John"}])"},
        {"Ludwig van Beethoven", R"([{"family":"Beethoven","given":"Ludwig","non-dropping-particle":"van"}])"},
        {"van Gogh, Vincent", R"([{"family":"Gogh","given":"Vincent","non-dropping-particle":"van"}])"},
        {"Ford, Jr., Henry", R"([{"family":"Ford","given":"Henry","suffix":"Jr."}])"},
        {"{World Health Organization}", R"([{"literal":"World Health Organization"}])"},
        {"{Barnes and Noble} and Kim, Soo", R"([{"literal":"Barnes and Noble"},{"family":"Kim","given":"Soo"}])"},
        {"Plato", R"([{"family":"Plato"}])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names);
        QJsonArray names;
        for (const QJsonObject& n : BibTexFormat::Names(QString::fromUtf8(c.names)))
            names.append(n);
        EXPECT_EQ(QJsonDocument(names).toJson(QJsonDocument::Compact), QByteArray(c.want));
    }
}

// A file that is damaged or not of the source's format fails with its
// code; nothing crashes or hangs.
TEST(LibraryFileReader, DamagedAndWrongFiles)
{
    TTestContext context;
    const QString folder = context.TempFolder();
    // The rows that fail split in two: 493 is expected for the absent file and for "library.enl",
    // 494 for content that cannot be read as a format the source type accepts. The same kind of
    // text may pass or fail by source type: RIS text is read with 5 in "noext" but refused with 1
    // in "ris-as-bibtex.ris".
    struct {
        // Also the name of the file on disk, so the extension is part of the case. "noext" has
        // none, and its format has to be found from the content.
        const char* name;
        QByteArray content;
        int32_t sourceType;
        int32_t code;  // 0: reads
    } cases[] = {
        {"broken.json", "[{\"id\": \"a\",", 5, 494},
        {"empty.json", "", 5, 494},
        {"unbalanced.bib", "@book{a, title = {never closed", 5, 494},
        {"deep.bib", "@book{a, title = {" + QByteArray(200, '{') + "}", 5, 494},
        {"noentries.bib", "just text", 5, 494},
        {"bad.yaml", "references: [unclosed", 5, 494},
        {"ris-as-bibtex.ris", "TY  - BOOK\nTI  - T\nER  - \n", 1, 494},
        {"bibtex-as-endnote.bib", "@book{a, title={T}}", 0, 494},
        {"library.enl", "binary", 0, 493},
        {"missing.json", QByteArray(), 5, 493},
        {"tagged.enw", "%0 Book\n%T A\n", 0, 0},
        {"endnote.xml", "<xml><records><record><ref-type name=\"Book\">6</ref-type><contributors><authors>"
                        "<author><style>Doe, Jane</style></author></authors></contributors><titles><title>T</title>"
                        "</titles><dates><year>2005</year></dates><label>doe</label></record></records></xml>",
         0, 0},
        {"noext", "TY  - JOUR\nID  - r1\nTI  - T\nER  - \n", 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder + u'/' + QLatin1String(c.name);
        // This one row is not written, so that Read() meets a path without a file. Wrapping the
        // name in a QByteArrayView compares the characters; two plain char pointers would compare
        // addresses.
        if (QByteArrayView(c.name) != "missing.json")
            WriteAll(path, c.content);
        // Both outcomes are checked against the code: a row that reads although it should fail
        // stops matching 0 in the try block, and a row that throws although it should read differs
        // from 0 in the handler. Another exception type is not caught here and fails the test.
        try {
            const QList<QJsonObject> items = LibraryFileReader::Read(path, c.sourceType);
            EXPECT_EQ(c.code, 0);
            EXPECT_FALSE(items.isEmpty());
        } catch (const ELibraryFileError& e) {
            EXPECT_EQ(e.Code, c.code) << e.what();
        }
    }
    // Reads the file that the loop above wrote, so it has to come after it. The loop only asks for
    // some item; this checks the content, such as the name taken from inside the style element and
    // the year turned into a number.
    const QList<QJsonObject> xml = LibraryFileReader::Read(folder + QStringLiteral("/endnote.xml"), 0);
    EXPECT_EQ(QJsonDocument(xml.first()).toJson(QJsonDocument::Compact),
              R"({"author":[{"family":"Doe","given":"Jane"}],"id":"doe","issued":{"date-parts":[[2005]]},"title":"T","type":"book"})");
}

namespace {

// Entries "k1" ... whose titles open a brace that never closes, one a line.
QByteArray BibTexOpenTitles(int count)
{
    QByteArray bib;
    for (int i = 1; i <= count; ++i)
        bib += "@book{k" + QByteArray::number(i) + ", title = {open\n";
    return bib;
}

QStringList BibTexOpenTitleKeys(int count)
{
    QStringList keys;
    // arg() replaces both places of %1 with the same number, since key number and line number are
    // equal.
    for (int i = 1; i <= count; ++i)
        keys << QStringLiteral("k%1 (line %1)").arg(i);
    return keys;
}

}  // namespace

// A value never runs into the next entry or past the file's end: the entry
// it belongs to is named with its line and left out, the sound ones stay.
TEST(LibraryFileReader, BibTexDamagedEntryIsNamedAndTheOthersKept)
{
    // In the first row the title opens two braces and closes one, so the "}" meant for the entry
    // only closes the title. The entry is thus still open when "@book{second" comes, and the
    // reader has to give up "first" and still read "second" from its own start.
    struct {
        const char* name;
        QByteArray bib;
        std::vector<const char*> titles;  // of the items read, in order
        QStringList damaged;
    } cases[] = {
        {"unbalanced brace before a sound entry",
         "@book{first,\n  title = {An {Unbalanced Title},\n  year = 2000,\n  publisher = Nowhere\n}\n\n"
         "@book{second,\n  title = {Sound},\n  year = 2001\n}\n",
         {"Sound"}, {"first (line 1)"}},
        {"unterminated quote before a sound entry",
         "@book{first, title = \"Open\n  @article{second, title = {Sound}}\n",
         {"Sound"}, {"first (line 1)"}},
        {"brace never closed in the last entry",
         "@book{first, title = {Sound}}\n\n@book{last,\n title = {never closed\n",
         {"Sound"}, {"last (line 3)"}},
        {"nested braces that balance",
         "@book{one,\n  title = {An {Important} Title},\n  year = 2000\n}\n",
         {"An Important Title"}, {}},
        {"@ inside a line of a value",
         "@book{one, title = {Mail me @ home}}\n",
         {"Mail me @ home"}, {}},
        // An "@" starts an entry only outside braces and quotes.
        {"@ at a line start inside braces",
         "@misc{at2003,\n  title = {Written to\n  @alan on the list},\n  year = 2003\n}\n"
         "@misc{after2004, title = {After}, year = 2004}\n",
         {"Written to @alan on the list", "After"}, {}},
        {"@ at a line start inside quotes",
         "@misc{at2003,\n  title = \"Written to\n@alan on the list\",\n  year = 2003\n}\n"
         "@misc{after2004, title = {After}, year = 2004}\n",
         {"Written to @alan on the list", "After"}, {}},
        {"an entry written inside a braced value",
         "@misc{one,\n  title = {See\n@book{x} there}\n}\n@misc{two, title = {After}}\n",
         {"See @bookx there", "After"}, {}},
        {"brace closed late, in the entries after it",
         "@book{first,\n  title = {Late {{closed},\n  year = 2000\n}\n"
         "@book{second, title = {Sound}}\n@book{third, title = {Also sound}}\n",
         {"Sound", "Also sound"}, {"first (line 1)"}},
        {"brace never closed before a sound entry",
         "@book{first,\n  title = {never closed,\n  year = 2000\n\n@book{second, title = {Sound}}\n",
         {"Sound"}, {"first (line 1)"}},
        {"braces left open in many entries", BibTexOpenTitles(70) + "@book{sound, title = {Sound}}\n", {"Sound"},
         BibTexOpenTitleKeys(70)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList damaged;
        // Damage does not make this call fail: the sound items are returned and the others named
        // through the pointer. LibraryFileReader::Read differs when nothing sound is left, as
        // "unbalanced.bib" above is refused with 494.
        const QList<QJsonObject> items = BibTexFormat::Read(c.bib, &damaged);
        QStringList titles, expected;
        for (const QJsonObject& item : items)
            titles << item.value(QLatin1String("title")).toString();
        for (const char* title : c.titles)
            expected << QString::fromUtf8(title);
        // Whole lists are compared, so an extra item, a lost one or a changed order fails too.
        EXPECT_EQ(titles, expected);
        EXPECT_EQ(damaged, c.damaged);
    }
}

namespace {

// A variable of an item as compact JSON text (a string as itself); titles
// in lower case, since pandoc makes them sentence case.
QString LibraryVariable(const QJsonObject& item, const char* variable)
{
    // value() gives an undefined value for an absent key, which the last line turns into an empty
    // string.
    const QJsonValue value = item.value(QLatin1String(variable));
    if (value.isString()) {
        const QString text = value.toString();
        // The ending covers both "title" and "container-title". Expected texts for these two must
        // therefore be in lower case.
        return QByteArrayView(variable).endsWith("title") ? text.toLower() : text;
    }
    // A QJsonDocument holds only an array or an object, hence the choice. Any other kind of value
    // becomes an empty object and prints as "{}", so this suits variables that are strings, arrays
    // or objects.
    const QJsonDocument doc = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    return value.isUndefined() ? QString() : QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
}

// Returns the first item with this id, or an empty object when there is none. LibraryVariable then
// gives an empty string, so a lost entry shows as a failed row and not as a crash.
QJsonObject LibraryItemById(const QList<QJsonObject>& items, const char* id)
{
    for (const QJsonObject& item : items)
        if (item.value(QLatin1String("id")).toString() == QLatin1String(id))
            return item;
    return {};
}

}  // namespace

// Library files made elsewhere: crossref, spacing and quotation commands,
// math, "\hyphen", book subtitles, biblatex type keys and keyed names read
// as pandoc reads them. Each row holds what pandoc makes of the case (its
// printed text for the math, which its CSL-JSON keeps as TeX); with pandoc
// at hand the rows it converts in CSL-JSON are checked against it as well.
TEST(LibraryFileReader, FilesMadeElsewhereReadAsPandocReadsThem)
{
    KeepApplication();
    const QString file = BiblioData(QStringLiteral("made-elsewhere.bib"));
    const QList<QJsonObject> ours = LibraryFileReader::Read(file, 1);
    struct {
        const char* name;
        const char* id;
        const char* variable;
        // Titles are given in lower case to match LibraryVariable; publisher, place and genre keep
        // their case.
        const char* want;
        // When false, the row is compared with the expected text alone, even if pandoc is
        // installed.
        bool pandocJson;  // pandoc's CSL-JSON holds the same
    } cases[] = {
        {"crossref: the parent's title and subtitle", "westfahl:space", "container-title",
         "space and beyond: the frontier theme in science fiction", true},
        {"crossref: the parent's editor", "westfahl:space", "editor", R"([{"family":"Westfahl","given":"Gary"}])", true},
        {"crossref: the parent's publisher", "westfahl:space", "publisher", "Greenwood", true},
        {"crossref: the parent's place", "westfahl:space", "publisher-place", "Westport, Conn.", true},
        {"crossref: the parent's date", "westfahl:space", "issued", R"({"date-parts":[[2000]]})", true},
        {"crossref: the entry's own title", "westfahl:space", "title", "the true frontier", true},
        {"\\, a thin space in names", "dante", "author",
         "[{\"literal\":\"DANTE,\u00A0e.\u2006V.\"},{\"family\":\"Goossens\",\"given\":\"M.\u2006H.\"}]", true},
        {"\\, and \\hyphen in a title", "dante", "title", "die tex\u2006welt x-y", true},
        {"\\enquote, \\mkbibquote, babel's quotes, nested", "quotes", "title",
         "“quoted” and “mk” and “babel” and “outer ‘inner’”", true},
        {"math", "math", "title", "a≠b and 2^(2²) and 10⁻³ and x₁ and α + β ≤ γ", false},
        {"booksubtitle and booktitleaddon", "addon", "container-title", "book: sub. addon", true},
        {"a biblatex type key", "typekey", "genre", "PhD thesis", true},
        {"a patent type key", "patent", "genre", "French patent request", true},
        {"a type that is no key", "typetext", "genre", "Habilitationsschrift", true},
        {"@mastersthesis without a type", "masters", "genre", "Master’s thesis", true},
        {"biblatex's keyed names", "keyed", "author",
         R"([{"dropping-particle":"de","family":"Gaulle","given":"Charles"},)"
         R"({"family":"Gogh","given":"Vincent","non-dropping-particle":"van"}])", true},
    };
    // Stays empty without pandoc. Unlike BibTexAgreesWithPandoc this test is not skipped then,
    // because the table carries its own expectations.
    QList<QJsonObject> theirs;
    if (!QStandardPaths::findExecutable(QStringLiteral("pandoc")).isEmpty()) {
        QProcess pandoc;
        pandoc.start(QStringLiteral("pandoc"),
                     {QStringLiteral("-f"), QStringLiteral("biblatex"), QStringLiteral("-t"), QStringLiteral("csljson"), file});
        ASSERT_TRUE(pandoc.waitForFinished(60000));
        for (const QJsonValue& item : QJsonDocument::fromJson(pandoc.readAllStandardOutput()).array())
            theirs << item.toObject();
        // Also catches a pandoc run that printed nothing usable: an empty list would otherwise
        // look like a missing pandoc, and its checks would be passed over silently.
        ASSERT_EQ(theirs.size(), ours.size());
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Items are found by id on both sides, so their order need not agree.
        const QString mine = LibraryVariable(LibraryItemById(ours, c.id), c.variable);
        EXPECT_EQ(mine, QString::fromUtf8(c.want));
        if (c.pandocJson && !theirs.isEmpty())
            EXPECT_EQ(mine, LibraryVariable(LibraryItemById(theirs, c.id), c.variable)) << "pandoc differs";
    }
}

// A RIS file cut in its last record: the record is left out and named, the
// others are kept.
TEST(LibraryFileReader, RisRecordCutShortIsNamed)
{
    struct {
        const char* name;
        QByteArray ris;
        QStringList titles;
        QStringList damaged;
    } cases[] = {
        {"whole", "TY  - BOOK\nID  - one\nTI  - First\nER  - \n", {"First"}, {}},
        {"cut after its ID", "TY  - BOOK\nID  - one\nTI  - First\nER  - \n\nTY  - BOOK\nID  - two\nTI  - Sec",
         {"First"}, {"two (line 6)"}},
        {"cut before its ID", "TY  - BOOK\nTI  - First\nER  - \nTY  - JOUR\r\nTI  - Second\r\nAU  - Doe, J",
         {"First"}, {"Second (line 4)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList damaged;
        QStringList titles;
        // The format is passed in, so the bytes are parsed as RIS with no file name or detection
        // involved.
        for (const QJsonObject& item : LibraryFileReader::ReadFormat(LibraryFileReader::TLibraryFormat::Ris, c.ris, &damaged))
            titles << item.value(QLatin1String("title")).toString();
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(damaged, c.damaged);
    }
}

/*
 * Checks TFontTable, which keeps numbered font names in one text of the form |number|name|, with
 * blanks in names stored as U+0002. TTextRules works out the same answers by plain searches in
 * such a text, and a random test compares the two step by step. The other tests cover numbering,
 * refused names, damaged tables, and reading and writing the "Fonts" part of a container, where
 * ReadFonts also repairs tables by version.
 */
#include "document/format/templates/TFontTable.h"
#include "document/container/TQRXMainFileText.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Sets the text directly, past the repairs of ReadFonts, so that damaged tables can be tested as
// they are.
TFontTable TableOf(const QString& fonts)
{
    TFontTable table;
    table.Fonts = fonts;
    return table;
}

std::unique_ptr<TQRXMainFileText> ContainerWithFonts(const QByteArray& part)
{
    auto container = TQRXMainFileText::CreateVirtual();
    container->WritePart("Fonts", part);
    return container;
}

// The table's rules read straight off its text, as the table answered
// before it kept an index.
struct TTextRules {
    // Returns the number between the bar at barPos and the bar before it, or 0 if there is none
    // above zero. In "|12|Arial|" with barPos 3, the earlier bar is at 0, so the text from 1 to 2
    // gives 12.
    static int32_t NumberBefore(const QString& table, qsizetype barPos)
    {
        // start is 0 when no earlier bar exists and equals barPos when two bars touch. At barPos 0
        // the search would begin at the end of the text, so that result is thrown away below.
        const qsizetype start = table.lastIndexOf(u'|', barPos - 1) + 1;
        if (barPos <= 0 || start == 0 || start >= barPos)
            return 0;
        bool ok = false;
        const int32_t number = table.mid(start, barPos - start).toInt(&ok);
        return ok && number > 0 ? number : 0;
    }

    // Returns the name's number and appends a new entry if there is none. In "|02|A|" the name A
    // gives 2, although a search for number 2 looks for "|2|" and finds nothing.
    static int32_t FontToID(QString& table, const QString& name)
    {
        // Comes before the name is checked, so even a refused name turns an empty table into a
        // single bar.
        if (table.isEmpty())
            table = "|";
        if (name.isEmpty() || name.contains(u'|'))
            return -1;
        QString stored = name;
        stored.replace(u' ', u'\x02');
        const QString key = "|" + stored + "|";
        // A match counts just when a number stands before it: in "|1|Times|" the name "1" matches
        // at 0, where nothing precedes it, and is skipped. Going on from at + 1 allows the closing
        // bar of one match to open the next.
        for (qsizetype at = table.indexOf(key); at >= 0; at = table.indexOf(key, at + 1))
            if (const int32_t id = NumberBefore(table, at); id > 0)
                return id;
        // Takes the smallest number not found between two bars, even as a name: in "|1|2|" the 2
        // is a name, yet the new entry gets 3.
        int32_t id = 1;
        while (table.contains("|" + QString::number(id) + "|"))
            ++id;
        // Without this bar an unclosed last name would run into the new number.
        if (!table.endsWith(u'|'))
            table += u'|';
        table += QString::number(id) + "|" + stored + "|";
        return id;
    }

    static QString IDToFontStr(const QString& table, int32_t id)
    {
        // "-1" may stand in a damaged text, so negative numbers are refused before the search.
        if (id < 0)
            return QString();
        const QString key = "|" + QString::number(id) + "|";
        const qsizetype at = table.indexOf(key);
        if (at < 0)
            return QString();
        // If the closing bar is missing, the name reaches to the end of the text.
        const qsizetype end = table.indexOf(u'|', at + key.size());
        QString f = table.mid(at + key.size(), end < 0 ? -1 : end - at - key.size());
        return f.replace(u'\x02', u' ');
    }
};

}  // namespace

// Look-ups go through an index of the text; random tables, damaged ones
// among them, and changes of the text from outside between look-ups must
// give the answers the text itself gives.
TEST(TFontTable, IndexAnswersAsTheText)
{
    // Bars appear three times to make well-formed entries likelier. Pieces such as "02", "+3" and
    // " 4" test what still counts as a number.
    const QString pieces[] = {"|", "|", "|", "1", "2", "3", "12", "02", "+3", " 4", "-1", "0", "A", "B", "A B",
                              "B\x02C", "Times", "", "x|"};
    const QString names[] = {"A", "B", "A B", "B C", "Times", "1", "2", "12", "New", "Other", "", "a|b"};
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        // A fixed seed gives the same run each time, so the traced seed and step are enough to
        // repeat a failure.
        std::mt19937 rng(seed);
        auto pick = [&](const auto& list) { return list[rng() % std::size(list)]; };
        QString text;
        for (int i = int(rng() % 12); i > 0; --i)
            text += pick(pieces);
        TFontTable table = TableOf(text);
        for (int step = 0; step < 40; ++step) {
            SCOPED_TRACE(step);
            switch (rng() % 4) {
            case 0: {
                const QString name = pick(names);
                // Both sides may append an entry, so the texts are compared right after the
                // answers. A mismatch ends the test, as later steps would build on tables that
                // differ.
                ASSERT_EQ(table.FontToID(name), TTextRules::FontToID(text, name));
                ASSERT_EQ(table.Fonts, text);
                break;
            }
            case 1: {
                // Ranges from -1 to 14, which includes the refused negative number and the 0.
                const int32_t id = int32_t(rng() % 16) - 1;
                ASSERT_EQ(table.IDToFontStr(id), TTextRules::IDToFontStr(text, id));
                break;
            }
            case 2: {
                const QString piece = pick(pieces);  // changed in place
                text += piece;
                table.Fonts += piece;
                break;
            }
            default: {
                const QString copy = text;  // the same text, shared anew
                table.Fonts = copy;
                break;
            }
            }
        }
    }
}

TEST(TFontTable, NewNamesGetTheSmallestFreeNumber)
{
    // An empty text and a single bar are both an empty table and must lead to the same entries.
    for (const QString start : {QString(), QStringLiteral("|")}) {
        SCOPED_TRACE(start.toStdString());
        TFontTable table = TableOf(start);
        EXPECT_EQ(table.FontToID("Times New Roman"), 1);
        EXPECT_EQ(table.Fonts, QString("|1|Times\x02New\x02Roman|"));
        EXPECT_EQ(table.IDToFontStr(1), "Times New Roman");
        EXPECT_EQ(table.FontToID("Arial"), 2);
        EXPECT_EQ(table.FontToID("Times New Roman"), 1);
        EXPECT_EQ(table.Fonts, QString("|1|Times\x02New\x02Roman|2|Arial|"));
    }

    // 2 is missing between the entries and is used first; after that 4 is the next free number.
    TFontTable gap = TableOf("|1|A|3|C|");
    EXPECT_EQ(gap.FontToID("D"), 2);
    EXPECT_EQ(gap.IDToFontStr(2), "D");
    EXPECT_EQ(gap.FontToID("E"), 4);
}

TEST(TFontTable, LooksUpNamesByNumber)
{
    const TFontTable table = TableOf("|1|Times\x02New\x02Roman|12|Arial|");
    // The number is matched with its bars, so 2 is not found inside "|12|".
    struct { const char* name; int32_t id; QString want; } cases[] = {
        {"first", 1, "Times New Roman"},
        {"two digits", 12, "Arial"},
        {"prefix of another number", 2, ""},
        {"unknown", 5, ""},
        {"negative", -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled beforehand to show that a failed look-up empties the name and returns length 0.
        QString name = "stale";
        EXPECT_EQ(table.IDToFont(c.id, name), c.want.size());
        EXPECT_EQ(name, c.want);
        EXPECT_EQ(table.IDToFontStr(c.id), c.want);
    }
}

// A bar inside a name would read back as a separator and shift every entry
// behind it; such names are refused instead.
TEST(TFontTable, RefusesNamesTheTableCannotHold)
{
    TFontTable table = TableOf("|1|Arial|");
    EXPECT_EQ(table.FontToID(""), -1);
    EXPECT_EQ(table.FontToID("Odd|Font"), -1);
    EXPECT_EQ(table.Fonts, "|1|Arial|");
    // Gets 2, so the two refused names before it used up no number.
    EXPECT_EQ(table.FontToID("Odd}Font"), 2);
    EXPECT_EQ(table.IDToFontStr(2), "Odd}Font");
}

// A table whose last entry lost its closing bar used to take the next entry
// as part of that name, so the new number could never be found again.
TEST(TFontTable, DamagedLastEntryKeepsNewEntriesReadable)
{
    TFontTable table = TableOf("|1|Times");
    EXPECT_EQ(table.IDToFontStr(1), "Times");
    // The missing bar is added first, which gives "|1|Times|2|Arial|".
    EXPECT_EQ(table.FontToID("Arial"), 2);
    EXPECT_EQ(table.IDToFontStr(2), "Arial");
    EXPECT_EQ(table.FontToID("Arial"), 2);
    EXPECT_EQ(table.IDToFontStr(1), "Times");
}

TEST(TFontTable, ReadFontsRepairsOlderTables)
{
    TTestContext test;
    // Dots become U+0002 up to version 60400, and blanks do so as well at 30001. Text before the
    // first numbered entry is cut off, but a text without a bar is kept, and an empty part gives a
    // single bar. The literal is split before "cole" because the c would otherwise be read as part
    // of the hex escape.
    struct { const char* name; QByteArray part; uint32_t version; QString want; } cases[] = {
        {"current", "|1|Times New.Roman|", 100400, "|1|Times New.Roman|"},
        {"dots up to 6.04", "|1|Times.New.Roman|", 60400, "|1|Times\x02New\x02Roman|"},
        {"dots kept after 6.04", "|1|Times.New|", 60401, "|1|Times.New|"},
        {"blanks up to 3.00.01", "|1|Times New.Roman|", 30001, "|1|Times\x02New\x02Roman|"},
        {"junk before the first entry", "xy|z|1|Arial|", 100400, "|1|Arial|"},
        {"doubled leading bar", "||1|Arial|", 100400, "|1|Arial|"},
        {"junk without a bar", "junk", 100400, "junk"},
        {"empty part", "", 100400, "|"},
        {"UTF-8 names", "|1|Gentium\x02Plus|2|\xC3\x89" "cole|", 100400, QString("|1|Gentium\x02Plus|2|\u00C9cole|")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with an entry that must be gone afterwards, since reading replaces the table.
        TFontTable table = TableOf("|9|Stale|");
        table.ReadFonts(*ContainerWithFonts(c.part), c.version);
        EXPECT_EQ(table.Fonts, c.want);
    }

    TFontTable legacy;
    legacy.ReadFonts(*ContainerWithFonts("|1|Times.New.Roman|"), 60400);
    EXPECT_EQ(legacy.IDToFontStr(1), "Times New Roman");
}

// The document learns its version from the Format part, which is read after
// the table: the repairs can be applied again once the version is known.
TEST(TFontTable, RepairsApplyAgainOnceTheVersionIsKnown)
{
    TTestContext test;
    const auto container = ContainerWithFonts("|1|Times.New Roman|");
    TFontTable early;
    // Read as a current table, so the dot stays until the repair below.
    early.ReadFonts(*container, 100400);
    EXPECT_EQ(early.IDToFontStr(1), "Times.New Roman");

    early.RepairLegacyFonts(30000);
    TFontTable direct;
    direct.ReadFonts(*container, 30000);
    EXPECT_EQ(early.Fonts, direct.Fonts);
    // A second repair must change nothing, because it may run on a table that is already repaired.
    early.RepairLegacyFonts(30000);
    EXPECT_EQ(early.Fonts, direct.Fonts);
    EXPECT_EQ(early.IDToFontStr(1), "Times New Roman");

    // Reading again (from a converted copy) replaces the table.
    early.ReadFonts(*ContainerWithFonts("|4|Arial|"), 100400);
    EXPECT_EQ(early.Fonts, "|4|Arial|");
}

TEST(TFontTable, WrittenTableReadsBack)
{
    TTestContext test;
    TFontTable table;
    table.FontToID("Times New Roman");
    // A name outside ASCII shows that the part is written and read as UTF-8.
    table.FontToID(QString::fromUtf8("Noto Sans \xE0\xA4\xA6\xE0\xA5\x87"));
    auto container = TQRXMainFileText::CreateVirtual();
    table.WriteFonts(*container);
    EXPECT_EQ(container->ReadPart("Fonts"), table.Fonts.toUtf8());

    TFontTable back;
    back.ReadFonts(*container, 100400);
    EXPECT_EQ(back.Fonts, table.Fonts);
}

/*
 * Checks the data behind the character map's block list: the Unicode block table, the script
 * ranges and the blocks read from a user's text file. The first two are walked row by row and
 * compared with ICU, limited to characters assigned up to Unicode 12.1. The user file cases write
 * a small file, load it into a fresh TCharmapBlocks and compare the resulting ranges as text.
 */
#include "editor/charmap/TCharmapBlocks.h"
#include "resources/UnicodeBlockTable.h"
#include "support/TTestContext.h"

#include <QFile>
#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

// The block table and the script data are checked against ICU, whose
// character database is another reading of the same Unicode data.
namespace {

// ICU reports the version that introduced a character, or all zeros for an unassigned one. Age
// 12.1 passes and 13.0 does not, so a newer ICU does not make the tests expect characters the data
// leaves out.
bool AssignedBy12_1(UChar32 c)
{
    UVersionInfo age;
    u_charAge(c, age);
    return (age[0] != 0 || age[1] != 0) && (age[0] < 12 || (age[0] == 12 && age[1] <= 1));
}

// "Latin-1 Supplement" and "Latin_1_Supplement" alike.
QString Normalised(QString name)
{
    return name.replace(u' ', u'_').replace(u'-', u'_').toLower();
}

// The long property name has underscores where the table has spaces or hyphens, so callers compare
// it with a table name only after Normalised.
QString IcuBlockName(UChar32 c)
{
    const auto block = UBlockCode(u_getIntPropertyValue(c, UCHAR_BLOCK));
    return QString::fromLatin1(u_getPropertyValueName(UCHAR_BLOCK, block, U_LONG_PROPERTY_NAME));
}

QString IcuScriptName(UChar32 c)
{
    UErrorCode error = U_ZERO_ERROR;
    return QString::fromLatin1(uscript_getName(uscript_getScript(c, &error)));
}

}  // namespace

TEST(UnicodeBlockTable, RowsAreTheStandardBlocksWithTheJoinedLatinAndCyrillic)
{
    const auto table = UnicodeBlockTable();
    ASSERT_EQ(table.size(), 293u);
    EXPECT_EQ(QString::fromLatin1(table.front().Name), "Latin");
    EXPECT_EQ(table.front().First, 0x20u);
    EXPECT_EQ(table.front().Last, 0x24Fu);
    EXPECT_EQ(QString::fromLatin1(table.back().Name), "Supplementary Private Use Area-B");
    bool cyrillic = false;
    // Row 0 is left out because it joins several ICU blocks, U+0020 to U+024F, and has been
    // checked by its limits above.
    for (size_t i = 1; i < table.size(); ++i) {
        const TUnicodeBlockRow& row = table[i];
        SCOPED_TRACE(row.Name);
        const QString name = QString::fromLatin1(row.Name);
        EXPECT_FALSE(name.contains("Surrogates"));
        // Rows ascend and do not overlap, though gaps between them are allowed.
        EXPECT_GT(row.First, table[i - 1].Last);
        if (name == "Cyrillic") {
            cyrillic = true;
            EXPECT_EQ(row.First, 0x400u);
            EXPECT_EQ(row.Last, 0x52Fu);
            // This row joins two ICU blocks, 0x400 to 0x4FF and 0x500 to 0x52F, so the comparison
            // by a single ICU name below would fail for it.
            continue;
        }
        EXPECT_EQ(Normalised(IcuBlockName(UChar32(row.First))), Normalised(name));
        // Both ends lie in one ICU block and the neighbours on either side lie outside it, so the
        // row covers that block exactly. A row ending one code point early would fail at Last + 1.
        EXPECT_EQ(IcuBlockName(UChar32(row.Last)), IcuBlockName(UChar32(row.First)));
        EXPECT_NE(IcuBlockName(UChar32(row.Last + 1)), IcuBlockName(UChar32(row.First)));
        EXPECT_NE(IcuBlockName(UChar32(row.First - 1)), IcuBlockName(UChar32(row.First)));
        bool assigned = false;
        // One assigned character is enough, so the scan stops at the first hit.
        for (uint32_t c = row.First; c <= row.Last && !assigned; ++c)
            assigned = AssignedBy12_1(UChar32(c));
        EXPECT_TRUE(assigned) << "a block of a later version";
    }
    EXPECT_TRUE(cyrillic);
}

TEST(UnicodeBlockTable, ScriptsHoldEveryCharacterOf12_1UnderItsScript)
{
    TTestContext t;
    const TCharmapBlocks blocks;
    const int32_t first = blocks.ScriptBlocksStart();
    // The script blocks form one run of indexes that ends just before the existing blocks begin.
    const int32_t last = blocks.ExistingBlocksStart() - 1;
    ASSERT_EQ(last - first + 1, 152);
    EXPECT_EQ(blocks.Block(first).Name, "Common");
    EXPECT_EQ(blocks.Block(last).Name, "Wancho");
    int64_t listed = 0;
    int32_t runs = 0;
    QStringList names;
    for (int32_t b = first; b <= last; ++b) {
        const TCharmapBlock& block = blocks.Block(b);
        SCOPED_TRACE(block.Name.toStdString());
        names << block.Name;
        runs += int32_t(block.Ranges.size());
        for (const TUnicodeRange& r : block.Ranges)
            for (uint32_t c = r.C1; c < r.C1 + r.Count; ++c) {
                ASSERT_GE(c, 0x20u);
                ASSERT_TRUE(AssignedBy12_1(UChar32(c))) << c;
                // Block names carry spaces where ICU has underscores: "Canadian Aboriginal" is
                // compared as "Canadian_Aboriginal".
                ASSERT_EQ(IcuScriptName(UChar32(c)), QString(block.Name).replace(u' ', u'_')) << c;
                ++listed;
            }
    }
    EXPECT_TRUE(names.contains("Canadian Aboriginal"));
    EXPECT_TRUE(names.contains("Phags Pa"));
    // The ranges of all script blocks together must be as many as the runs in the data, so a run
    // that was dropped or split shows up here.
    EXPECT_EQ(runs, UnicodeScriptRunCount());
    // The loop above finds characters under a wrong script; this count finds missing ones, since a
    // character absent from the data lowers listed. Private use code points and surrogates have an
    // age but the script Unknown, so they are not expected.
    int64_t expected = 0;
    for (UChar32 c = 0x20; c <= 0x10FFFF; ++c) {
        UErrorCode error = U_ZERO_ERROR;
        if (AssignedBy12_1(c) && uscript_getScript(c, &error) != USCRIPT_UNKNOWN)
            ++expected;
    }
    EXPECT_EQ(listed, expected);
}

TEST(TCharmapBlocks, ScriptDataEndingInsideARecordKeepsWhatWasWhole)
{
    TTestContext t;
    TCharmapBlocks blocks;
    // The constructor has already loaded the scripts. ReadScripts appends to them, so the blocks
    // read from the shortened data start at this index.
    const int32_t before = int32_t(blocks.Blocks().size());
    const QByteArray data = UnicodeScriptsResource();
    blocks.ReadScripts(data.left(data.indexOf("Latin") + 20));  // "Common" whole, "Latin" cut in its runs
    ASSERT_EQ(int32_t(blocks.Blocks().size()), before + 2);
    // The appended "Common" must have as many ranges as the one loaded from the complete data.
    // "Latin" stays in the list although its runs were cut off.
    EXPECT_EQ(blocks.Block(before).Ranges.size(), blocks.Block(blocks.ScriptBlocksStart()).Ranges.size());
    EXPECT_EQ(blocks.Block(before + 1).Name, "Latin");
}

TEST(TCharmapBlocks, UserFileLinesAndPieces)
{
    TTestContext t;
    // Numbers are hexadecimal, pieces are separated by semicolons, and a start below U+0020 is
    // raised to it. So "Space = 0..20" leaves 20-20, while "Controls = 0..1F" ends below the
    // raised start and yields no block. In the last case 42..41 is dropped without affecting the
    // pieces around it.
    struct {
        const char* name;
        QByteArray file;
        QStringList blocks;  // "name: first-last first-last"
    } cases[] = {
        {"comment, two ranges, a piece below the raised start, a lone space",
         "# my blocks\nGreek basics = 0391..03A9; 03B1..03C9\nControls = 0..1F\nSpace = 0..20\n",
         {"Greek basics: 391-3a9 3b1-3c9", "Space: 20-20"}},
        {"one valid line", "\n  Arrows=2190..21FF  \nno equals sign\n = 41\n", {"Arrows: 2190-21ff"}},
        {"blank before the dots: invalid start, counted as U+0020", "Low = 0041 ..005A\n", {"Low: 20-5a"}},
        {"blanks on both sides: invalid end, skipped", "None = 0041 .. 005A\n", {}},
        {"single code points; an invalid one counts as U+0020; an end before the start",
         "Mixed = 41; zz; 42..41; 43\n", {"Mixed: 41-41 20-20 43-43"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = t.TempFolder() + "/UnicodeBlocks.txt";
        QFile file(path);
        // The cases share one path, so the previous content has to be truncated. The file is
        // closed before loading, which flushes the written bytes to disk.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.file);
        file.close();
        TCharmapBlocks blocks;
        blocks.LoadUserBlocks(path);
        QStringList got;
        for (int32_t b = blocks.UserBlocksStart(); b < int32_t(blocks.Blocks().size()); ++b) {
            QString s = blocks.Block(b).Name + ":";
            // Ranges store a start and a count, so the last code point is C1 + Count - 1: 3b1 with
            // 25 characters prints as 3b1-3c9.
            for (const TUnicodeRange& r : blocks.Block(b).Ranges)
                s += QStringLiteral(" %1-%2").arg(r.C1, 0, 16).arg(r.C1 + r.Count - 1, 0, 16);
            got << s;
        }
        EXPECT_EQ(got, c.blocks);
        EXPECT_EQ(blocks.HasUserBlocks(), !c.blocks.isEmpty());
    }
    // A file that cannot be found leaves the map without user blocks, the same as a file without a
    // valid line.
    TCharmapBlocks none;
    none.LoadUserBlocks(t.TempFolder() + "/missing.txt");
    EXPECT_FALSE(none.HasUserBlocks());
}

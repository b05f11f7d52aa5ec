// The one direction rule of every import: language tags and ids, the first
// strong letter, and the alignment a right-to-left paragraph takes.
#include "core/tables/LanguageData.h"
#include "core/tables/TLanguageArray.h"
#include "core/tables/WritingDirection.h"
#include "support/TTestContext.h"

#include <QString>
#include <gtest/gtest.h>

TEST(WritingDirection, LanguageTags)
{
    struct {
        const char* tag;
        bool rightToLeft;
    } cases[] = {
        {"ar", true}, {"AR", true}, {"ar_EG", true}, {"he", true}, {"syr", true}, {"ur", true}, {"yi", true},
        {"fa", true}, {"ps", true}, {"sd-Arab", true}, {"pa-Arab", true}, {"az-Arab-IR", true},
        {"en", false}, {"grc", false}, {"la", false}, {"syr-Latn", false}, {"", false}, {"arx", false},
        // three-letter codes, bibliographic and terminological, and retired ones
        {"ara", true}, {"heb", true}, {"per", true}, {"fas", true}, {"urd", true}, {"yid", true},
        {"hbo", true}, {"syc", true}, {"div", true}, {"pus", true}, {"iw", true}, {" heb ", true},
        {"heb-Latn", false}, {"lat", false}, {"gre", false}, {"eng", false}, {"arm", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(LanguageTagIsRightToLeft(QString::fromUtf8(c.tag)), c.rightToLeft);
    }
}

// The language table marks the names of its right-to-left languages (an
// Arabic, Hebrew, Urdu, Persian, Syriac or Divehi row ends with a
// left-to-right mark); the codes of all of them read right to left, and
// beyond them only those of other languages written in Arabic or Hebrew
// script.
TEST(WritingDirection, CodesOfTheLanguageTableAgreeWithItsMarks)
{
    TTestContext test;
    int32_t marked = 0;
    for (const TLanguageRow& row : LanguageRows) {
        if (!row.N.endsWith(QChar(0x200E)))
            continue;
        ++marked;
        const QByteArray code = TLanguageArray::GetISO639Simple(row.ID);
        SCOPED_TRACE(row.N.toString().toStdString() + " " + code.toStdString());
        EXPECT_TRUE(LanguageTagIsRightToLeft(QString::fromLatin1(code)));
    }
    EXPECT_EQ(marked, 27);
    struct {
        int32_t id;
        bool rightToLeft;
    } others[] = {
        {1123, true},   // Pashto
        {1085, true},   // Yiddish
        {1152, true},   // Uyghur
        {2137, true},   // Sindhi (Pakistan)
        {1033, false},  // English
        {1142, false},  // Latin
        {-257, false},  // Ancient Greek
        {1032, false},  // Greek
    };
    for (const auto& c : others) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(LanguageTagIsRightToLeft(QString::fromLatin1(TLanguageArray::GetISO639Simple(c.id))), c.rightToLeft);
    }
}

TEST(WritingDirection, FirstStrongLetterAndAlignment)
{
    struct {
        const char* name;
        const char* text;
        std::optional<bool> rightToLeft;
    } cases[] = {
        {"Hebrew after digits and punctuation", "1948, (בראשית)", true},
        {"Arabic after a guillemet", "  «قال» Galen", true},
        {"Syriac", "ܒܪܫܝܬ", true},
        {"Latin before Arabic", "Galen «قال»", false},
        {"Hebrew points alone are weak", "\u05B0\u05B4 1:1", std::nullopt},
        {"no letters", "12:3 — 4", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FirstStrongIsRightToLeft(QString::fromUtf8(c.text)), c.rightToLeft);
    }
    // The language wins over the letters; without it the letters decide.
    EXPECT_TRUE(ParagraphIsRightToLeft(true, false));
    EXPECT_TRUE(ParagraphIsRightToLeft(false, true));
    EXPECT_FALSE(ParagraphIsRightToLeft(false, std::nullopt));
    const std::pair<char, char> aligns[] = {{'L', 'R'}, {'B', 'S'}, {'R', 'R'}, {'C', 'C'}, {'S', 'S'}, {0, 0}};
    for (const auto& [align, mirrored] : aligns)
        EXPECT_EQ(RightToLeftAlign(align), mirrored) << align;
}

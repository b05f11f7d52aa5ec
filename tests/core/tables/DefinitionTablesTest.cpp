/*
 * Pins the contents of fixed tables for numbering styles, witness attributes, OpenType features,
 * charset names and punctuation, and tests the functions that look things up in them. For the
 * combo box helpers a small fake box is used: FillNumberingStyles puts in names as text and codes
 * as data, SelectComboObject selects by code, and GetComboObject reads the selected code back. The
 * style and feature tables are compared row by row, so a moved row fails as well as a changed one.
 */
#include "core/tables/DefinitionTables.h"
#include "support/TestSupport.h"

#include <QList>
#include <QStringList>
#include <gtest/gtest.h>
#include <set>

namespace {

// Just the part of a combo box the helpers use; behaves as a combo box does
// for those calls.
class TFakeComboBox {
public:
    void clear()
    {
        FTexts.clear();
        FData.clear();
        FCurrent = -1;
    }
    // Leaves the selection alone, so a box that has just been filled has none.
    void addItem(const QString& text, const QVariant& data)
    {
        FTexts.append(text);
        FData.append(data);
    }
    int count() const { return int(FTexts.size()); }
    int currentIndex() const { return FCurrent; }
    // An index outside the list clears the selection.
    void setCurrentIndex(int index) { FCurrent = index >= 0 && index < count() ? index : -1; }
    // QList::value gives an invalid QVariant for an index outside the list, so asking with -1 does
    // not fail.
    QVariant itemData(int index) const { return FData.value(index); }
    QString itemText(int index) const { return FTexts.value(index); }

private:
    QStringList FTexts;
    QList<QVariant> FData;
    int FCurrent = -1;
};

}  // namespace

TEST(DefinitionTables, NumberingStylesInListOrderWithTheirCodes)
{
    // The order of the numbering lists and the stored codes are both part of
    // saved documents and dialogs; pin every code in order.
    const int32_t codes[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 37, 38, 12, 13, 14, 15, 51,
                             17, 61, 59, 16, 34, 35, 19, 18, 36, 58, 39, 57, 22, 29, 25, 53, 31, 23,
                             60, 30, 28, 47, 46, 54, 20, 33, 56, 52, 40, 21, 24, 48, 49, 50, 26, 27,
                             55, 41, 42, 32, 62, 63, 64, 65, 66, 68, 69, 67, 43, 44, 45};
    // Stops the test if the sizes differ, since the loop indexes both arrays.
    ASSERT_EQ(std::size(codes), NumberingStyles.size());
    std::set<int32_t> distinct;
    for (size_t i = 0; i < NumberingStyles.size(); ++i) {
        SCOPED_TRACE(NumberingStyles[i].Name.toString().toStdString());
        EXPECT_EQ(NumberingStyles[i].Code, codes[i]) << "row " << i;
        // A code used twice would make the lookup by code ambiguous.
        distinct.insert(NumberingStyles[i].Code);
    }
    EXPECT_EQ(distinct.size(), NumberingStyles.size());
}

TEST(DefinitionTables, NumberingStyleRowsByCode)
{
    // Zero is the code point of the style's digit zero, such as 0x0CE6 for Kannada, and 0 for rows
    // without digits of their own. Style 43 keeps its first letter there instead.
    struct {
        const char* name;
        int32_t code;
        QString wantName;
        char32_t wantZero;
    } cases[] = {
        {"mathematical sans-serif bold digits", 65, "Mathematical Sans-Serif Bold", 0x1D7EC},
        {"Kannada digits", 22, "Kannada", 0x0CE6},
        {"digits outside the BMP", 67, "Tag", 0xE0030},
        {"lettered series keeps its first letter", 43, "(a),(b)..(z),(a)..", 0x249C},
        {"name with a trailing space", 15, QString::fromUtf16(u"Extended Arabic-Indic: \u06F1,\u06F2,\u06F3... "), 0x06F0},
        {"Arabic abjad with trailing comma", 37, QString::fromUtf16(u"\u0623,\u0628,\u062C...\u063A,\u0623\u0623,"), 0},
        {"Greek letters", 8, QString::fromUtf16(u"\u03B1,\u03B2...\u03C9,\u03B1\u03B1..."), 0},
        {"own rules, no digits", 1, "1,2,3...", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TNumberingStyle* style = FindNumberingStyle(c.code);
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->Name.toString(), c.wantName);
        EXPECT_EQ(uint32_t(style->Zero), uint32_t(c.wantZero));
    }
    // The codes run from 1 to 69, so 0 and 70 lie just outside.
    EXPECT_EQ(FindNumberingStyle(0), nullptr);
    EXPECT_EQ(FindNumberingStyle(70), nullptr);
    EXPECT_EQ(FindNumberingStyle(-1), nullptr);
}

TEST(DefinitionTables, FillNumberingStylesWithAndWithoutFirstItem)
{
    TFakeComboBox box;
    // Filling has to clear the box first; otherwise 70 items would be counted instead of 69.
    box.addItem("stale", 99);
    FillNumberingStyles(box, QString());
    ASSERT_EQ(box.count(), 69);
    EXPECT_EQ(box.itemText(0), "1,2,3...");
    EXPECT_EQ(box.itemData(68).toInt(), 45);

    // The optional first item carries 0, a code that no style uses, so it can be told from a real
    // choice. It moves the styles down by one and makes 70 items.
    FillNumberingStyles(box, "- Section default -");
    ASSERT_EQ(box.count(), 70);
    EXPECT_EQ(box.itemText(0), "- Section default -");
    box.setCurrentIndex(0);
    EXPECT_EQ(GetComboObject(box), 0);
    box.setCurrentIndex(1);
    EXPECT_EQ(GetComboObject(box), 1);
}

TEST(DefinitionTables, SelectAndReadComboObject)
{
    TFakeComboBox box;
    EXPECT_EQ(GetComboObject(box), -1) << "empty box";
    FillNumberingStyles(box, QString());
    EXPECT_EQ(GetComboObject(box), -1) << "nothing selected";

    SelectComboObject(box, 22);
    EXPECT_EQ(box.itemText(box.currentIndex()), "Kannada");
    EXPECT_EQ(GetComboObject(box), 22);

    // An unknown code has to deselect; if Kannada stayed selected, the box would show a style that
    // was not asked for.
    SelectComboObject(box, 999);
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(GetComboObject(box), -1);
}

TEST(DefinitionTables, WitnessAttributeBits)
{
    // Row numbers are compared with the places of the letters, so order counts. The first
    // attribute has no abbreviation.
    const char letters[] = "ivapcsm";
    const char* abbreviations[] = {"", "vl.", "ac.", "pc.", "ic.", "sl.", "mg."};
    for (size_t bit = 0; bit < WitnessAttributes.size(); ++bit) {
        SCOPED_TRACE(bit);
        EXPECT_EQ(WitnessAttributes[bit].Letter, letters[bit]);
        EXPECT_EQ(WitnessAttributes[bit].Abbreviation, abbreviations[bit]);
    }
}

TEST(DefinitionTables, OpenTypeFeatureNumbersAndOpposites)
{
    // Flg is a slot number and does not follow the list order: c2pc has 3 and liga 2. Only onum
    // and pnum name an opposite.
    struct {
        const char* tag;
        const char* antiTag;
        int32_t flg;
    } want[] = {
        {"c2pc", "", 3},  {"c2sc", "", 4},  {"cpsp", "", 13},      {"case", "", 5},       {"curs", "", 6},
        {"frac", "", 7},  {"afrc", "", 8},  {"hist", "", 9},       {"hlig", "", 10},      {"liga", "", 2},
        {"dlig", "", 12}, {"onum", "lnum", 0}, {"pnum", "tnum", 1}, {"sinf", "", 16},     {"zero", "", 15},
        {"subs", "", 17}, {"sups", "", 18}, {"swsh", "", 11},      {"cswh", "", 14},      {"titl", "", 19},
    };
    ASSERT_EQ(std::size(want), OpenTypeFeatures.size());
    std::set<int32_t> numbers;
    for (size_t i = 0; i < OpenTypeFeatures.size(); ++i) {
        SCOPED_TRACE(want[i].tag);
        EXPECT_EQ(OpenTypeFeatures[i].Tag, want[i].tag);
        EXPECT_EQ(OpenTypeFeatures[i].AntiTag, want[i].antiTag);
        EXPECT_EQ(OpenTypeFeatures[i].Flg, want[i].flg);
        numbers.insert(OpenTypeFeatures[i].Flg);
    }
    // Each of the 20 two-bit slots of the format's feature words is used once.
    EXPECT_EQ(numbers.size(), 20u);
    // Twenty different numbers, none below 0 and the highest 19, fill the slots without a gap.
    EXPECT_EQ(*numbers.rbegin(), 19);
    EXPECT_EQ(OpenTypeFeatures[18].Name.toString(), "- Contextual swash");
}

TEST(DefinitionTables, OpenTypeAlternateFlagsClearTheLowTenBits)
{
    // These are 1, 2, 4, 5, 6 and 7 times 1024, so the ten bits under the mask 0x3FF stay free.
    const uint32_t flags[] = {1024, 2048, 4096, 5120, 6144, 7168};
    for (size_t i = 0; i < OpenTypeAlternates.size(); ++i) {
        SCOPED_TRACE(std::string(OpenTypeAlternates[i].Tag));
        EXPECT_EQ(OpenTypeAlternates[i].Flag, flags[i]);
        EXPECT_EQ(OpenTypeAlternates[i].Flag & 0x3FFu, 0u);
    }
    EXPECT_EQ(OpenTypeAlternates[3].Name.toString(), "Historical Forms");
}

TEST(DefinitionTables, CharsetToCodePage)
{
    EXPECT_EQ(CharsetCodePages.size(), 37u);
    // Case is ignored for ASCII letters only. Unicode lower-casing turns the Kelvin sign into k,
    // so a comparison built on it would take that row for koi8-r and return a code page. Unknown
    // and empty names give 0, and the first and last rows check both ends of the table.
    struct {
        const char* name;
        QString charset;
        int32_t want;
    } cases[] = {
        {"MIME alias of ISO-2022-JP", "csISO2022JP", 50221},
        {"ISO-2022-JP itself", "ISO-2022-JP", 50220},
        {"Latin-1 read as its Windows superset", "iso-8859-1", 1252},
        {"upper case", "WINDOWS-1251", 1251},
        {"first row", "DIN_66003", 20106},
        {"last row", "x-EUC", 51932},
        {"near miss", "koi8r", 0},
        {"empty", "", 0},
        {"Kelvin sign does not fold to k", QString::fromUtf16(u"\u212Aoi8-r"), 0},
        {"dotted capital I does not fold to i", QString::fromUtf16(u"\u0130bm866"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CharsetToCodePage(c.charset), c.want);
    }
}

TEST(DefinitionTables, CharsetNamesAreStoredInLowerCase)
{
    for (const TCharsetCodePage& row : CharsetCodePages) {
        const QString name = QString::fromLatin1(row.Name.data(), qsizetype(row.Name.size()));
        EXPECT_EQ(name, name.toLower());
        EXPECT_EQ(CharsetToCodePage(name.toUpper()), CharsetToCodePage(name)) << row.Name;
    }
}

TEST(DefinitionTables, DefaultPunctuationLists)
{
    EXPECT_EQ(DefaultInterpunktPlus.toString(), "|");
    // Compared as a list of code points, so order counts as well as content.
    const QList<uint> want = {'^', '-', 0x0374, 0x0375, 0x0384, 0x1FBD, 0x1FBF, 0x200C};
    EXPECT_EQ(DefaultInterpunktMinus.toString().toUcs4(), want);
}

/*
 * Checks, without opening a dialog, the functions that turn stored preference values into list
 * rows, box states and letters and back again. Most tests walk a table of inputs with expected
 * results, and each table row is named by a trace so that a failure tells its input. The letters
 * test differs in that its rows act on one object in turn.
 */
#include "dialogs/preferences/PreferenceConversions.h"
#include "dialogs/preferences/TZidLetters.h"

#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(PreferenceConversions, UpdateIntervalsFallIntoTheirBucketsAndBucketsStoreTheirDays)
{
    // Buckets reach up to and including their limit: 2 to 7 days is item 2, 8 to 31 is item 3.
    // Item 3 stores 30, so 8 days comes back as 30 but stays in item 3. Negative days share item
    // 6, which stores -1.
    struct {
        int32_t days;
        int32_t item;
        int32_t stored;  // what OK stores for the item shown
    } cases[] = {
        {-5, 6, -1},   {-1, 6, -1},   {0, 0, 0},      {1, 1, 1},      {2, 2, 7},       {7, 2, 7},
        {8, 3, 30},    {14, 3, 30},   {31, 3, 30},    {32, 4, 182},   {182, 4, 182},   {183, 5, 365},
        {365, 5, 365}, {9999, 5, 365},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.days);
        EXPECT_EQ(UpdateFrequencyItem(c.days), c.item);
        EXPECT_EQ(UpdateFrequencyDays(UpdateFrequencyItem(c.days)), c.stored);
        // Every stored value shows its own bucket again.
        EXPECT_EQ(UpdateFrequencyItem(UpdateFrequencyDays(c.item)), c.item);
    }
}

TEST(PreferenceConversions, TypedNumbersAreHeldToTheirRangesAndNoNumberKeepsTheOldValue)
{
    // The second argument of each function is the fallback, 77 or 7. Numbers are clamped, to
    // 20..65535 and 1..180, while text that is not wholly a number falls back: "12x" gives 77, not
    // 12. Blanks around a number do no harm.
    struct {
        const char* typed;
        int32_t maxTextFound;
        int32_t autoRecover;
    } cases[] = {
        {"5", 20, 5},        {"20", 20, 20},      {"500", 500, 180},   {"65535", 65535, 180},
        {"70000", 65535, 180}, {"0", 20, 1},      {"-3", 20, 1},       {"999", 999, 180},
        {"abc", 77, 7},      {"", 77, 7},         {"12x", 77, 7},      {" 30 ", 30, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(MaxTextFoundFromText(QString::fromLatin1(c.typed), 77), c.maxTextFound);
        EXPECT_EQ(AutoRecoverIntervalFromText(QString::fromLatin1(c.typed), 7), c.autoRecover);
    }
}

TEST(PreferenceConversions, TransparencyBoxIsOnBelowOpaqueAndStoresTheInverse)
{
    EXPECT_TRUE(TransparencyBoxOn(0));
    EXPECT_TRUE(TransparencyBoxOn(-1));
    EXPECT_FALSE(TransparencyBoxOn(1));
    EXPECT_FALSE(TransparencyBoxOn(2));
    EXPECT_EQ(ToolWndTransparencyOf(true), 0);
    EXPECT_EQ(ToolWndTransparencyOf(false), 1);
}

TEST(PreferenceConversions, OpenTypeAlternateRowsByValue)
{
    EXPECT_EQ(OTAlternatesRow(1024), 0);
    EXPECT_EQ(OTAlternatesRow(2048), 1);
    EXPECT_EQ(OTAlternatesRow(7168), 5);
    // A value that belongs to no row gives -1; it is not rounded to a neighbour.
    EXPECT_EQ(OTAlternatesRow(3000), -1);
}

TEST(TZidLetters, LinesNameEveryPartAndOnlyPrintableLettersAreTaken)
{
    TTestContext test;
    TZidLetters letters({'z', 'y', 'x', 'w', 'v', 'u'}, {'a', 'b', 'c', 'd', 'e', 'f'});
    const QStringList lines = letters.Lines();
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[0], "z => Notes 1");
    EXPECT_EQ(lines[5], "u => Notes 6");
    EXPECT_EQ(lines[6], "a => Apparatus 1");
    EXPECT_EQ(lines[11], "f => Apparatus 6");

    struct {
        const char* name;
        int32_t line;
        QString typed;
        bool changed;
    } cases[] = {
        {"a blank", 0, " ", false},
        {"nothing", 0, "", false},
        {"a control character", 1, QString(QChar(9)), false},
        {"the same letter", 6, "a", false},
        {"a line out of range", 12, "q", false},
        {"a notes letter", 0, "n", true},
        {"an apparatus letter", 11, "q", true},
        {"a letter of the code page", 7, QString(QChar(0xE9)), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(letters.Type(c.line, c.typed), c.changed);
    }
    EXPECT_EQ(letters.Notes(), (TLetters{'n', 'y', 'x', 'w', 'v', 'u'}));
    EXPECT_EQ(letters.Apparatus(), (TLetters{'a', char(0xE9), 'c', 'd', 'e', 'q'}));
    EXPECT_EQ(letters.Letter(7), QString(QChar(0xE9)));
}

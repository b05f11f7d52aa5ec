/*
 * Checks how single preferences travel between a TPreferences object and the settings store. Item
 * finds the table entry for a section and key; a test then writes a raw value to Settings() and
 * has ReadPreference convert it into the field, or sets the field and has WritePreference store
 * it. The cases fix the conversions for colours, bytes, letter lists and read-only entries, and
 * the defaults that replace bad values.
 */
#include "core/TPreferences.h"
#include "core/files/TQRXIniFile.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Section and key must match exactly, case included. An unknown pair throws, so a misspelt name
// fails the test instead of testing some other entry.
const TPreferenceItem& Item(const char* section, const char* key)
{
    for (const TPreferenceItem& item : PreferenceItems())
        if (qstrcmp(item.Section, section) == 0 && qstrcmp(item.Key, key) == 0)
            return item;
    throw std::runtime_error(std::string("no preference ") + section + "/" + key);
}

QByteArray Text(const TLetters& letters)
{
    return QByteArray(letters.data(), qsizetype(letters.size()));
}

}  // namespace

TEST(TPreferences, ColourIsStoredAsBlueGreenRedHexText)
{
    TTestContext test;
    TPreferences p;
    const TPreferenceItem& hidden = Item("Colors", "HiddenText");
    struct { const char* name; QString stored; uint32_t want; } cases[] = {
        {"lower case", "b38692", 0xB38692},
        {"upper case", "B38692", 0xB38692},
        {"short", "ff", 0x0000FF},
        {"no hex number", "b3869g", 0xFFFFFFFF},
        {"a blank", " b38692", 0xFFFFFFFF},
        {"empty", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().WriteString("Colors", "HiddenText", c.stored);
        // A value no case expects, set again before each read, so a read that leaves the field
        // untouched is noticed.
        p.HiddenText = 0x123456;
        ReadPreference(Settings(), hidden, p);
        EXPECT_EQ(p.HiddenText, c.want);
    }
    Settings().WriteString("Colors", "HiddenText", "b38692");
    ReadPreference(Settings(), hidden, p);
    // The text is written blue first, so red ends up in the lowest byte: b38692 gives red 0x92,
    // green 0x86 and blue 0xB3.
    EXPECT_EQ(p.HiddenText & 0xFF, 0x92u);  // red
    EXPECT_EQ((p.HiddenText >> 8) & 0xFF, 0x86u);
    EXPECT_EQ((p.HiddenText >> 16) & 0xFF, 0xB3u);  // blue

    // Short values are padded to six lower-case digits, but six is no upper limit: 0xFFFFFFFF
    // keeps all eight.
    struct { uint32_t colour; QString written; } writes[] = {
        {0x000000, "000000"}, {0xABCDEF, "abcdef"}, {0x0000FF, "0000ff"}, {0xFFFFFFFF, "ffffffff"}};
    for (const auto& w : writes) {
        p.HTMLText = w.colour;
        WritePreference(Settings(), Item("Colors", "HTMLText"), p);
        EXPECT_EQ(Settings().ReadString("Colors", "HTMLText", "?"), w.written);
    }
}

TEST(TPreferences, ByteKeepsTheLowByte)
{
    TTestContext test;
    TPreferences p;
    // The stored integer is cut, not clamped: 300 is 256 + 44 and reads as 44, and -1 has all bits
    // set and reads as 255.
    struct { int32_t stored; uint8_t want; } cases[] = {{300, 44}, {255, 255}, {-1, 255}, {3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Settings().WriteInteger("Preferences", "DragAndDrop", c.stored);
        ReadPreference(Settings(), Item("Preferences", "DragAndDrop"), p);
        EXPECT_EQ(p.DragAndDrop, c.want);
    }
}

TEST(TPreferences, LettersReplaceOnlyAsManyAsStored)
{
    TTestContext test;
    // The letters start out as zyxwvu. Storing ab replaces the first two and leaves xwvu, while
    // eight stored letters are cut to the six that fit.
    struct { const char* name; QByteArray stored; QByteArray want; } cases[] = {
        {"shorter", "ab", "abxwvu"},
        {"longer", "abcdefgh", "abcdef"},
        {"empty", "", "zyxwvu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Needs a new object for each case, because a short value overwrites only the first
        // letters and the rest would come from the case before.
        TPreferences p;
        Settings().WriteAnsiString("Preferences", "RTFNotes", c.stored);
        ReadPreference(Settings(), Item("Preferences", "RTFNotes"), p);
        EXPECT_EQ(Text(p.RTFNotes), c.want);
    }
    TPreferences p;
    WritePreference(Settings(), Item("Preferences", "RTFApparatus"), p);
    EXPECT_EQ(Settings().ReadAnsiString("Preferences", "RTFApparatus", "?"), QByteArray("abcdef"));
}

// The store never fails a read: a value of the wrong kind gives the default.
TEST(TPreferences, ValueOfTheWrongKindReadsAsTheDefault)
{
    TTestContext test;
    TPreferences p;
    // None of the three texts can be read as its field's type, so the values the object was built
    // with, 2, true and 100, are expected afterwards.
    Settings().WriteString("Preferences", "Caret", "wide");
    Settings().WriteString("Preferences", "ShowInactiveCarets", "no");
    Settings().WriteString("Preferences", "Tab-stops", "1cm");
    for (const char* key : {"Caret", "ShowInactiveCarets", "Tab-stops"})
        ReadPreference(Settings(), Item("Preferences", key), p);
    EXPECT_EQ(p.Caret, 2);
    EXPECT_TRUE(p.ShowInactiveCarets);
    EXPECT_EQ(p.TabStops, 100);
}

TEST(TPreferences, ReadOnlyValueIsNeverWritten)
{
    TTestContext test;
    TPreferences p;
    p.Tester = 3;
    WritePreference(Settings(), Item("Tester", "Tester"), p);
    EXPECT_FALSE(Settings().SectionValueExists("Tester", "Tester"));
}

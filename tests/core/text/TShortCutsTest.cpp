/*
 * Checks the list of abbreviations and their texts: sorted unique storage with a fixed capacity,
 * its form in the settings, and renaming through an input box. Tests fill a local list with Add,
 * act on it, then read the public SC array, where an index is also a sort position. The settings
 * tests send a list through WriteIni and ReadIni, with a TTestContext created before Settings() is
 * used. The dialog tests queue answers in FInputs and compare FBeeps with a count taken
 * beforehand.
 */
#include "core/files/TQRXIniFile.h"
#include "core/text/TShortCuts.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// Keeps the stored order, so comparing the result with a literal list checks sorting as well as
// content.
QStringList Abbreviations(const TShortCuts& list)
{
    QStringList names;
    for (const TShortCut& entry : list.SC)
        names << entry.S;
    return names;
}

}  // namespace

TEST(TShortCuts, AddKeepsTheListSortedByCodeUnitsAndUnique)
{
    TShortCuts list;
    // Code units put capitals before small letters: M is 4D, Z is 5A, a is 61. So "MS" and "ms"
    // are two entries, and "Zeta" precedes "alpha".
    for (const char* s : {"ms", "MS", "b", "Zeta", "alpha", "\xC3\xA4"})  // "ä" after every ASCII letter
        EXPECT_TRUE(list.Add(QString::fromUtf8(s), "x"));
    EXPECT_EQ(Abbreviations(list), QStringList({"MS", "Zeta", "alpha", "b", "ms", QString::fromUtf8("\xC3\xA4")}));
    // Adding a known abbreviation also returns true, but replaces the text at index 3 and leaves
    // the count at 6.
    EXPECT_TRUE(list.Add("b", "new text"));
    EXPECT_EQ(list.Count(), 6);
    EXPECT_EQ(list.SC[3].T, QByteArray("new text"));
}

TEST(TShortCuts, HoldsAtMost255Entries)
{
    TShortCuts list;
    // Four digits throughout, 1000 to 1254, make text order equal number order, so "1000" is
    // surely at index 0 below.
    for (int32_t i = 0; i < 255; ++i)
        ASSERT_TRUE(list.Add(QString::number(1000 + i), "t"));
    EXPECT_FALSE(list.Add("9999", "t"));
    EXPECT_EQ(list.Count(), 255);
    EXPECT_TRUE(list.Add("1000", "replaced"));  // an existing one still takes a new text
    EXPECT_EQ(list.SC[0].T, QByteArray("replaced"));
}

TEST(TShortCuts, DeleteAndLengths)
{
    TShortCuts list;
    // An empty list reports 6 and 7, not 0. The two maxima are independent: 12 comes from
    // "abbreviation", 13 from the text of "a".
    EXPECT_EQ(list.MaxLength(), 6);
    EXPECT_EQ(list.MaxTextLength(), 7);
    list.Add("abbreviation", "short");
    list.Add("a", "a longer text");
    EXPECT_EQ(list.MaxLength(), 12);
    EXPECT_EQ(list.MaxTextLength(), 13);
    // Indexes just outside the range, -1 and Count(), are ignored. Index 0 is then "a", which
    // sorts first.
    list.Delete(-1);
    list.Delete(2);
    EXPECT_EQ(list.Count(), 2);
    list.Delete(0);
    EXPECT_EQ(Abbreviations(list), QStringList{"abbreviation"});
    EXPECT_FALSE(TShortCuts::ShortcutOK(""));
}

TEST(TShortCuts, StoredValuesKeepBlanksLineBreaksAndEveryCharacter)
{
    TTestContext test;
    // Bars protect the outer blanks, control characters become ^ and a letter, and characters
    // beyond Latin-1 become hex digits between 1E and 1F. The literals are split after \x1E
    // because the escape would otherwise swallow the digits that follow.
    struct { const char* name; QByteArray text; QString stored; } cases[] = {
        {"outer blanks", "  x ", "|  x |"},
        {"line break", "one\r\ntwo", "|one^m^jtwo|"},
        {"beyond Latin-1", "\xCE\xB1\xE2\x80\x94", QString::fromUtf8("|\x1E" "03b1\x1F\x1E" "2014\x1F|")},
        {"markup", "{Fb\\bold\\F}", "|{Fb\\bold\\F}|"},
    };
    TShortCuts list;
    for (const auto& c : cases)
        list.Add(QString::fromLatin1(c.name), c.text);
    list.WriteIni("Shortcuts");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Lower case on both sides leaves the case of hex digits and ^ letters open.
        EXPECT_EQ(Settings().ReadString("Shortcuts", QString::fromLatin1(c.name), "?").toLower(), c.stored.toLower());
    }
    TShortCuts read;
    // An entry from before the read must vanish, which shows that ReadIni replaces the list
    // instead of merging into it.
    read.Add("stale", "gone after reading");
    read.ReadIni("Shortcuts");
    ASSERT_EQ(read.Count(), int32_t(std::size(cases)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto at = std::find_if(read.SC.begin(), read.SC.end(),
                                     [&](const TShortCut& e) { return e.S == QLatin1String(c.name); });
        // Must stop the test here, since the next line dereferences the iterator.
        ASSERT_NE(at, read.SC.end());
        EXPECT_EQ(at->T, c.text);
    }
}

TEST(TShortCuts, ReadingSkipsEmptyValuesAndTakesValuesWithoutBars)
{
    TTestContext test;
    // One bar is taken off each end, so "|  x|" keeps its two blanks. "|" and "||" have nothing
    // left after that and are skipped like the empty value.
    Settings().WriteString("Shortcuts", "bars", "|  x|");
    Settings().WriteString("Shortcuts", "plain", "text");
    Settings().WriteString("Shortcuts", "empty", "");
    Settings().WriteString("Shortcuts", "one bar", "|");
    Settings().WriteString("Shortcuts", "two bars", "||");
    TShortCuts list;
    list.ReadIni("Shortcuts");
    EXPECT_EQ(Abbreviations(list), QStringList({"bars", "plain"}));
    EXPECT_EQ(list.SC[0].T, QByteArray("  x"));
    EXPECT_EQ(list.SC[1].T, QByteArray("text"));
}

// Writing replaces the section: an entry deleted from the list is gone
// from the settings too.
TEST(TShortCuts, WritingReplacesTheSection)
{
    TTestContext test;
    TShortCuts list;
    list.Add("keep", "k");
    list.Add("drop", "d");
    list.WriteIni("Shortcuts");
    // Index 0 is "drop", which sorts before "keep" although it was added later.
    list.Delete(0);
    list.WriteIni("Shortcuts");
    EXPECT_EQ(Settings().ReadSection("Shortcuts"), QStringList{"keep"});
}

// New and Modify ask through the input box; every refusal beeps and
// leaves the list as it was.
TEST(TShortCuts, NewAsksForTheAbbreviationUnlessTheListIsFull)
{
    TTestContext test;
    TRecordingInteraction& ui = test.UI();
    TShortCuts list;
    struct {
        const char* name;
        std::deque<QString> inputs;  // empty: Cancel
        bool added;
    } cases[] = {
        {"typed", {"ms"}, true},
        {"typed again replaces the text", {"ms"}, true},
        {"empty", {""}, false},
        {"cancelled", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int beeps = ui.FBeeps;
        ui.FInputs = c.inputs;
        // The case name doubles as the text, so the second row's name is what "ms" must hold after
        // the loop.
        EXPECT_EQ(list.New(c.name), c.added);
        EXPECT_EQ(ui.FBeeps, beeps + (c.added ? 0 : 1));
    }
    EXPECT_EQ(Abbreviations(list), QStringList{"ms"});
    EXPECT_EQ(list.SC[0].T, QByteArray("typed again replaces the text"));

    // An overlong answer is cut to MaxAbbreviation, not refused. It begins with a and so lands
    // before "ms".
    ui.FInputs = {QString(300, u'a')};
    EXPECT_TRUE(list.New("long"));
    EXPECT_EQ(list.SC[0].S.size(), TShortCuts::MaxAbbreviation);

    for (int32_t i = list.Count(); i < TShortCuts::MaxEntries; ++i)
        list.Add(QString::number(1000 + i), "t");
    const int beeps = ui.FBeeps;
    ui.FInputs = {"new"};
    EXPECT_FALSE(list.New("t"));
    EXPECT_EQ(ui.FBeeps, beeps + 1);
    EXPECT_EQ(ui.FInputs.size(), 1u) << "a full list asks nothing";
}

TEST(TShortCuts, ModifyMovesTheEntryToItsNewPlace)
{
    TTestContext test;
    TRecordingInteraction& ui = test.UI();
    TShortCuts list;
    list.Add("b", "bee");
    list.Add("d", "dee");
    list.Add("f", "eff");

    ui.FInputs = {"z"};
    EXPECT_TRUE(list.Modify(0));
    EXPECT_EQ(Abbreviations(list), QStringList({"d", "f", "z"}));
    EXPECT_EQ(list.SC[2].T, QByteArray("bee"));

    // The list is d, f, z here. Renaming d to f drops the old f, so three entries become two and
    // the text "dee" wins over "eff".
    ui.FInputs = {"f"};
    EXPECT_TRUE(list.Modify(0)) << "takes the place of the entry \"f\"";
    EXPECT_EQ(Abbreviations(list), QStringList({"f", "z"}));
    EXPECT_EQ(list.SC[0].T, QByteArray("dee"));

    const int beeps = ui.FBeeps;
    // Cancel, an empty answer and a bad index each beep once, hence the 3 below.
    for (const std::deque<QString>& answer : {std::deque<QString>{}, std::deque<QString>{""}}) {
        ui.FInputs = answer;
        EXPECT_FALSE(list.Modify(1));
    }
    ui.FInputs = {"x"};
    EXPECT_FALSE(list.Modify(5)) << "no such entry";
    EXPECT_EQ(ui.FBeeps, beeps + 3);
    EXPECT_EQ(Abbreviations(list), QStringList({"f", "z"}));
}

TEST(TShortCuts, ModifyWorksOnAFullList)
{
    TTestContext test;
    TShortCuts list;
    // Renaming needs no free place, so it must work where adding a new entry is refused. "abc"
    // sorts after the digits and ends up last.
    for (int32_t i = 0; i < TShortCuts::MaxEntries; ++i)
        list.Add(QString::number(1000 + i), "t");
    test.UI().FInputs = {"abc"};
    EXPECT_TRUE(list.Modify(0));
    EXPECT_EQ(list.Count(), TShortCuts::MaxEntries);
    EXPECT_EQ(list.SC.back().S, "abc");
}

/*
 * Applies format commands one at a time to a search record and checks which field each one
 * changes. Each command test keeps a single TSearchData for its whole run, so an expected value
 * often depends on the calls before it and the rows cannot be reordered freely. The history test
 * uses TFindData instead and checks the text shown for an entry and when two searches count as the
 * same one.
 */
#include "core/format/TFontList.h"
#include "core/search/TSearchData.h"
#include "editor/search/FindFormatCommands.h"
#include "editor/search/FindHistory.h"
#include "support/TTestContext.h"

#include <gtest/gtest.h>

TEST(FindFormatCommands, UnderlineCyclesThroughSingleNoneAndNotSearched)
{
    TTestContext context;
    TSearchData d;
    const int32_t NotSet = FormatAlgebra::NotSetInt;
    // Starting from a fresh record, the steps are 0, -1 and NotSetInt; the fourth entry proves
    // that the cycle closes at 0 again.
    for (const int32_t want : {0, -1, NotSet, 0}) {
        ASSERT_TRUE(ApplyFindFormatCommand(d, 107, TCommandArg{}, 0, false));
        EXPECT_EQ(d.Schrift.Underline, want);
    }
    d.Schrift.Underline = 3;  // double: back to single
    // 41107 works on the same field as 107. From 3 it goes to 0 and not to the next step, -1.
    ApplyFindFormatCommand(d, 41107, TCommandArg{}, 0, false);
    EXPECT_EQ(d.Schrift.Underline, 0);
}

TEST(FindFormatCommands, SizesOutsideTheRangeAreIgnored)
{
    TTestContext context;
    TSearchData d;
    struct {
        // The record is not reset between rows, so an ignored size shows what was there before: 29
        // leaves the unset value, while 1601 and -5 leave the 1600 of the third row.
        int32_t size;
        int32_t want;
    } cases[] = {{29, FormatAlgebra::NotSetInt}, {30, 30}, {1600, 1600}, {1601, 1600}, {-5, 1600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        ApplyFindFormatCommand(d, 102, TCommandArg{c.size}, 0, false);
        EXPECT_EQ(d.Schrift.Size, c.want);
    }
}

TEST(FindFormatCommands, TemplateNamesAndTheNoTemplateMarker)
{
    TTestContext context;
    TSearchData d;
    const QString marker(QChar(1));
    ApplyFindFormatCommand(d, 111, TCommandArg{QString(40, u'x')}, 0, false);
    // A name of 40 characters is cut to 31.
    EXPECT_EQ(d.Template.size(), 31);
    ApplyFindFormatCommand(d, 111, TCommandArg{marker}, 0, false);
    EXPECT_EQ(d.Template, marker);
    // The same marker a second time takes the template out of the search.
    ApplyFindFormatCommand(d, 111, TCommandArg{marker}, 0, false);
    EXPECT_TRUE(d.Template.isEmpty());
    ApplyFindFormatCommand(d, 129, TCommandArg{QStringLiteral("Emphasis")}, 0, false);
    EXPECT_EQ(d.FontTemplate, QStringLiteral("Emphasis"));
}

TEST(FindFormatCommands, ValuesGoToTheirFields)
{
    TTestContext context;
    TSearchData d;
    // Each command gets its own number less 100, so 130 stores 30 and 140 stores 40. As the values
    // differ, a mixed-up field shows.
    for (int32_t id = 130; id <= 140; ++id)
        ASSERT_TRUE(ApplyFindFormatCommand(d, id, TCommandArg{id - 100}, 0, false)) << id;
    EXPECT_EQ(d.Schrift.Wide, 30);
    EXPECT_EQ(d.Schrift.Pos, 31);
    EXPECT_EQ(d.Schrift.Lang, 32);
    EXPECT_EQ(d.Schrift.Underline, 33);
    EXPECT_EQ(d.Schrift.UnderlineOffset, 34);
    EXPECT_EQ(d.Absatz.A[0].Zeile, 35);
    EXPECT_EQ(d.Absatz.A[0].AbstVor, 36);
    EXPECT_EQ(d.Absatz.A[0].AbstNach, 37);
    EXPECT_EQ(d.Absatz.A[0].AbsNichtTrennen, 38);
    EXPECT_EQ(d.Absatz.A[0].ZeilenNichtTrennen, 39);
    EXPECT_EQ(d.Schrift.Color, 40);
    ApplyFindFormatCommand(d, 101, TCommandArg{QStringLiteral("Liberation Sans")}, 0, true);
    EXPECT_EQ(d.Schrift.SchriftFontName(), QStringLiteral("Liberation Sans"));
    // Choosing a font by name also gives the character set a value.
    EXPECT_NE(d.Schrift.Charset, FormatAlgebra::NotSetInt);
    EXPECT_FALSE(ApplyFindFormatCommand(d, 41052, TCommandArg{}, 0, false));
}

TEST(FindHistory, ItemTextsAndEquality)
{
    TTestContext context;
    TFindData d;
    EXPECT_EQ(HistoryItemText(d), QString());
    d.Schrift.SetFontStyle(TSchrift::fsBold, true);
    EXPECT_EQ(HistoryItemText(d), QStringLiteral("-- Format --"));
    d.Str = QStringLiteral("a\tb\r\nc");
    // The tab and the line break are dropped, and the text wins over the format caption although
    // bold is still set.
    EXPECT_EQ(HistoryItemText(d), QStringLiteral("abc"));

    TFindHistory history;
    AddToHistory(history, d);
    TFindData other;
    other.AssignFrom(d);
    other.Flags = TFindData::MatchCase;  // the options do not make another entry
    AddToHistory(history, other);
    ASSERT_EQ(history.size(), 1u);
    // The single entry carries the options added last.
    EXPECT_EQ(history[0]->Flags, TFindData::MatchCase);
    other.Schrift.SetFontStyle(TSchrift::fsBold, false);
    AddToHistory(history, other);
    EXPECT_EQ(history.size(), 2u);
}

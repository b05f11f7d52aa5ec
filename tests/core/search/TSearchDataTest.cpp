/*
 * Checks that search patterns, their options and find/replace pairs survive being written as text
 * and read back, and how reading treats unknown, incomplete or overlong entries. FillPattern sets
 * up a pattern with awkward characters, ToString turns it into entries divided by bars, FromString
 * reads them into a second object, and ExpectSamePattern compares the two. A find/replace pair
 * nests two such texts in its own, so the inner bars have to be escaped.
 */
#include "core/format/FormatFields.h"
#include "core/search/TFindData.h"
#include "core/search/TFindReplData.h"
#include "core/search/TSearchData.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A pattern whose every part is set, with texts that need each escape.
void FillPattern(TSearchData& d, const QString& text)
{
    d.Str = text;
    d.Schrift.SetFontStyle(TSchrift::fsBold, true);
    d.Schrift.Size = 120;
    d.Absatz.A[0].Einzug = 50;
    d.Absatz.A[1].AbstVor = 30;  // a margin part
    // A bare bar would end the entry and a bare backslash the value, so these two names come back
    // whole only if ToString escapes them.
    d.Template = u"Vers | {Zitat}"_qs;
    d.FontTemplate = u"Griechisch \u03B1\\"_qs;
}

void ExpectSamePattern(const TSearchData& got, const TSearchData& want)
{
    EXPECT_EQ(got.Str, want.Str);
    EXPECT_TRUE(got.Schrift.IsEqual(want.Schrift));
    TAbsatz absatz = got.Absatz;
    EXPECT_TRUE(absatz.IsEqual(want.Absatz, true));
    EXPECT_EQ(got.Template, want.Template);
    EXPECT_EQ(got.FontTemplate, want.FontTemplate);
}

}  // namespace

TEST(TSearchData, EmptyPatternWritesAllFiveEntries)
{
    TTestContext test;
    const TSearchData d;
    EXPECT_EQ(d.ToString(), "T|F|P|QP|QF");
}

TEST(TSearchData, RoundTripKeepsEveryPart)
{
    TTestContext test;
    const QString texts[] = {
        u"plain"_qs,
        u"bars | and \\ backslash ^ caret {braces} ^p"_qs,
        u"\u1F00\u03BB\u03C6\u03B1 \U0001D49C \x1D tab\there"_qs,
        u""_qs,
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        TSearchData d;
        FillPattern(d, text);
        TSearchData read;
        read.FromString(d.ToString());
        ExpectSamePattern(read, d);
        EXPECT_EQ(read.ToString(), d.ToString());
    }
}

TEST(TSearchData, ReadingEntries)
{
    TTestContext test;
    const QString longName = QString(40, u'x');
    // In "Ta^sb^'c" the code ^s stands for a space and ^' for a bar. A lone Q or an unknown second
    // letter, as in QZ1, is skipped without disturbing the entry after it. An unescaped backslash
    // ends the value, so "Tab\cd" gives "ab", but the next entry is still read.
    struct { const char* name; QByteArray text; QString str, tmpl, fontTmpl; } cases[] = {
        {"keys in any case", "tabc|qpPara|qfFont", "abc", "Para", "Font"},
        {"escaped values", "Ta^sb^'c|QPx^'y", "a b|c", "x|y", ""},
        {"long template cut to 31", "QP" + longName.toUtf8(), "", longName.left(31), ""},
        {"long font template cut to 31", "QF" + longName.toUtf8(), "", "", longName.left(31)},
        {"unknown keys skipped", "Xyz|Q|QZ1|Tkept", "kept", "", ""},
        {"value ends at backslash", "Tab\\cd|QPp", "ab", "p", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSearchData d;
        d.FromString(c.text);
        EXPECT_EQ(d.Str, c.str);
        EXPECT_EQ(d.Template, c.tmpl);
        EXPECT_EQ(d.FontTemplate, c.fontTmpl);
    }
}

// A cut at 31 units would leave half of a character outside the BMP.
TEST(TSearchData, TemplateCutKeepsSurrogatePairsWhole)
{
    TTestContext test;
    // 30 letters, a character of two UTF-16 units, then z make 33 units. Unit 31 is the first half
    // of the pair, so the cut moves back to 30.
    const QString name = QString(30, u'a') + u"\U0001D49Cz"_qs;
    TSearchData d;
    d.FromString("QP" + name.toUtf8());
    EXPECT_EQ(d.Template, QString(30, u'a'));
}

TEST(TSearchData, FromStringKeepsPartsWithoutEntries)
{
    TTestContext test;
    TSearchData d;
    FillPattern(d, u"old"_qs);
    const TSearchData before = d;
    // FromString does not clear the object first: only Str has an entry here, so the other parts
    // must stay as FillPattern set them.
    d.FromString("Tnew");
    EXPECT_EQ(d.Str, u"new"_qs);
    EXPECT_EQ(d.Template, before.Template);
    EXPECT_TRUE(d.Schrift.IsEqual(before.Schrift));
}

TEST(TSearchData, UndefineClearsEverything)
{
    TTestContext test;
    TFindData d;
    FillPattern(d, u"x"_qs);
    // Nonzero, so that L0 and S0 below prove that Undefine resets the options along with the
    // pattern.
    d.Flags = 0x41;
    d.TextType = 2;
    d.Undefine();
    EXPECT_EQ(d.ToString(), "T|F|P|QP|QF|L0|S0");
}

TEST(TFindData, OptionsRoundTripAndAssign)
{
    TTestContext test;
    TFindData d;
    FillPattern(d, u"find me"_qs);
    d.Flags = TFindData::MatchCase | TFindData::WholeWords | TFindData::Backwards;
    d.TextType = 3;
    // The three flags add up to 69, which is 0x45. The options follow the entries of the pattern.
    EXPECT_TRUE(d.ToString().endsWith("|L69|S3"));

    TFindData read;
    read.FromString(d.ToString());
    ExpectSamePattern(read, d);
    EXPECT_EQ(read.Flags, d.Flags);
    EXPECT_EQ(read.TextType, d.TextType);

    TFindData copy;
    copy.AssignFrom(d);
    EXPECT_EQ(copy.ToString(), d.ToString());

    // From a plain pattern only the pattern is taken; the options stay.
    TFindData kept;
    kept.Flags = 0x10;
    TSearchData plain;
    FillPattern(plain, u"other"_qs);
    kept.AssignFrom(plain);
    EXPECT_EQ(kept.Str, u"other"_qs);
    EXPECT_EQ(kept.Flags, 0x10);
}

TEST(TFindData, ReadingOptions)
{
    TTestContext test;
    // S258 is 0x102, of which the byte field keeps 0x02. In the last row the bars are escaped, so
    // L5 and S7 belong to the value of F and must not reach the options.
    struct { const char* name; QByteArray text; int32_t flags; uint8_t textType; } cases[] = {
        {"lower-case keys", "l16|s2", 16, 2},
        {"negative flags", "L-1", -1, 0},
        {"text type keeps its low byte", "S258", 0, 2},
        {"no number leaves the value", "Lx|S", 0, 0},
        {"format entries are not options", "F^'L5^'S7", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFindData d;
        d.FromString(c.text);
        EXPECT_EQ(d.Flags, c.flags);
        EXPECT_EQ(d.TextType, c.textType);
    }
}

TEST(TFindReplData, BackwardsExactlyWithBit40)
{
    TTestContext test;
    TFindReplData data;
    // 0x3F and 0xBF have the six lower bits set but not 0x40, 0x80 and 0x80000000 have only a
    // higher one, and -1 has every bit set, so it counts as backwards.
    for (const int32_t flags : {0, 0x40, 0x3F, 0x41, 0x7F, 0x80, 0xBF, -1, int32_t(0x80000000)}) {
        SCOPED_TRACE(flags);
        data.Find->Flags = flags;
        EXPECT_EQ(data.GetBackwards(), (flags & 0x40) != 0);
    }
}

TEST(TFindReplData, RoundTrip)
{
    TTestContext test;
    TFindReplData data;
    FillPattern(*data.Find, u"find | this ^^ \\ {x}"_qs);
    data.Find->Flags = 0x55;
    data.Find->TextType = 4;
    FillPattern(*data.Repl, u"replace|with^'this"_qs);
    data.Repl->Template.clear();

    TFindReplData read;
    read.FromString(data.ToString());
    ExpectSamePattern(*read.Find, *data.Find);
    ExpectSamePattern(*read.Repl, *data.Repl);
    EXPECT_EQ(read.Find->Flags, 0x55);
    EXPECT_EQ(read.Find->TextType, 4);
    EXPECT_EQ(read.ToString(), data.ToString());
}

TEST(TFindReplData, UndefineClearsPatternsAndFound)
{
    TTestContext test;
    TFindReplData data;
    // Each pattern is escaped as a whole before it goes behind its key F or R, so its own bars do
    // not split the outer text.
    EXPECT_EQ(data.ToString(), "F" + EscapeFormatStr(TFindData().ToString(), true) + "|R" +
                                   EscapeFormatStr(TSearchData().ToString(), true));
    FillPattern(*data.Find, u"a"_qs);
    FillPattern(*data.Repl, u"b"_qs);
    data.Found = true;
    data.MacroFound = true;
    // Found is reset but MacroFound keeps its value, so a caller who wants that cleared has to do
    // it separately.
    data.Undefine();
    EXPECT_FALSE(data.Found);
    EXPECT_TRUE(data.MacroFound);
    EXPECT_EQ(data.ToString(), TFindReplData().ToString());
}

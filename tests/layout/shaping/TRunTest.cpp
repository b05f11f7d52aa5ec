/*
 * Checks how marked-up text is read into runs, and what these runs then give: text, widths, forms
 * at a line end, caret entries, direction and drop capitals. A TRunHarness takes the bytes, a test
 * adjusts paragraph, font or preferences, and Read makes the runs, so whatever steers the reading
 * must be set before it. Dump prints the runs in order, T for text, S with a number for a special
 * character and O for an object. Later steps such as cutting, fitting or hyphenating are called on
 * a run directly, without a whole line being laid out.
 */
#include "tests/layout/RunHarness.h"

#include "core/files/TQRXIniFile.h"
#include "core/numbers/Units.h"
#include "layout/PrintLine.h"
#include "layout/shaping/TFontMachine.h"
#include "layout/TLayoutPreferences.h"
#include "platform/TAppContext.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(TRun, ReadsPlainText)
{
    // The blank becomes a run of its own. Reading stops at the line end, so ef does not appear,
    // and the empty last run stands for that end and carries its code in Absatz.
    TRunHarness h("ab cd\r\nef");
    h.Read(Ansicht::MadeUp, 0);
    EXPECT_EQ(h.Dump(), "T:ab T:  T:cd T:");
    EXPECT_EQ(h.Last().Absatz, 10u);
}

namespace {

TSchrift WithStyle(uint32_t style)
{
    TSchrift s = TSchrift::UndefinedInstance();
    s.SetFontStyle(style, true);
    return s;
}

// An attribute set to false is not the same as one left undefined: it overrides the paragraph. The
// Direction test needs this to get left-to-right text inside a right-to-left paragraph.
TSchrift WithoutStyle(uint32_t style)
{
    TSchrift s = TSchrift::UndefinedInstance();
    s.SetFontStyle(style, false);
    return s;
}

// The text goes in as it stands, so it may hold tags of its own, as the hidden object in the
// Objects test does.
QByteArray Span(const TSchrift& s, const QByteArray& text)
{
    return "{F" + s.ToAnsiString(nullptr, nullptr, 0) + "\\" + text + "\\F}";
}

// The runs of a text read in a view mode with PrintLine flags.
struct TDumpCase {
    const char* name;
    QByteArray text;
    int32_t modus;
    uint32_t flags;
    QString want;
};

// Taking the array by reference lets N be deduced from the table. Each case reads through a new
// harness, so no reading state passes from one row to the next.
template <size_t N>
void ExpectDumps(const TDumpCase (&cases)[N])
{
    for (const TDumpCase& c : cases) {
        SCOPED_TRACE(c.name);
        TRunHarness h(c.text);
        h.Read(c.modus, c.flags);
        EXPECT_EQ(h.Dump(), c.want);
    }
}

}  // namespace

TEST(TRun, ReadingTable)
{
    // The escapes map pair by pair: ^/ to a backslash, ^[ and ^] to braces, ^" to a caret, and the
    // unknown ^x to a question mark. The bytes C2 93 are U+0093, read as the Windows-1252
    // quotation mark U+201C. Literals are split before a letter such as b because a hex escape
    // would take it as a further digit.
    const TDumpCase cases[] = {
        {"optional hyphen: end form and mid-line text", "ab^-cd", Ansicht::MadeUp, 0, "T:abcd T:"},
        {"capitals: sharp s", Span(WithStyle(TSchrift::fsCaps), "aß"), Ansicht::MadeUp, 0, "T:ASS T:"},
        {"two sigla are one area", "{V\\A\\V}{V\\B\\V}x", Ansicht::MadeUp, 0, "T:AB T:x T:"},
        {"escapes", "^/^[^]^\"^x", Ansicht::MadeUp, 0, "T:\\{}^? T:"},
        {"control characters skipped", "a\x02" "b", Ansicht::MadeUp, 0, "T:ab T:"},
        {"non-breaking hyphen", "a\xE2\x80\x91" "b", Ansicht::MadeUp, 0, "T:a-b T:"},
        {"Windows-1252 code", "a\xC2\x93" "b", Ansicht::MadeUp, 0, "T:a\u201Cb T:"},
        {"middle dot", "l\xC2\xB7l", Ansicht::MadeUp, 0, "T:l\u00B7l T:"},
        {"invalid UTF-8", "a\x80" "b\xC3", Ansicht::MadeUp, 0, "T:a\uFFFDb\uFFFD T:"},
        {"paragraph tag", "ab{P\\\\P}", Ansicht::MadeUp, 0, "T:ab T:"},
        {"margin skipped outside the edit view", "a{I\\note\\I}b", Ansicht::MadeUp, 0, "T:a T:b T:"},
        {"margin in the flow in the edit view", "a{I\\n\\I}b", Ansicht::Edit, 0, "T:a T:n T:b T:"},
        {"command hidden outside the edit view", "a{Q\\x:yz\\Q}b", Ansicht::MadeUp, 0, "T:a T:b T:"},
        {"header field", "p{N5N1\\\\N}q", Ansicht::MadeUp, 0, "T:p T:[P1] T:q T:"},
        {"lone CR", "a\rb", Ansicht::MadeUp, 0, "T:a T:"},
    };
    ExpectDumps(cases);
}

TEST(TRun, OptionalHyphenEndForm)
{
    TRunHarness h("ab^-cd");
    h.Read(Ansicht::MadeUp, 0);
    ASSERT_GE(h.Runs().size(), 1u);
    // The run reads on past ^- and so holds two forms: Mitte with the whole text, and LastEnde
    // with what would stand at the line end if the line broke there.
    const TRun& run = *h.Runs()[0];
    EXPECT_EQ(run.Mitte().Text().S(), "abcd");
    ASSERT_NE(run.LastEnde(), nullptr);
    EXPECT_EQ(run.LastEnde()->Text().S(), "ab-");
}

TEST(TRun, CommandsInTheEditView)
{
    // With ShowNone off the command's content is shown after a bracket. With it on, only the
    // letter x is left, and that only when the flags ask for marks.
    struct { const char* name; bool showNone; uint32_t flags; QString want; } cases[] = {
        {"shown command gets its bracket", false, 0, "T:[x:y T:b T:"},
        {"hidden command's letter with marks", true, 1, "S0:x T:b S0:\u00B6"},
        {"hidden command without marks", true, 0, "T:b T:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRunHarness h("{Q\\x:y\\Q}b");
        TAppContext::Current().Global<TLayoutPreferences>().ShowNone = c.showNone;
        h.Read(Ansicht::Edit, c.flags);
        EXPECT_EQ(h.Dump(), c.want);
    }
}

TEST(TRun, ChapterLineCommands)
{
    // A signed number is added to the counter, which starts at 10, and an unsigned one replaces
    // it: cl+3 gives 13, cl-2 gives 8, cl7 gives 7. Without digits the counter stays as it was.
    struct { QByteArray command; int32_t want; } cases[] = {
        {"cl+3", 13}, {"cl-2", 8}, {"cl7", 7}, {"clx", 10}, {"cl+", 10}, {"cl", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command.constData());
        TRunHarness h("a{Q\\" + c.command + "\\Q}b");
        h.FStart.nKZeile = 10;
        h.Read(Ansicht::MadeUp, 0);
        EXPECT_EQ(h.Last().nKZeile, c.want);
    }
}

TEST(TRun, DropCommandMarksTheRunsBeforeIt)
{
    TRunHarness h("ab c{Q\\drop\\Q}de");
    h.Read(Ansicht::MadeUp, 0);
    // The indices below depend on this split: runs 0 to 2 (ab, the blank, c) come before the
    // command, and run 3 (de) comes after it.
    ASSERT_EQ(h.Dump(), "T:ab T:  T:c T:de T:");
    const auto& runs = h.Runs();
    EXPECT_TRUE(runs[0]->Drop());
    EXPECT_TRUE(runs[1]->Drop());
    EXPECT_TRUE(runs[2]->Drop());
    EXPECT_FALSE(runs[3]->Drop());

    TRunHarness first("{Q\\drop\\Q}de");
    first.Read(Ansicht::MadeUp, 0);
    EXPECT_TRUE(first.Runs()[0]->Drop()) << "the first run marks itself";
}

// A font without small-capital features: the engine upper-cases the
// lower-case letters at 80 % of the size, one run per case.
TEST(TRun, SynthesisedSmallCapitals)
{
    TRunHarness h(Span(WithStyle(TSchrift::fsSmallCaps), "AbcD"));
    h.UseFont("Liberation Serif", 100);
    h.Read(Ansicht::MadeUp, 0);
    // The text splits at each change of case, so bc is set as BC at 80 between two runs at 100.
    ASSERT_EQ(h.Dump(), "T:A T:BC T:D T:");
    const auto& runs = h.Runs();
    EXPECT_EQ(runs[0]->Schrift.Size, 100);
    EXPECT_EQ(runs[1]->Schrift.Size, 80);
    EXPECT_EQ(runs[2]->Schrift.Size, 100);
    EXPECT_LT(runs[1]->Ascent(), runs[0]->Ascent());

    // One character gives two letters here. The second must keep the small size as well, or SS
    // would fall into two runs.
    TRunHarness sharp(Span(WithStyle(TSchrift::fsSmallCaps), "ß"));
    sharp.UseFont("Liberation Serif", 100);
    sharp.Read(Ansicht::MadeUp, 0);
    EXPECT_EQ(sharp.Dump(), "T:SS T:") << "the second letter is pushed back small";
    EXPECT_EQ(sharp.Runs()[0]->Schrift.Size, 80);
}

TEST(TRun, HyphenSpellingAtTheCut)
{
    // A break can change the letters before the hyphen. Zucker cut before ker becomes Zuk-, since
    // German ck divides as k-k, while Zucchini keeps its c because h follows. In Catalan the dot
    // of the doubled l gives way to the hyphen, whether it is a character of its own or part of
    // the letter U+0140.
    constexpr int32_t German = 1031, Catalan = 1027;
    struct { const char* name; QByteArray text; int32_t lang; const char* cutBefore; QString want; } cases[] = {
        {"German ck", "Zucker", German, "ker", "Zuk-"},
        {"German c before another letter", "Zucchini", German, "chini", "Zuc-"},
        {"Catalan l with middle dot", "col\xC2\xB7legi", Catalan, "legi", "col-"},
        {"Catalan final l-dot letter", "co\xC5\x80legi", Catalan, "legi", "col-"},
        {"other language keeps its letters", "Zucker", 1033, "ker", "Zuc-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRunHarness h(c.text);
        h.Para().Schrift.Lang = c.lang;
        h.Read(Ansicht::MadeUp, 0);
        TRun& run = *h.Runs().at(0);
        // The cut is given as the position of the first character for the next line. That same
        // position must come back in AP, since reading resumes there.
        run.Mitte().CutAtHyphen(h.Part().Search(1, c.cutBefore));
        EXPECT_EQ(run.Mitte().Text().S(), c.want);
        EXPECT_TRUE(run.Umbruch());
        EXPECT_EQ(run.Mitte().ChangingParameters().AP, h.Part().Search(1, c.cutBefore));
    }
    TRunHarness zero("abcd");
    zero.Read(Ansicht::MadeUp, 0);
    TRun& run = *zero.Runs().at(0);
    // With character 0 no visible hyphen is added; the text ends in U+200C instead. Position 3 is
    // the c, so ab remains.
    run.HyphenationChar = 0;
    run.Mitte().CutAtHyphen(3);
    EXPECT_EQ(run.Mitte().Text().S(), QStringLiteral("ab\u200C")) << "hyphenation character 0";
}

TEST(TRun, ForceFit)
{
    TRunHarness h("abcdef");
    h.UseFont("Liberation Mono", 100);
    h.Read(Ansicht::MadeUp, 0);
    TRunText& text = h.Runs().at(0)->Mitte();
    // In a monospaced font a sixth of the width is one character, which lets the limits below be
    // counted in characters.
    const int32_t one = text.Breite() / 6;
    EXPECT_FALSE(text.ForceFit(text.Breite())) << "fits already";
    // Three and a half characters of room leave abc, and d at position 4 is the next to be read.
    EXPECT_TRUE(text.ForceFit(one * 3 + one / 2));
    EXPECT_EQ(text.Text().S(), "abc");
    EXPECT_EQ(text.ChangingParameters().AP, 4) << "reading resumes at the first removed character";
    EXPECT_EQ(text.CaretPositions().size(), 3u);
    EXPECT_TRUE(text.ForceFit(1));
    EXPECT_EQ(text.Text().S(), "a") << "one character stays";

    // Each of the two characters after a takes four bytes in the source and two UTF-16 units in
    // the text, hence the length 5. Once the last is removed, reading resumes at byte 1 + 1 + 4 =
    // 6.
    TRunHarness pair("a\xF0\x90\x8C\x80\xF0\x90\x8C\x81");
    pair.Read(Ansicht::MadeUp, 0);
    TRunText& wide = pair.Runs().at(0)->Mitte();
    ASSERT_EQ(wide.Text().Len(), 5);
    EXPECT_TRUE(wide.ForceFit(wide.Breite() - 1));
    EXPECT_EQ(wide.Text().Len(), 3) << "a surrogate pair goes whole";
    EXPECT_EQ(wide.ChangingParameters().AP, 6);

    TRunHarness hy("abcdef");
    hy.UseFont("Liberation Mono", 100);
    hy.Read(Ansicht::MadeUp, 0);
    TRunText& withHyphen = hy.Runs().at(0)->Mitte();
    int32_t p = 0;
    // The hyphen needs room too, so four and a half characters hold abc and the hyphen. Unlike
    // ForceFit, this leaves AP at 7, past the text, and hands back the place of d, position 4,
    // negated in p.
    EXPECT_TRUE(withHyphen.ForceFitHyphen(one * 4 + one / 2, p));
    EXPECT_EQ(withHyphen.Text().S(), "abc-");
    EXPECT_EQ(p, -4);
    EXPECT_EQ(withHyphen.ChangingParameters().AP, 7) << "reading state stays";
}

TEST(TRun, SpecialCharacters)
{
    constexpr uint32_t Marks = PrintFlags::ShowControls;
    // The number after S is often the code of a character, such as 9 for a tab or 8205 for U+200D,
    // and the text after the colon is what is drawn. With Marks a sign like ^! or ^+ gets a run of
    // its own; without them it is absorbed into the text around it. The closing S0 with the
    // paragraph sign takes the place of the empty last run. A line end inside a margin does not
    // end the reading, so b and c still follow.
    const TDumpCase cases[] = {
        {"tab", "a\tb", Ansicht::MadeUp, 0, "T:a S9:\t T:b T:"},
        {"tab shown", "a\tb", Ansicht::Edit, Marks, "T:a S9:\u203A T:b S0:\u00B6"},
        {"tab against the paragraph", Span(WithStyle(TSchrift::fsRTL), "a\tb"), Ansicht::Edit, Marks,
         "T:a S9:\u2039 T:b S0:\u00B6"},
        {"space in the edit view", "a b", Ansicht::Edit, 0, "T:a S32:  T:b T:"},
        {"space shown", "a b", Ansicht::Edit, Marks, "T:a S32:\u00B7 T:b S0:\u00B6"},
        {"word separator shown", "a\x1D" "b", Ansicht::Edit, Marks, "T:a S0:: T:b S0:\u00B6"},
        {"word separator hidden", "a\x1D" "b", Ansicht::MadeUp, 0, "T:ab T:"},
        {"^! hidden breaks inside the run", "a^!b", Ansicht::MadeUp, 0, "T:ab T:"},
        {"^! shown", "a^!b", Ansicht::Edit, Marks, "T:a S0:| T:b S0:\u00B6"},
        {"^# hidden", "ab^#c", Ansicht::MadeUp, 0, "T:ab|a T:c T:"},
        {"^# shown", "a^#b", Ansicht::Edit, Marks, "T:a S0:# T:b S0:\u00B6"},
        {"^*. hidden", "a^*.b", Ansicht::MadeUp, 0, "T:a.b T:"},
        {"^*. shown", "a^*.b", Ansicht::Edit, Marks, "T:a S0:. T:.b S0:\u00B6"},
        {"^*x hidden", "a^*b", Ansicht::MadeUp, 0, "T:a.b T:"},
        {"^*x shown", "a^*b", Ansicht::Edit, Marks, "T:a S46:. T:b S0:\u00B6"},
        {"^+ hidden", "a^+b", Ansicht::MadeUp, 0, "T:a-b T:"},
        {"^+ shown", "a^+b", Ansicht::Edit, Marks, "T:a S45:- T:b S0:\u00B6"},
        {"^- shown", "a^-b", Ansicht::Edit, Marks, "T:a S45:\u00AC T:b S0:\u00B6"},
        {"^- before U+0085", "a^-\xC2\x85", Ansicht::MadeUp, 0, "T:a- T:"},
        {"^. hard space", "a^.b", Ansicht::MadeUp, 0, "T:a S8194:\u2002 T:b T:"},
        {"^. shown", "a^.b", Ansicht::Edit, Marks, "T:a S8194:. T:b S0:\u00B6"},
        {"^@ extensible space", "a^@b", Ansicht::MadeUp, 0, "T:a S14:\x0E T:b T:"},
        {"^@ shown", "a^@b", Ansicht::Edit, Marks, "T:a S14:= T:b S0:\u00B6"},
        {"^_ justifying space", "a^_b", Ansicht::Edit, Marks, "T:a S8203:_ T:b S0:\u00B6"},
        {"fixed space", "a\xE2\x80\x83" "b", Ansicht::MadeUp, 0, "T:a S0:\\0 T:b T:"},
        {"fixed space shown", "a\xE2\x80\x83" "b", Ansicht::Edit, Marks, "T:a S0:. T:b S0:\u00B6"},
        {"zero-width space", "a\xE2\x80\x8B" "b", Ansicht::Edit, Marks, "T:a S8203:\u00B4 T:b S0:\u00B6"},
        {"hyphen U+2010", "a\xE2\x80\x90" "b", Ansicht::MadeUp, 0, "T:a-b T:"},
        {"word joiner shown", "a\xE2\x81\xA0" "b", Ansicht::Edit, Marks, "T:a S8203:` T:b S0:\u00B6"},
        {"ideographic space shown", "a\xE3\x80\x80" "b", Ansicht::Edit, Marks, "T:a S32:. T:b S0:\u00B6"},
        {"format character shown", "a\xE2\x80\x8D" "b", Ansicht::Edit, Marks, "T:a S8205:\u200D T:b S0:\u00B6"},
        {"lone CR shown", "a\rb", Ansicht::Edit, Marks, "T:a S0:~"},
        {"U+0085 shown", "a\xC2\x85" "b", Ansicht::Edit, Marks, "T:a S0:\u00A6"},
        {"line-end mark as a space", "a", Ansicht::Edit, Marks | PrintFlags::NoMarginTexts, "T:a S0: "},
        {"mark inside a margin goes on", "{I\\a\r\nb\\I}c", Ansicht::Edit, Marks,
         "T:a S182:\u00B6 T:b T:c S0:\u00B6"},
    };
    ExpectDumps(cases);
}

TEST(TRun, LineEndValues)
{
    // Absatz tells which line end was met: 13 for a lone CR, 133 for U+0085, and 10 for the pair
    // CR LF.
    struct { QByteArray text; uint32_t want; } cases[] = {
        {"a\r\nb", 10}, {"a\rb", 13}, {"a\xC2\x85" "b", 133},
    };
    for (const auto& c : cases) {
        TRunHarness h(c.text);
        h.Read(Ansicht::MadeUp, 0);
        EXPECT_EQ(h.Last().Absatz, c.want);
    }
}

TEST(TRun, FixedWidthsOfSpaces)
{
    // The empty text is read only to get a machine. The cases must use the same font and size, or
    // their widths could not be compared with those taken from it.
    TRunHarness h("");
    h.UseFont("Liberation Serif", 120);
    h.Read(Ansicht::MadeUp, 0);
    TFontMachine& m = h.Runs().at(0)->Machine();
    const int32_t em = m.EMWidth();
    // Some spaces borrow the width of a glyph: the en space that of the en dash, the figure space
    // that of the digit 2, the punctuation space that of the full stop. The others are
    // whole-number fractions of the em, with the remainder dropped.
    struct { const char* name; QByteArray ch; int32_t want; } cases[] = {
        {"en space", "\xE2\x80\x82", m.GetCharacterWidth(0x2013)},
        {"em space", "\xE2\x80\x83", em},
        {"three-per-em", "\xE2\x80\x84", em / 3},
        {"four-per-em", "\xE2\x80\x85", em / 4},
        {"six-per-em", "\xE2\x80\x86", em / 6},
        {"figure space", "\xE2\x80\x87", m.GetCharacterWidth(U'2')},
        {"punctuation space", "\xE2\x80\x88", m.GetCharacterWidth(U'.')},
        {"thin space", "\xE2\x80\x89", em / 5},
        {"hair space", "\xE2\x80\x8A", em / 12},
        {"hard space", "^.", m.GetCharacterWidth(U' ')},
        {"space in the edit view", " ", m.GetCharacterWidth(U' ')},
        {"zero-width space", "\xE2\x80\x8B", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRunHarness one(c.ch);
        one.UseFont("Liberation Serif", 120);
        // The edit view is needed because a plain blank becomes a special character there; in the
        // made-up view it is ordinary text.
        one.Read(Ansicht::Edit, 0);
        ASSERT_EQ(one.Runs().at(0)->Typus, TRunTypus::rt_Sonderzeichen);
        EXPECT_EQ(one.Runs()[0]->Mitte().Breite(), c.want);
        EXPECT_GT(c.want + 1, 0);
    }
}

TEST(TRun, DirectionMarks)
{
    // A mark is noted only where it goes against the paragraph: 2 for right-to-left, 1 for
    // left-to-right, and 0 where it agrees with the direction already in force.
    struct { const char* name; QByteArray text; bool rtlParagraph; uint8_t mark; } cases[] = {
        {"RLM in a left-to-right paragraph", "\xE2\x80\x8F" "a", false, 2},
        {"RLM in a right-to-left paragraph", "\xE2\x80\x8F" "a", true, 0},
        {"LRM in a right-to-left paragraph", "\xE2\x80\x8E" "a", true, 1},
        {"LRM in a left-to-right paragraph", "\xE2\x80\x8E" "a", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRunHarness h(c.text);
        h.Para().Schrift.SetFontStyle(TSchrift::fsRTL, c.rtlParagraph);
        h.Read(Ansicht::MadeUp, 0);
        EXPECT_EQ(h.Runs().at(1)->Mitte().ChangingParameters().RTLMark, c.mark);
    }
}

// A break may follow where the reading stopped: the run keeps the end form
// of that place while it reads on.
TEST(TRun, BreakOpportunitiesInsideARun)
{
    // The end form shows what a break would leave on the line. The invisible break adds nothing,
    // while the other three end in a hyphen, and U+2010 becomes the plain one.
    struct { const char* name; QByteArray text; QString end; } cases[] = {
        {"invisible break", "a^!b", "a"},
        {"breaking hyphen", "a^+b", "a-"},
        {"hyphen U+2010", "a\xE2\x80\x90" "b", "a-"},
        {"optional hyphen", "a^-b", "a-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRunHarness h(c.text);
        h.Read(Ansicht::MadeUp, 0);
        const TRun& run = *h.Runs().at(0);
        ASSERT_NE(run.LastEnde(), nullptr);
        EXPECT_EQ(run.LastEnde()->Text().S(), c.end);
        EXPECT_TRUE(run.HasUmbruch());
    }
}

TEST(TRun, MarginAreas)
{
    TRunHarness skipped("a{I\\note\\I}b{O\\x\\O}c{I\\y\\I}");
    skipped.Read(Ansicht::MadeUp, PrintFlags::Position);
    EXPECT_EQ(skipped.Dump(), "T:a T:b T:c T:");
    EXPECT_EQ(skipped.Settings().IMrgPos, skipped.Part().Search(1, "{I"));
    EXPECT_EQ(skipped.Settings().OMrgPos, skipped.Part().Search(1, "{O"));

    TRunHarness unplaced("a{I\\note\\I}b");
    unplaced.Read(Ansicht::MadeUp, 0);
    EXPECT_EQ(unplaced.Settings().IMrgPos, -1) << "only lines placed for output note them";
}

TEST(TRun, MarginTextInItsOwnFormat)
{
    TRunHarness h("a{I\\n\\I}b");
    h.Para().Schrift.Size = 120;
    h.Margin(1).Schrift.Size = 80;
    // With MarginColumn the margin text is read in the flow, at the margin's size of 80. The
    // paragraph's 120 must return for b once the area closes.
    h.Read(Ansicht::MadeUp, PrintFlags::MarginColumn);
    ASSERT_EQ(h.Dump(), "T:a T:n T:b T:");
    EXPECT_EQ(h.Runs()[0]->Schrift.Size, 120);
    EXPECT_EQ(h.Runs()[1]->Schrift.Size, 80);
    EXPECT_EQ(h.Runs()[2]->Schrift.Size, 120);
}

TEST(TRun, Objects)
{
    const QByteArray object = "{L5|X30000|Y50000\\\\L}";
    // A width of -1 marks the rows that yield no object run, for which the checks on run 1 are
    // left out.
    struct { const char* name; QByteArray text; int32_t modus; bool drawObjects; QString want; int32_t width; } cases[] = {
        {"object run", "a" + object + "b", Ansicht::MadeUp, false, "T:a O T:b T:", 30000},
        {"hidden object skipped", "a" + Span(WithStyle(TSchrift::fsHidden), object) + "b", Ansicht::MadeUp, false,
         "T:a T:b T:", -1},
        {"object in a command skipped", "a{Q\\x:" + object + "\\Q}b", Ansicht::MadeUp, false, "T:a T:b T:", -1},
        {"tall object in the edit view", "a" + object + "b", Ansicht::Edit, false, "T:a O T:b T:", 42333},
        {"drawn tall object in the edit view", "a" + object + "b", Ansicht::Edit, true, "T:a O T:b T:", 30000},
        {"no size: the store's default", "a{L5\\\\L}b", Ansicht::MadeUp, false, "T:a O T:b T:", 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRunHarness h(c.text);
        TAppContext::Current().Global<TLayoutPreferences>().DrawObjects = c.drawObjects;
        h.Read(c.modus, 0);
        EXPECT_EQ(h.Dump(), c.want);
        if (c.width < 0)
            continue;
        const TRun& run = *h.Runs().at(1);
        EXPECT_EQ(run.Mitte().Breite(), c.width);
        // The baseline divides the object's height: the part above is the height less the
        // baseline, the part below is the baseline itself.
        EXPECT_EQ(run.Oben(), run.FObjHeight - run.FObjBaseline);
        EXPECT_EQ(run.Unten(), run.FObjBaseline);
        // Search finds the first of the two backslashes that end the object, so + 1 is the second
        // one, where the closing tag starts. That is the object's only caret position.
        EXPECT_EQ(run.Mitte().CaretPositions(), std::vector<int32_t>{h.Part().Search(1, "\\\\L}") + 1});
    }
}

TEST(TRun, TshegInJustifiedParagraphs)
{
    // These are the Tibetan letters U+0F40 and U+0F41 with the tsheg U+0F0B between them. In a
    // justified paragraph a zero-width run follows the tsheg and splits the text; otherwise all
    // three stay in one run.
    const QByteArray text = "\xE0\xBD\x80\xE0\xBC\x8B\xE0\xBD\x81";
    TRunHarness plain(text);
    plain.Read(Ansicht::MadeUp, 0);
    EXPECT_EQ(plain.Dump(), QStringLiteral("T:\u0F40\u0F0B\u0F41 T:"));
    TRunHarness justified(text);
    justified.Para().Align = 'B';
    justified.Read(Ansicht::MadeUp, 0);
    EXPECT_EQ(justified.Dump(), QStringLiteral("T:\u0F40\u0F0B S8203:\u200B T:\u0F41 T:"));
}

TEST(TRun, TrySilbenTrennungWithTheGermanDictionary)
{
    const QString dictionary = QStringLiteral("/usr/share/hyphen/hyph_de_DE.dic");
    if (!QFile::exists(dictionary))
        GTEST_SKIP() << "no German dictionary";
    constexpr int32_t German = 1031;
    TRunHarness h("Silbentrennung");
    QTemporaryDir folder;
    // The folder is switched before the settings are written. The temporary directory is deleted
    // when the test leaves this scope.
    TAppContext::Current().SetProgramFolder(folder.path());
    const QString section = QStringLiteral("Hyphenation\\%1").arg(German);
    Settings().WriteInteger(section, "Type", 2);
    Settings().WriteString(section, "TeX-File", dictionary);
    Settings().WriteInteger(section, "Auto", 1);
    h.UseFont("Liberation Serif", 110);
    h.Para().Schrift.Lang = German;
    h.Part().Ab.A[0].Schrift.Lang = German;
    h.Read(Ansicht::MadeUp, 0);
    TRun& run = *h.Runs().at(0);
    TRunText& text = run.Mitte();
    const auto width = [&run](const char* s) {
        TOpenTypeString t;
        t.Append(QString::fromUtf8(s));
        return run.Machine().TextBreite(t, 0);
    };
    const int32_t whole = text.Breite();
    // The value passed in is the width by which the text is too long. An excess of whole -
    // width("Silbentren-") leaves room for exactly that form, hyphen included; one unit more rules
    // it out, and the earlier break after Silben is taken.
    struct { const char* name; int32_t zuviel; const char* at; const char* before; } cases[] = {
        {"last break that fits", whole - width("Silbentren-"), "nung", "Silbentren"},
        {"one short of it", whole - width("Silbentren-") + 1, "trennung", "Silben"},
        {"only the first syllable", whole - width("Sil-"), "bentrennung", "Sil"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both variables are set anew for each case because the call overwrites them: maxAP gets
        // the position where the rest begins, and zuviel the width of the part before the break,
        // without its hyphen. The text itself is not cut, so the cases can share it.
        int32_t maxAP = 0, zuviel = c.zuviel;
        ASSERT_TRUE(text.TrySilbenTrennung(maxAP, zuviel));
        EXPECT_EQ(maxAP, h.Part().Search(1, c.at));
        EXPECT_EQ(zuviel, width(c.before));
    }
    // Room for Si alone is too little for Sil and a hyphen. On failure the whole width of the text
    // is taken off the excess, which leaves -width("Si").
    int32_t maxAP = 0, zuviel = whole - width("Si") ;
    EXPECT_FALSE(text.TrySilbenTrennung(maxAP, zuviel)) << "nothing fits";
    EXPECT_EQ(zuviel, whole - width("Si") - whole);
}

TEST(TRun, StartBearings)
{
    TRunHarness quote("\"abc");
    quote.UseFont("Liberation Serif", 120);
    quote.Para().GreekPoetry = 1;
    quote.Read(Ansicht::MadeUp, 0);
    TRun& q = *quote.Runs().at(0);
    TLongABC abc;
    q.Machine().GetABC(U'"', abc);
    // The correction is the full advance of the quotation mark, negated, so that abc starts where
    // the mark would have stood.
    EXPECT_EQ(q.Mitte().abcAKorrektur(), -(abc.abcA + abc.abcB + abc.abcC)) << "the quotation mark hangs whole";

    // The bytes are U+1F08, a capital alpha with a breathing mark, followed by a beta.
    TRunHarness breathing("\xE1\xBC\x88\xCE\xB2");
    breathing.UseFont("DejaVu Serif", 120);
    breathing.Para().GreekPoetry = 1;
    breathing.Read(Ansicht::MadeUp, 0);
    TRun& b = *breathing.Runs().at(0);
    TLongABC plain, first;
    b.Machine().GetABC(0x0391, plain);
    b.Machine().GetABC(0x1F08, first);
    // The letter is to stand where a plain alpha would, with the breathing hanging out before it.
    // With a plain advance of 70 and abcB + abcC of 80 for the accented letter, the correction is
    // 70 - 80 = -10.
    EXPECT_EQ(b.Mitte().abcAKorrektur(), plain.abcA + plain.abcB + plain.abcC - first.abcB - first.abcC);

    TRunHarness edit("\"abc");
    edit.Para().GreekPoetry = 1;
    edit.Read(Ansicht::Edit, 0);
    TRun& e = *edit.Runs().at(0);
    // In the edit view only the left bearing of the text is taken back, for the quotation mark as
    // for other text.
    EXPECT_EQ(e.Mitte().abcAKorrektur(), -e.Machine().ABCA(e.Mitte().Text())) << "not in the edit view";
}

TEST(TRun, Direction)
{
    // The format's r attribute decides where it is set, even when it is set to off. A tab follows
    // the paragraph, a direction mark turns the text after it, and plain text takes its direction
    // from its letters. The column run names the run to ask, since a tab or a mark puts the one of
    // interest at index 1.
    struct { const char* name; QByteArray text; bool rtlParagraph; bool rtlFormat; size_t run; bool want; } cases[] = {
        {"tab in a right-to-left paragraph", "a\tb", true, false, 1, true},
        {"tab in a left-to-right paragraph", "a\tb", false, false, 1, false},
        {"RLM in a left-to-right paragraph", "\xE2\x80\x8F" "abc", false, false, 1, true},
        {"the format's r attribute", "abc", false, true, 0, true},
        {"span without r in a right-to-left paragraph", Span(WithoutStyle(TSchrift::fsRTL), "abc"), true, false, 0, false},
        {"Hebrew: the machine decides", "\xD7\x90\xD7\x91", false, false, 0, true},
        {"Latin: the machine decides", "abc", false, false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRunHarness h(c.rtlFormat ? Span(WithStyle(TSchrift::fsRTL), c.text) : c.text);
        h.Para().Schrift.SetFontStyle(TSchrift::fsRTL, c.rtlParagraph);
        h.Read(Ansicht::MadeUp, 0);
        EXPECT_EQ(h.Runs().at(c.run)->RTL(), c.want);
    }
}

TEST(TRun, CaretEntries)
{
    TRunHarness h("a b\tc{L5|X30000|Y5000\\\\L}");
    h.UseFont("Liberation Mono", 100);
    h.Read(Ansicht::Edit, 0);
    ASSERT_EQ(h.Dump(), "T:a S32:  T:b S9:\t T:c O T:");
    auto& runs = h.Runs();
    // No line is laid out here, so the justification share and the edges of the runs are set by
    // hand. Left places a run by its start, while LeftMrg and RightMrg bound the tab's box.
    runs[1]->SpaceJust = 2.6;
    runs[1]->Left = 100;
    runs[3]->LeftMrg = 300;
    runs[3]->RightMrg = 450;
    runs[5]->Left = 600;
    TCaretZeile cz;
    // Entries count from 1 and N is the last one in use, so element 0 is only a filler.
    cz.Pos.resize(1);
    struct { const char* name; size_t run; int32_t x1, x2; } cases[] = {
        {"tab spans its box", 3, 300, 450},
        {"object takes its width", 5, 600, 600 + FineToLu(30000)},
        {"empty text takes none", 6, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting N makes each run write its entry to place 1 again.
        cz.N = 0;
        runs[c.run]->RunText().GetCaretPoss(h.DC(), cz, true, 0);
        EXPECT_EQ(cz.N, 1);
        EXPECT_EQ(cz.Pos.at(1).FX1, c.x1);
        EXPECT_EQ(cz.Pos.at(1).FX2, c.x2);
        // A run without caret positions, such as the empty one at the end, reports its reading
        // position AP instead.
        EXPECT_EQ(cz.Pos.at(1).FA, runs[c.run]->RunText().CaretPositions().empty()
                                        ? runs[c.run]->RunText().ChangingParameters().AP
                                        : runs[c.run]->RunText().CaretPositions().front());
    }
    cz.N = 0;
    runs[1]->RunText().GetCaretPoss(h.DC(), cz, true, 0);
    EXPECT_EQ(cz.N, 1);
    EXPECT_EQ(cz.Pos.at(1).FA, 2);
    EXPECT_EQ(cz.Pos.at(1).FX1, 100);
    // The share of 2.6 counts as 3; cutting off the fraction would give 2.
    EXPECT_EQ(cz.Pos.at(1).FX2, 100 + FineToLu(runs[1]->Machine().GetCharacterWidth(U' ')) + 3)
        << "a justified space takes its rounded share";
}

TEST(TRun, DropCapitals)
{
    // The bytes CC 81 are a combining acute accent. After b it stays with b and the drop capital
    // is A alone; after A it belongs to the drop capital.
    struct { const char* name; QByteArray text; QString want; } cases[] = {
        {"first letter and its marks", "Ab\xCC\x81" "c", "T:A T:b\u0301c T:"},
        {"with a combining mark", "A\xCC\x81" "bc", "T:A\u0301 T:bc T:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRunHarness h(c.text);
        h.Para().DropCap.Lines = 3;
        h.Read(Ansicht::MadeUp, 0);
        EXPECT_EQ(h.Dump(), c.want);
        EXPECT_TRUE(h.Runs().at(0)->IsDropCap());
        EXPECT_FALSE(h.Runs().at(1)->IsDropCap());
    }
    TRunHarness edit("Abc");
    edit.Para().DropCap.Lines = 3;
    edit.Read(Ansicht::Edit, 0);
    EXPECT_EQ(edit.Dump(), "T:Abc T:") << "no drop capital in the edit view";

    TRunHarness space(" bc");
    space.UseFont("Liberation Serif", 120);
    space.Para().DropCap.Lines = 3;
    space.Read(Ansicht::MadeUp, 0);
    TRun& run = *space.Runs().at(0);
    ASSERT_TRUE(run.IsDropCap());
    // Read only splits off and marks the letter; this call gives it its size. For a blank the
    // result is 0 in every measure, however much room is offered, though the run still counts as a
    // drop capital.
    run.MakeDropCap(100000, 50000);
    EXPECT_TRUE(run.Drop());
    EXPECT_EQ(run.Schrift.Size, 0);
    EXPECT_EQ(run.Mitte().Breite(), 0) << "a space as drop capital takes no room";
    EXPECT_EQ(run.Ascent(), 0);
    EXPECT_EQ(run.Descent(), 0);
}

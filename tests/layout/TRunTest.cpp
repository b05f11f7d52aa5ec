/*
 * Checks how paragraph source is cut into runs and how a run is then shortened to fit a line. Each
 * test hands markup to a TRunHarness, calls Read and compares Dump, which lists the runs in order.
 * Font, language, view settings and start state must be set before Read, since the runs are built
 * there. CutAtHyphen, ForceFit and ForceFitHyphen change the run in place, so a later check in the
 * same test sees the shortened text.
 */
#include "RunHarness.h"

#include "layout/PrintLine.h"
#include "layout/TLayoutPreferences.h"
#include "platform/TAppContext.h"

#include <gtest/gtest.h>

// The blank is a run of its own, and an empty run closes the paragraph. Reading stops at the line
// break, so "ef" does not appear.
TEST(TRun, ReadsPlainText)
{
    TRunHarness h("ab cd\r\nef");
    h.Read(Ansicht::MadeUp, 0);
    EXPECT_EQ(h.Dump(), "T:ab T:  T:cd T:");
    EXPECT_EQ(h.Last().Absatz, 10u);
}

namespace {

// Starts from the undefined font, so the style is the one property set here.
TSchrift WithStyle(uint32_t style)
{
    TSchrift s = TSchrift::UndefinedInstance();
    s.SetFontStyle(style, true);
    return s;
}

QByteArray Span(const TSchrift& s, const QByteArray& text)
{
    return "{F" + s.ToAnsiString(nullptr, nullptr, 0) + "\\" + text + "\\F}";
}

}  // namespace

// Tags split the text into runs, but two sigla side by side stay one. In the escapes row ^/ gives
// a backslash, ^[ and ^] give braces, ^" gives ^, and the unknown ^x gives a question mark. The
// bytes C2 93 are U+0093, which is read as Windows-1252 code 93, a left quotation mark. Literals
// are split before a "b" because it is a hex digit and would join the escape.
TEST(TRun, ReadingTable)
{
    struct { const char* name; QByteArray text; int32_t modus; uint32_t flags; QString want; } cases[] = {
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRunHarness h(c.text);
        h.Read(c.modus, c.flags);
        EXPECT_EQ(h.Dump(), c.want);
    }
}

// One run holds two readings of the source: the text without the hyphen for the middle of a line,
// and "ab-" for a line that ends at the optional hyphen.
TEST(TRun, OptionalHyphenEndForm)
{
    TRunHarness h("ab^-cd");
    h.Read(Ansicht::MadeUp, 0);
    ASSERT_GE(h.Runs().size(), 1u);
    const TRun& run = *h.Runs()[0];
    EXPECT_EQ(run.Mitte().Text().S(), "abcd");
    ASSERT_NE(run.LastEnde(), nullptr);
    EXPECT_EQ(run.LastEnde()->Text().S(), "ab-");
}

TEST(TRun, CommandsInTheEditView)
{
    struct { const char* name; bool showNone; uint32_t flags; QString want; } cases[] = {
        {"shown command gets its bracket", false, 0, "T:[x:y T:b T:"},
        {"hidden command's letter with marks", true, 1, "S0:x T:b S0:\u00B6"},
        {"hidden command without marks", true, 0, "T:b T:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRunHarness h("{Q\\x:y\\Q}b");
        // The command's letter x belongs to the class that ShowNone hides. It is set before Read,
        // which decides whether the command becomes a run.
        TAppContext::Current().Global<TLayoutPreferences>().ShowNone = c.showNone;
        h.Read(Ansicht::Edit, c.flags);
        EXPECT_EQ(h.Dump(), c.want);
    }
}

TEST(TRun, ChapterLineCommands)
{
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

// The command reaches back over the runs already read, the blank included, and leaves the
// following "de" alone. With nothing before it, the mark goes to the first run.
TEST(TRun, DropCommandMarksTheRunsBeforeIt)
{
    TRunHarness h("ab c{Q\\drop\\Q}de");
    h.Read(Ansicht::MadeUp, 0);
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
    ASSERT_EQ(h.Dump(), "T:A T:BC T:D T:");
    const auto& runs = h.Runs();
    EXPECT_EQ(runs[0]->Schrift.Size, 100);
    EXPECT_EQ(runs[1]->Schrift.Size, 80);
    EXPECT_EQ(runs[2]->Schrift.Size, 100);
    EXPECT_LT(runs[1]->Ascent(), runs[0]->Ascent());

    // One source letter becomes two capitals. Both have to land in the same small run, or the
    // second S would stand at full size.
    TRunHarness sharp(Span(WithStyle(TSchrift::fsSmallCaps), "ß"));
    sharp.UseFont("Liberation Serif", 100);
    sharp.Read(Ansicht::MadeUp, 0);
    EXPECT_EQ(sharp.Dump(), "T:SS T:") << "the second letter is pushed back small";
    EXPECT_EQ(sharp.Runs()[0]->Schrift.Size, 80);
}

// The spelling at the break depends on the language. German ck turns into k-k, so the c changes
// only before a k; Catalan loses the middle dot, whether it is a character of its own or part of
// the letter.
TEST(TRun, HyphenSpellingAtTheCut)
{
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
        run.Mitte().CutAtHyphen(h.Part().Search(1, c.cutBefore));
        EXPECT_EQ(run.Mitte().Text().S(), c.want);
        EXPECT_TRUE(run.Umbruch());
        // The resume position is the cut itself, so the next line starts with the rest of the
        // word.
        EXPECT_EQ(run.Mitte().ChangingParameters().AP, h.Part().Search(1, c.cutBefore));
    }
    TRunHarness zero("abcd");
    zero.Read(Ansicht::MadeUp, 0);
    TRun& run = *zero.Runs().at(0);
    // With no hyphenation character the cut at position 3 keeps "ab" and adds a zero-width
    // non-joiner where the hyphen would stand.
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
    // The font is monospaced, so a sixth of the width is one character. A limit of three and a
    // half characters therefore leaves three.
    const int32_t one = text.Breite() / 6;
    EXPECT_FALSE(text.ForceFit(text.Breite())) << "fits already";
    EXPECT_TRUE(text.ForceFit(one * 3 + one / 2));
    EXPECT_EQ(text.Text().S(), "abc");
    EXPECT_EQ(text.ChangingParameters().AP, 4) << "reading resumes at the first removed character";
    EXPECT_EQ(text.CaretPositions().size(), 3u);
    EXPECT_TRUE(text.ForceFit(1));
    EXPECT_EQ(text.Text().S(), "a") << "one character stays";

    // One byte and two characters of four bytes each, or 1 + 2 + 2 = 5 UTF-16 units. Dropping the
    // last character leaves 3 units, and reading resumes at byte 1 + 1 + 4 = 6.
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
    // The hyphen needs a width of its own, so four and a half widths hold three letters and the
    // hyphen. p receives the negated position of the removed d, while AP stays behind the f. The
    // width from the first harness holds here because font and size are the same.
    EXPECT_TRUE(withHyphen.ForceFitHyphen(one * 4 + one / 2, p));
    EXPECT_EQ(withHyphen.Text().S(), "abc-");
    EXPECT_EQ(p, -4);
    EXPECT_EQ(withHyphen.ChangingParameters().AP, 7) << "reading state stays";
}

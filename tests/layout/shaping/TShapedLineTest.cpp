/*
 * Lays out short marked-up texts with the shaping engine and checks where the runs stand, how
 * spare room is shared out, what is drawn and which caret entries result. Tests of single lines
 * set the paragraph format on a harness, call its Lay and then read the runs, the results and the
 * recorded drawing items; tests that need several lines or caret data use the shared layout
 * fixture instead. Paragraph measures and tab stops are in tenths of a millimetre, run positions
 * in hundredths, and widths in a finer unit that FineToLu converts. A stop at 600 is therefore
 * expected at 6000.
 */
#include "tests/layout/LineDump.h"

#include "core/format/TFontList.h"
#include "core/format/TTab.h"
#include "core/markup/TCaretZeile.h"
#include "core/markup/TTextStatus.h"
#include "core/numbers/Units.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "layout/PrintLine.h"
#include "layout/THeaderRefs.h"
#include "layout/shaping/TRun.h"
#include "layout/shaping/TRunText.h"
#include "layout/shaping/TShapedLine.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TRecordingTarget.h"
#include "platform/fonts/TFontStore.h"
#include "support/TTestContext.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>

namespace {

// One line of the shaping engine laid out from the start of a test part,
// kept for a look at its runs; the paragraph format is the plain one of
// the layout fixtures, 100 mm wide in a column 100 mm wide.
class TShapedHarness {
public:
    // Fonts are made available first and the device context comes last, because it is built over
    // the recording target and the font store of the test context. The content is markup text, so
    // backslashes and braces in it act as codes. Tests then change the format through Para and
    // Format before they call Lay.
    explicit TShapedHarness(const QByteArray& content)
    {
        UseProjectFonts();
        FPart = TDCFile::CreateVirtual(nullptr, content.constData());
        TLayoutFixture::SetPlainFormat(Para());
        Para().VonRand = 0;
        Para().Breite = 1000;
        FFormat.Rendering = 2;
        FDC = std::make_unique<TDeviceContext>(FTarget, FContext.Context().Global<TFontStore>());
        SetUpLogicalUnits(*FDC);
    }

    // The paragraph format that Lay hands to the line. A change takes effect at the next Lay,
    // which lets one harness lay out the same text under several formats, as the tab stop test
    // does.
    TAbsatzTeil& Para() { return FDefAbsatz.A[0]; }
    TDateiFormat& Format() { return FFormat; }
    void UseFont(const QString& name, int32_t size)
    {
        Para().Schrift.NID = int16_t(FontList().GetID(name));
        Para().Schrift.Size = size;
    }

    // Lays out the line starting at start; the result stays for a look.
    TShapedLine& Lay(int32_t modus = Ansicht::Printer, uint32_t flags = PrintFlags::Position, int32_t x = 0,
                     int32_t start = 1, bool startsParagraph = true)
    {
        // The old line goes before the status, the flags and the recorded items it worked with are
        // reset. A reference returned by an earlier Lay, and any run taken from it, is dead from
        // here on, so results must be read before the next call. Clearing the target makes Drawn
        // show this layout alone.
        FLine.reset();
        FTarget.Clear();
        FTS = TTextStatus();
        FTS.ActPos = start;
        FTS.PosLastSchr = FTS.PosBerSchr = -1;
        FTS.Absatz = startsParagraph;
        FFlags = flags;
        FLine = std::make_unique<TShapedLine>(*FDC, *FPart, FFormat, FDefAbsatz, FTS, 1000000, modus, x, &FCaret,
                                              FFlags, HeaderRefs(), FResult);
        // The constructor only receives the inputs; the runs, the result and the drawing are read
        // by the tests after Run has returned.
        FLine->Run();
        return *FLine;
    }
    const TTextStatus& Status() const { return FTS; }
    const TLineResult& Result() const { return FResult; }
    const std::vector<TRecordingTarget::TItem>& Drawn() const { return FTarget.Items(); }

    // Runs as "text:level" in logical order.
    QString Levels() const
    {
        QStringList out;
        // Runs and Levels are parallel, so one index serves both. Runs without text are left out,
        // which keeps them from disturbing the expected strings. A run holding a single space
        // gives " :1", so two blanks in a row appear in the joined string.
        for (size_t i = 0; i < FLine->Runs().size(); ++i)
            if (!FLine->Runs()[i]->RunText().Text().S().isEmpty())
                out << QStringLiteral("%1:%2").arg(FLine->Runs()[i]->RunText().Text().S()).arg(FLine->Levels()[i]);
        return out.join(' ');
    }
    // The run whose text is text.
    TRun& RunOf(const QString& text) const
    {
        // The first match in logical order wins: RunOf(" ") in "aa bb cc" is the space after aa.
        // Tests that ask for a space rely on this when a line has several. A text that was split
        // or joined differently matches nothing, and the exception then fails the test and shows
        // the runs that do exist.
        for (const auto& run : FLine->Runs())
            if (run->RunText().Text().S() == text)
                return *run;
        throw std::runtime_error("no run " + text.toStdString() + " in " + Levels().toStdString());
    }

private:
    // Members are destroyed in reverse order, so the line goes first, then the device context, and
    // after them the target, the part and the test context they were built from. Moving FLine or
    // FDC up would let them outlive what they refer to.
    TTestContext FContext;
    TDateiFormat FFormat{nullptr, false};
    TAbsatz FDefAbsatz;
    std::unique_ptr<TDCFile> FPart;
    TRecordingTarget FTarget{600, 600};
    std::unique_ptr<TDeviceContext> FDC;
    TTextStatus FTS;
    uint32_t FFlags = 0;
    TLineResult FResult;
    TCaretZeile FCaret;
    std::unique_ptr<TShapedLine> FLine;
};

// A span in a format that differs from the paragraph's by what set changes.
template <class Set>
QByteArray Span(const QByteArray& text, Set set)
{
    // Starting from the undefined format, only the attributes that set touches are defined;
    // everything else comes from the paragraph. The change of format also starts a new run, which
    // is how the tests put run boundaries where they want them.
    TSchrift s = TSchrift::UndefinedInstance();
    set(s);
    return "{F" + s.ToAnsiString(nullptr, nullptr, 0) + "\\" + text + "\\F}";
}

QByteArray Bold(const QByteArray& text)
{
    return Span(text, [](TSchrift& s) { s.SetFontStyle(TSchrift::fsBold, true); });
}

QByteArray BoldWithDirection(const QByteArray& text, bool rtl)
{
    // The direction is written in both cases, so false means an explicit left-to-right format.
    // That differs from Bold, which leaves the direction undefined and lets the paragraph's apply.
    return Span(text, [rtl](TSchrift& s) {
        s.SetFontStyle(TSchrift::fsBold, true);
        s.SetFontStyle(TSchrift::fsRTL, rtl);
    });
}

// Hebrew letters as UTF-8, two bytes each, so that they can be joined with markup as byte arrays.
// Joined letters without a span between them form one run, as Alef + Bet does in the expected
// levels.
const QByteArray Alef = "\xD7\x90", Bet = "\xD7\x91", Gimel = "\xD7\x92", Dalet = "\xD7\x93";

int32_t EndOf(const TRun& run)
{
    // Left is in logical units and the width in fine ones, so the width is converted before the
    // two are added. The tests use GetBreite(false) for the width of a space before stretching,
    // whereas this end has to take in what justification added.
    return run.Left + FineToLu(run.GetBreite(true));
}

// Where the ink of a run starts and ends: a line's edges hold the ink, not
// the advances.
int32_t InkLeft(TRun& run)
{
    // The correction is subtracted, so a positive one puts the ink to the left of the run's own
    // Left. With Left 500 and a correction of 8 logical units the ink starts at 492.
    return run.Left - FineToLu(run.RunText().abcAKorrektur());
}

int32_t InkRight(TRun& run)
{
    // Here a positive correction moves the edge inwards: a run ending at 900 with a correction of
    // 5 logical units has its last ink at 895.
    return EndOf(run) - FineToLu(run.RunText().abcCKorrektur());
}

}  // namespace

namespace {

QByteArray StruckOut(const QByteArray& text)
{
    return Span(text, [](TSchrift& s) { s.SetFontStyle(TSchrift::fsStrikeOut, true); });
}

QByteArray Underlined(const QByteArray& text, bool bold)
{
    // An Underline of 0 already counts as underlined once it is defined in a span; the grouping
    // test below expects drawing from it. Bold is defined either way, so that two neighbouring
    // spans can differ in weight and stay separate runs.
    return Span(text, [bold](TSchrift& s) {
        s.Underline = 0;
        s.SetFontStyle(TSchrift::fsBold, bold);
    });
}

std::vector<TTextRun> GlyphRuns(const std::vector<TRecordingTarget::TItem>& items)
{
    // Items of other kinds are passed over and the drawing order is kept. The runs are copied, so
    // the list does not depend on the target, which the next Lay clears.
    std::vector<TTextRun> out;
    for (const auto& item : items)
        if (const auto* run = std::get_if<TTextRun>(&item))
            out.push_back(*run);
    return out;
}

// The logical x of every glyph drawn: runs may join the glyphs of several
// runs of the line.
std::vector<int32_t> GlyphXs(const std::vector<TRecordingTarget::TItem>& items)
{
    // Each glyph stands at the origin plus the advances before it. An origin of 100 with advances
    // 50 and 60 gives 100, 150 and 210 for three glyphs; if advances are missing at the end, the
    // remaining glyphs share the last place.
    std::vector<int32_t> xs;
    for (const TTextRun& run : GlyphRuns(items)) {
        int32_t x = run.Origin.x();
        for (size_t i = 0; i < run.Glyphs.size(); ++i) {
            xs.push_back(x);
            x += i < run.Advances.size() ? run.Advances[i] : 0;
        }
    }
    return xs;
}

int32_t Advance(const TTextRun& run)
{
    int32_t sum = 0;
    for (const int32_t a : run.Advances)
        sum += a;
    return sum;
}

}  // namespace

// Levels ----------------------------------------------------------------------

TEST(TShapedLine, NeutralRunsBetweenRunsOfAnotherDirection)
{
    // Even levels read left to right and odd ones right to left. The compatibility switch matters
    // in the right-to-left paragraph: a space with an explicit left-to-right format between two
    // runs of level 1 joins them at 1, but under 9.01 keeps its direction and gets 2, the next
    // even level. In the last case the neighbours of the hyphen disagree, 1 before and 0 after,
    // and it stays at the paragraph's 0.
    struct { const char* name; bool rtl, v0901; QByteArray text; QString want; } cases[] = {
        {"plain neutral between Hebrew takes their direction", false, false,
         Alef + Bet + Bold("-") + Gimel + Dalet, u"\u05D0\u05D1:1 -:1 \u05D2\u05D3:1"_qs},
        {"9.01: the neutral takes its neighbours' direction", false, true,
         Alef + Bet + Bold("-") + Gimel + Dalet, u"\u05D0\u05D1:1 -:1 \u05D2\u05D3:1"_qs},
        {"left-to-right space between Hebrew in a right-to-left paragraph turns", true, false,
         Alef + Bet + BoldWithDirection(" ", false) + Gimel + Dalet, u"\u05D0\u05D1:1  :1 \u05D2\u05D3:1"_qs},
        {"9.01: the space keeps its format's direction", true, true,
         Alef + Bet + BoldWithDirection(" ", false) + Gimel + Dalet, u"\u05D0\u05D1:1  :2 \u05D2\u05D3:1"_qs},
        {"neutral before Latin keeps its direction", false, false,
         Alef + Bet + Bold("-") + "cd", u"\u05D0\u05D1:1 -:0 cd:0"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TShapedHarness h(c.text);
        h.UseFont("Liberation Serif", 120);
        // The paragraph's direction is a style bit of its font, so it must be set after the
        // harness has put the plain format in place and before Lay.
        h.Para().Schrift.SetFontStyle(TSchrift::fsRTL, c.rtl);
        h.Format().Compatibility.SetRedirecting0901(c.v0901);
        h.Lay();
        EXPECT_EQ(h.Levels(), c.want);
    }
}

// The space has an explicit right-to-left format and follows Hebrew at level 1, yet it gets level
// 0, the paragraph's own. Otherwise the blank at the line's end would stand to the left of the
// Hebrew instead of at the right edge. Both compatibility settings must agree on this.
TEST(TShapedLine, TrailingWhiteSpaceAgainstTheParagraphTurns)
{
    for (const bool v0901 : {false, true}) {
        SCOPED_TRACE(v0901);
        // The line breaks after the space.
        TShapedHarness h("ab" + Bold(Alef + Bet) + BoldWithDirection(" ", true) + "cccccccccccccccccccccccc");
        h.UseFont("Liberation Serif", 120);
        // A right edge at 15 mm leaves no room for the long row of letters, which makes the space
        // the last run of the line.
        h.Para().Right = 150;
        h.Format().Compatibility.SetRedirecting0901(v0901);
        h.Lay();
        EXPECT_EQ(h.Levels(), u"ab:0 \u05D0\u05D1:1  :0"_qs);
    }
}

// The run order is the Unicode reordering of the run levels: ICU's
// reordering of the line's text puts the runs in the same order.
TEST(TShapedLine, VisualOrderFollowsTheBidiAlgorithm)
{
    struct { const char* name; bool rtl; QByteArray text; } cases[] = {
        {"Hebrew words with Latin numbers", true, Alef + Bet + " " + Bold("12") + " " + Gimel + Dalet},
        {"Arabic with punctuation", true, "\xD8\xA8\xD9\x85" + Bold("!") + " \xD8\xB3\xD9\x84"},
        {"Latin quotation in a right-to-left paragraph", true,
         Alef + Bet + " " + BoldWithDirection("abc def", false) + " " + Gimel},
        {"Hebrew inside a Latin paragraph", false, "abc " + Bold(Alef + Bet + Gimel) + " def"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TShapedHarness h(c.text);
        h.UseFont("Liberation Serif", 120);
        h.Para().Schrift.SetFontStyle(TSchrift::fsRTL, c.rtl);
        const TShapedLine& line = h.Lay();
        // ICU over the runs' levels as one text: each run's characters at its level.
        std::vector<UBiDiLevel> charLevels;
        // Remembers for each character which run it came from, so that ICU's order of characters
        // can be turned back into an order of runs.
        std::vector<int32_t> runOf;
        for (size_t i = 0; i < line.Runs().size(); ++i)
            for (qsizetype k = 0; k < line.Runs()[i]->RunText().Text().S().size(); ++k) {
                charLevels.push_back(line.Levels()[i]);
                runOf.push_back(int32_t(i));
            }
        std::vector<int32_t> visualChars(charLevels.size());
        // The map gives the logical index for each visual place. For a Hebrew run of two letters
        // at level 1 followed by "12" at level 2, the levels 1 1 2 2 give the places 2 3 1 0,
        // which belong to the runs 1 1 0 0.
        ubidi_reorderVisual(charLevels.data(), int32_t(charLevels.size()), visualChars.data());
        std::vector<int32_t> want;
        // Neighbouring characters of the same run are counted once, so 1 1 0 0 becomes 1 0. This
        // works because a run has a single level: reordering may turn its characters round but
        // does not tear them apart.
        for (const int32_t ch : visualChars)
            if (want.empty() || want.back() != runOf[size_t(ch)])
                want.push_back(runOf[size_t(ch)]);
        std::vector<int32_t> got;
        // Runs without text have no characters in ICU's input, so they are dropped here too before
        // the orders are compared.
        for (const int32_t r : line.Visual())
            if (!line.Runs()[size_t(r)]->RunText().Text().S().isEmpty())
                got.push_back(r);
        EXPECT_EQ(got, want) << h.Levels().toStdString();
        // Left to right on the page in visual order.
        for (size_t p = 1; p < line.Visual().size(); ++p)
            EXPECT_LE(line.Runs()[size_t(line.Visual()[p - 1])]->Left, line.Runs()[size_t(line.Visual()[p])]->Left);
    }
}

namespace {

// The line as it stands on the page, left to right: the runs in visual
// order, those of odd level reversed with their mirrored characters.
QString ShownLine(const TShapedLine& line)
{
    QString shown;
    for (const int32_t r : line.Visual()) {
        const QString text = line.Runs()[size_t(r)]->RunText().Text().S();
        // The lowest bit decides the direction: at levels 0 and 2 the text is already in the order
        // in which it is seen.
        if ((line.Levels()[size_t(r)] & 1) == 0) {
            shown += text;
            continue;
        }
        // Reversing code points rather than UTF-16 units keeps surrogate pairs whole. Brackets are
        // mirrored as well: a level 1 run "(" + Alef is seen with the letter on the left and ")"
        // on the right. Characters without a mirror image come back unchanged.
        const QList<uint> chars = text.toUcs4();
        for (auto c = chars.rbegin(); c != chars.rend(); ++c) {
            const char32_t m = char32_t(u_charMirror(UChar32(*c)));
            shown += QString::fromUcs4(&m, 1);
        }
    }
    return shown;
}

// ICU's reordering of the whole line, character by character, mirrored.
QString IcuShownLine(const QString& logical, bool rtl)
{
    // ICU calls do nothing once the error code holds a failure, so a single check after the last
    // call covers them all.
    UErrorCode error = U_ZERO_ERROR;
    UBiDi* bidi = ubidi_open();
    // The base level is given outright, 1 for right to left and 0 otherwise, instead of being
    // found from the first strong letter. The case of a Latin paragraph that opens with a Hebrew
    // word depends on this.
    ubidi_setPara(bidi, reinterpret_cast<const UChar*>(logical.utf16()), int32_t(logical.size()), rtl ? 1 : 0,
                  nullptr, &error);
    std::vector<UChar> out(size_t(logical.size()) + 8);
    const int32_t n = ubidi_writeReordered(bidi, out.data(), int32_t(out.size()), UBIDI_DO_MIRRORING, &error);
    ubidi_close(bidi);
    EXPECT_TRUE(U_SUCCESS(error));
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(out.data()), n);
}

}  // namespace

// Numbers, their signs and Latin words inside a right-to-left line stand
// as the bidi algorithm orders the whole line: the runs' order with the
// runs reversed gives ICU's reordering of the line's characters.
TEST(TShapedLine, NumbersAndLatinInRightToLeftLinesFollowTheBidiAlgorithm)
{
    // The last column is a piece of the line as seen from left to right, written by hand, so the
    // test does not rest on ICU alone. After Arabic letters the percent sign does not join the
    // number and moves to its left, "3.5%" becoming "%3.5", and the hyphen splits a range, so
    // "12-15" is seen as "15-12". The colon and the point do join digits, which keeps "1:2" and
    // "12.3" as they are.
    struct { const char* name; bool rtl; QString text; QString part; } cases[] = {
        {"Arabic with a percentage and a verse", true, u"في الرسالة 3.5% والآية 2:255"_qs, u"%3.5"_qs},
        {"Hebrew with a Latin reference in brackets", true, u"ויהי בימי (Ruth 1:1) שפט"_qs, u"(Ruth 1:1)"_qs},
        {"Hebrew with a decimal number", true, u"ויהי 12.3 שפט"_qs, u"12.3"_qs},
        {"Arabic with a range and a sign before digits", true, u"صفحة 12-15 و +5 و 7$"_qs, u"15-12"_qs},
        {"Arabic-Indic digits with a sign", true, u"الآية ٢٥٥٪ منها"_qs, u"٪٢٥٥"_qs},
        {"Hebrew folio in a Latin paragraph", false, u"see שמואל 3:4 and fol. 12r"_qs, u"fol. 12r"_qs},
        {"Syriac with a chapter and verse", true, u"ܒܪܫܝܬ 1:2 ܐܝܬܘܗܝ"_qs, u"1:2"_qs},
        {"Hebrew word and number opening a Latin line", false, u"שלום 789 laboris."_qs, u"789 "_qs},
        {"Latin words and numbers in a Hebrew line", true, u"שלום עולם abc def 123 שלום (1:2) אב 4.5 הו."_qs,
         u"abc def 123"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TShapedHarness h(c.text.toUtf8());
        h.UseFont("DejaVu Sans", 120);
        h.Para().Schrift.SetFontStyle(TSchrift::fsRTL, c.rtl);
        const TShapedLine& line = h.Lay();
        const QString shown = ShownLine(line);
        EXPECT_EQ(shown.toStdString(), IcuShownLine(c.text, c.rtl).toStdString()) << h.Levels().toStdString();
        EXPECT_TRUE(shown.contains(c.part)) << shown.toStdString();
    }
}

// Justification -------------------------------------------------------------------

TEST(TShapedLine, JustificationShares)
{
    // The order of the rows matters, because the checks below pick their branch by a row's index.
    // A new case belongs at the end, or the indexes must be changed with it.
    struct {
        const char* name;
        const char* font;
        bool rtl;
        int32_t kashidaRatio;
        QByteArray text;
    } cases[] = {
        {"extensible space and three spaces share alike", "Liberation Serif", false, 0, "aa^@bb cc dd ee"},
        {"kashida ratio 100 leaves the spaces nothing", "Noto Sans Arabic", true, 100,
         "\xD8\xA8\xD9\x85 \xD8\xA8\xD9\x85"},
        {"a font without kashida gives its share to the spaces", "Amiri", true, 50,
         "\xD8\xA8\xD9\x85 \xD8\xA8\xD9\x85"},
        {"no spaces: letter spacing", "Liberation Serif", false, 0, "abcdef"},
        {"a single character is not justified", "Liberation Serif", false, 0, "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TShapedHarness h(c.text);
        h.UseFont(c.font, 240);
        h.Para().Align = 'A';
        h.Para().KashidaRatio = int16_t(c.kashidaRatio);
        h.Para().Schrift.SetFontStyle(TSchrift::fsRTL, c.rtl);
        const TShapedLine& line = h.Lay();
        // Rest still reports the whole room to be shared out after justification, not what is left
        // of it, so it can serve as the measure for the sum of all shares.
        const double V = line.Rest();
        ASSERT_GT(V, 0);
        double total = 0;
        int32_t kashidaRuns = 0;
        for (const auto& run : line.Runs()) {
            // Room given between runs and room given inside them are added up. Together they must
            // use up Rest, whatever mixture of spaces, kashidas and letter gaps received it.
            total += run->ExternalJustification() + run->InternalJustification();
            kashidaRuns += run->DoArabJust ? 1 : 0;
        }
        const TRun& first = *line.Runs().front();
        // The loop variable is a reference into the array, so the difference of the addresses is
        // the row's index.
        if (&c - cases == 0) {
            double ext = 0, space = 0;
            for (const auto& run : line.Runs()) {
                if (run->RunText().IsExtSpace())
                    ext = run->SpaceExtSpaces;
                space = std::max(space, run->SpaceJust);
            }
            // One extensible space and three ordinary ones make four places, each with a quarter.
            // The amounts are still unrounded here, which allows the tight tolerance.
            EXPECT_NEAR(ext, V / 4, 1e-6);
            EXPECT_NEAR(space, V / 4, 1e-6);
        } else if (&c - cases == 1) {
            // Both words are stretched by kashidas. At a ratio of 100 they take everything and the
            // space between them gets exactly 0.
            EXPECT_EQ(kashidaRuns, 2);
            EXPECT_EQ(first.SpaceJust, 0);
            EXPECT_GT(first.SpaceArabJust, 0);
        } else if (&c - cases == 2) {
            EXPECT_EQ(kashidaRuns, 0);
            EXPECT_GT(first.SpaceJust, 0);
        } else if (&c - cases == 3) {
            // Six letters have five gaps between them, so each gap gets a fifth of the room.
            EXPECT_NEAR(first.SpaceChars, V / 5, 1e-6);
        }
        // A single letter has no gap that could take room, so nothing is given out although the
        // line has room left.
        if (&c - cases == 4)
            EXPECT_EQ(total, 0);
        else
            EXPECT_NEAR(total, V, 1e-6);
    }
}

// Each amount is rounded with the remainder of the ones before carried, so
// the line ends exactly at its right edge whatever the shares.
TEST(TShapedLine, JustifiedLinesEndAtTheRightEdge)
{
    // Widths that differ by a few tenths of a millimetre leave shares that do not come out in
    // whole units. Seven gaps each rounded on their own could miss the edge by up to three and a
    // half units, more than the tolerance of 1.
    for (const int32_t right : {997, 1000, 1003, 1011}) {
        SCOPED_TRACE(right);
        TShapedHarness h("a " + Bold("b") + " c " + Bold("d") + " e f " + Bold("g") + " h");
        h.UseFont("Liberation Serif", 100);
        h.Para().Align = 'A';
        h.Para().Right = right;
        const TShapedLine& line = h.Lay();
        // The last place is looked up in visual order, since the run at the right edge need not be
        // the last one logically. The edge is compared with the ink, hence the correction.
        TRun& last = *line.Runs()[size_t(line.Visual()[size_t(line.LastPlace())])];
        EXPECT_NEAR(last.RightMrg - FineToLu(last.RunText().abcCKorrektur()),
                    FineToLu(line.LineLeft() + line.LineWidth()), 1);
    }
}

// Tabs -----------------------------------------------------------------------------

TEST(TShapedLine, TabStops)
{
    TShapedHarness h("a\tbb");
    h.UseFont("Liberation Serif", 120);
    h.Para().Right = 500;

    // A right tab beyond the line's end catches the text and widens the line.
    h.Para().AddTab(TTab{600, 'R', 0});
    TShapedLine& right = h.Lay();
    EXPECT_NEAR(EndOf(h.RunOf("bb")), 6000, 1);
    // The line was widened to the stop at 6000 although its right edge is at 5000, so no room
    // remains beyond the correction for the last letter's ink. This is checked before the next
    // Lay, which ends the life of the line referred to.
    EXPECT_EQ(right.Rest(), h.RunOf("bb").RunText().abcCKorrektur());

    // A left one there is skipped for the default grid.
    h.Para().DeleteTabs();
    h.Para().AddTab(TTab{600, 'L', 0});
    h.Lay();
    // The default grid has a stop at 10 mm, and the short first word ends before it.
    EXPECT_EQ(h.RunOf("bb").Left, 1000);

    // The edit view ignores stops: every tab is 1.5 mm.
    h.Lay(Ansicht::Edit);
    EXPECT_NEAR(h.RunOf("bb").Left - EndOf(h.RunOf("a")), 150, 1);
}

TEST(TShapedLine, CentreTabCentresItsText)
{
    TShapedHarness h("a\tmiddle");
    h.UseFont("Liberation Serif", 120);
    h.Para().AddTab(TTab{500, 'C', 0});
    h.Lay();
    const TRun& middle = h.RunOf("middle");
    // The middle of the text is measured, not its start, and dividing by 2.0 keeps the half unit
    // when the sum is odd.
    EXPECT_NEAR((middle.Left + EndOf(middle)) / 2.0, 5000, 1);
}

TEST(TShapedLine, RightToLeftStopsCountFromTheRightEdge)
{
    TShapedHarness h(Alef + "\t" + Bet + Gimel);
    h.UseFont("Liberation Serif", 120);
    h.Para().Schrift.SetFontStyle(TSchrift::fsRTL, true);
    h.Para().Align = 'R';
    h.Para().AddTab(TTab{300, 'L', 0});
    h.Lay();
    // In a right-to-left paragraph a left tab holds the edge where reading starts, which is the
    // right end of the text. The stop at 30 mm is counted from the right edge of the 100 mm line,
    // so that end is expected at 7000.
    EXPECT_NEAR(EndOf(h.RunOf(Bet + Gimel)), 10000 - 3000, 1);
}

TEST(TShapedLine, JustifiedLineStretchesOnlyAfterItsLastTab)
{
    TShapedHarness h("aa bb\tcc dd ee");
    h.UseFont("Liberation Serif", 120);
    h.Para().Align = 'A';
    h.Para().AddTab(TTab{300, 'L', 0});
    h.Lay();
    // The first space lies before the tab and must keep its natural width; only the words after
    // the tab move apart. The extra 10 units in the next check keep a mere rounding difference
    // from passing as stretching.
    EXPECT_NEAR(h.RunOf("bb").Left - EndOf(h.RunOf("aa")), FineToLu(h.RunOf(" ").GetBreite(false)), 1);
    EXPECT_GT(h.RunOf("ee").Left - EndOf(h.RunOf("dd")), FineToLu(h.RunOf(" ").GetBreite(false)) + 10);
}

TEST(TShapedLine, JustifiedTabRegionReachesItsStop)
{
    TShapedHarness h("aa bb cc\tdd");
    h.UseFont("Liberation Serif", 120);
    // The 1 in the third place makes the text before the stop a region that is justified up to it.
    // In the other tests this place holds 0 or the character of the leader.
    h.Para().AddTab(TTab{800, 'L', 1});
    const TShapedLine& line = h.Lay();
    ASSERT_EQ(line.TabRegions().size(), size_t(1));
    EXPECT_GT(h.RunOf("bb").Left - EndOf(h.RunOf("aa")), FineToLu(h.RunOf(" ").GetBreite(false)) + 10);
    // The region fills all the room up to the stop, so cc ends and dd begins at the same place and
    // nothing is left for the tab itself.
    EXPECT_NEAR(EndOf(h.RunOf("cc")), 8000, 1);
    EXPECT_NEAR(h.RunOf("dd").Left, 8000, 1);
}

// Alignment ---------------------------------------------------------------------------

TEST(TShapedLine, AlignmentFollowsThePageSide)
{
    // The side depends on x as well as on the letter. At x 0 the line stands left for 'I' and 'J'
    // and right for 'O' and 'P'; at -2000 the sides change over.
    struct { char align; int32_t x; bool right; } cases[] = {
        {'I', 0, false}, {'I', -2000, true}, {'O', 0, true}, {'O', -2000, false},
        {'J', 0, false}, {'J', -2000, true}, {'P', 0, true}, {'P', -2000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.align) + std::to_string(c.x));
        TShapedHarness h("aa");
        h.UseFont("Liberation Serif", 120);
        h.Para().Align = c.align;
        const TShapedLine& line = h.Lay(Ansicht::Printer, PrintFlags::Position, c.x);
        TRun& run = h.RunOf("aa");
        if (c.right)
            EXPECT_NEAR(InkRight(run), FineToLu(line.LineLeft() + line.LineWidth()), 1);
        else
            EXPECT_NEAR(InkLeft(run), FineToLu(line.LineLeft()), 1);
    }
}

TEST(TShapedLine, JustifiedParagraphLeavesItsLastLine)
{
    struct { char align; bool lineEnd; bool justified; } cases[] = {
        {'B', false, true}, {'B', true, false}, {'A', true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.align) + (c.lineEnd ? " last line" : " lone CR"));
        // CR with LF ends the paragraph, while a lone CR only ends the line. With 'B' the first
        // therefore leaves the line unstretched and the second does not; 'A' stretches even the
        // paragraph's last line.
        TShapedHarness h(c.lineEnd ? "aa bb\r\ncc" : "aa bb\rcc");
        h.UseFont("Liberation Serif", 120);
        h.Para().Align = c.align;
        h.Lay();
        EXPECT_EQ(h.RunOf("bb").Left - EndOf(h.RunOf("aa")) > FineToLu(h.RunOf(" ").GetBreite(false)) + 10,
                  c.justified);
    }
}

TEST(TShapedLine, TrailingSpacesCountOnlyAfterATab)
{
    // Each text gets a harness of its own, and only the number leaves the lambda, so the two lines
    // compared share no state.
    const auto rest = [](const QByteArray& text) {
        TShapedHarness h(text);
        h.UseFont("Liberation Serif", 120);
        return h.Lay().Rest();
    };
    // Spaces at the line's end normally leave the room untouched, but after a tab they take up
    // width and so reduce it.
    EXPECT_EQ(rest("aa   "), rest("aa"));
    EXPECT_LT(rest("aa\t   "), rest("aa\t"));
}

// Breaking and heights ------------------------------------------------------------------

TEST(TShapedLine, LineHeights)
{
    // A negative Zeile fixes the height, a positive one sets a minimum and 0 leaves it to the
    // font. A runs value of 0 means that the number of runs is not checked.
    struct { const char* name; int32_t zeile; QByteArray text; int32_t runs; } cases[] = {
        {"empty paragraph: one empty run", -100, "\r\naa", 1},
        {"fixed 10 pt", -100, "aa", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TShapedHarness h(c.text);
        h.UseFont("Liberation Serif", 140);
        h.Para().Zeile = c.zeile;
        const TShapedLine& line = h.Lay();
        if (c.runs > 0) {
            EXPECT_EQ(int32_t(line.Runs().size()), c.runs);
        }
        const int32_t ten = DeciPtToFine(100);
        EXPECT_EQ(h.Result().H, ten);
        // Four fifths of a fixed height lie above the baseline. The descent is taken as the
        // remainder, so both parts add up exactly in whole numbers: a height of 1003 gives 802 and
        // 201, while a fifth computed directly would give 200.
        EXPECT_EQ(h.Result().Descent, ten - ten * 80 / 100);
    }
    // A minimum below the text's height gives the text's height.
    TShapedHarness natural("aa");
    natural.UseFont("Liberation Serif", 140);
    natural.Para().Zeile = 100;
    natural.Lay();
    TShapedHarness automatic("aa");
    automatic.UseFont("Liberation Serif", 140);
    automatic.Para().Zeile = 0;
    automatic.Lay();
    // The font is larger than the minimum, so the minimum has no effect and the height equals the
    // automatic one.
    EXPECT_GT(natural.Result().H, DeciPtToFine(100));
    EXPECT_EQ(natural.Result().H, automatic.Result().H);
}

// The made-up view with marks ends its lines where the printed lines end.
TEST(TShapedLine, MadeUpViewWithMarksBreaksAsPrinted)
{
    TLayoutFixture f("aaa bbb ccc\tddd eee^@fff ggg hhh iii jjj kkk lll mmm nnn ooo ppp qqq rrr");
    f.UseFont("Liberation Serif", 120);
    f.Para().Right = 300;
    f.UseEngine(2);
    QStringList printed, shown;
    // The text position in each line's state tells where the line ended, so equal lists mean equal
    // breaks. Showing the control marks for the tab and the extensible space must not take room
    // from the text.
    for (const TTextStatus& ts : f.States({Ansicht::Printer, 0, 0}))
        printed << QString::number(ts.ActPos);
    for (const TTextStatus& ts : f.States({Ansicht::MadeUp, 0, PrintFlags::ShowControls}))
        shown << QString::number(ts.ActPos);
    // Without several lines the comparison would say nothing about breaking.
    EXPECT_GT(printed.size(), 2);
    EXPECT_EQ(shown, printed);
}

// Drawing ----------------------------------------------------------------------------------

TEST(TShapedLine, PrintingPaintsNoBackgrounds)
{
    for (const int32_t modus : {Ansicht::Edit, Ansicht::MadeUp, Ansicht::Printer, Ansicht::Preview}) {
        SCOPED_TRACE(modus);
        TShapedHarness h("aa {W1\\bb\\W} cc\r\n");
        h.UseFont("Liberation Serif", 120);
        h.Lay(modus);
        int32_t fills = 0;
        for (const auto& item : h.Drawn())
            fills += std::holds_alternative<TFill>(item) ? 1 : 0;
        // The check works in both directions: views that are not device output must paint at least
        // one fill for the marked area, and device output must paint none.
        EXPECT_EQ(fills > 0, !Ansicht::IsDeviceOutput(modus));
    }
}

TEST(TShapedLine, BarTabRunsFromTopToBottom)
{
    TShapedHarness h("aa\tbb");
    h.UseFont("Liberation Serif", 120);
    // A stop at 400 puts the bar at 4000. Other lines may be drawn too, so the loop below looks
    // for a line of two points that both have this x, and compares its length with the height of
    // the line.
    h.Para().AddTab(TTab{400, 'V', 0});
    h.Lay();
    int32_t bars = 0;
    for (const auto& item : h.Drawn())
        if (const auto* lines = std::get_if<TLines>(&item);
            lines != nullptr && lines->Logical.size() == 2 && lines->Logical[0].x() == 4000 &&
            lines->Logical[1].x() == 4000) {
            ++bars;
            EXPECT_EQ(lines->Logical[1].y() - lines->Logical[0].y(), FineToLu(h.Result().H));
        }
    EXPECT_EQ(bars, 1);
}

TEST(TShapedLine, ControlCharacterRunsDrawNothing)
{
    TShapedHarness h("aa\tbb");
    h.UseFont("Liberation Serif", 120);
    h.Lay();
    // A glyph drawn for the tab would start exactly at the tab's left edge, while the glyphs of bb
    // start only behind it.
    const TRun& tab = h.RunOf("\t");
    for (const int32_t x : GlyphXs(h.Drawn()))
        EXPECT_NE(x, tab.Left);
}


// The struck-out space is drawn again and again across the room
// justification gave it, so that the line runs through the gap.
TEST(TShapedLine, StruckOutSpaceCoversItsJustificationGap)
{
    TShapedHarness h("aa" + StruckOut(" ") + "bb cc");
    h.UseFont("Liberation Serif", 120);
    h.Para().Align = 'A';
    h.Lay();
    const TRun& space = h.RunOf(" ");
    const int32_t end = h.RunOf("bb").Left;
    // The gap must be at least 1 mm wider than the plain space, or one drawn space would nearly
    // cover it and the filling would go untested.
    ASSERT_GT(end - space.Left, FineToLu(space.GetBreite(false)) + 100);
    std::vector<std::pair<int32_t, int32_t>> pieces;
    // The pieces are drawn runs of a single glyph that start inside the gap. They are sorted
    // because the order of drawing says nothing about their position.
    for (const TTextRun& run : GlyphRuns(h.Drawn()))
        if (run.Origin.x() >= space.Left && run.Origin.x() < end && run.Glyphs.size() == 1)
            pieces.push_back({run.Origin.x(), run.Origin.x() + Advance(run)});
    std::sort(pieces.begin(), pieces.end());
    ASSERT_GE(pieces.size(), size_t(3));
    EXPECT_EQ(pieces.front().first, space.Left);
    // Pieces may overlap but must leave no hole: 100 to 160 followed by 150 to 210 passes, and a
    // second piece starting at 161 would fail.
    for (size_t i = 1; i < pieces.size(); ++i)
        EXPECT_LE(pieces[i].first, pieces[i - 1].second);
    EXPECT_GE(pieces.back().second, end - 1);
}

TEST(TShapedLine, StruckOutWordEndsWithoutItsTrailingSpaces)
{
    TShapedHarness h("aaaa " + StruckOut("bbbb ") + "cccccccccccccccccccccc");
    h.UseFont("Liberation Serif", 120);
    h.Para().Right = 200;
    const TShapedLine& line = h.Lay();
    // The blank at the end of the struck-out span must have become a run of its own, otherwise the
    // position taken next would be that of the word and the check would mean nothing.
    ASSERT_EQ(line.Runs().back()->RunText().Text().S(), " ");
    const int32_t trailing = line.Runs().back()->Left;
    for (const int32_t x : GlyphXs(h.Drawn()))
        EXPECT_LT(x, trailing);
}

// Regression: the shaping engine's device font left the strike-out out, so
// struck-out text was drawn without its line (and the fill through
// justified spaces drew spaces only). Struck-out runs carry the bar now, and
// only they.
TEST(TShapedLine, StruckOutTextIsDrawnWithItsLine)
{
    TShapedHarness h("aa " + StruckOut("bb") + " cc");
    h.UseFont("Liberation Serif", 120);
    h.Lay();
    const TRun& bb = h.RunOf("bb");
    const int32_t from = bb.Left, to = bb.Left + FineToLu(bb.GetBreite(false));
    int struck = 0;
    for (const TTextRun& run : GlyphRuns(h.Drawn())) {
        // The range includes its start but not its end, so a run that begins exactly where bb
        // stops counts as outside. The natural width is enough here, because the line is not
        // justified.
        const bool inside = run.Origin.x() >= from && run.Origin.x() < to;
        SCOPED_TRACE(run.Origin.x());
        EXPECT_EQ(run.Font.StrikeOut, inside);
        EXPECT_EQ(run.DeviceDecorations.size(), inside ? 1u : 0u);
        struck += inside;
    }
    // If no drawn run started inside the word, the loop would find nothing amiss, so at least one
    // struck-out run is required.
    EXPECT_GE(struck, 1);
}

// Text of an apparatus entry inside a shown command lies in two areas: two
// boxes, the inner one inset and in the colours blended.
TEST(TShapedLine, NestedAreasDrawNestedBoxes)
{
    TShapedHarness h("a{Q\\hx {W1\\yy\\W}\\Q}b");
    h.UseFont("Liberation Serif", 120);
    h.Lay(Ansicht::Edit);
    // A box is recorded as a line of five points, four corners and the return to the first, which
    // tells it from two-point lines such as bars.
    std::vector<TLines> boxes;
    for (const auto& item : h.Drawn())
        if (const auto* lines = std::get_if<TLines>(&item); lines != nullptr && lines->Logical.size() == 5)
            boxes.push_back(*lines);
    const TRun& yy = h.RunOf("yy");
    std::vector<TLines> around;
    for (const TLines& box : boxes)
        if (box.Logical[0].x() == yy.LeftMrg)
            around.push_back(box);
    ASSERT_EQ(around.size(), size_t(2));
    // The outer box is drawn first. Since y grows downwards, the inner box must start at least 0.2
    // mm below the outer one's top, and its bottom must lie at least as far above the outer one's
    // bottom.
    EXPECT_GE(around[1].Logical[0].y() - around[0].Logical[0].y(), 20);
    EXPECT_GE(around[0].Logical[2].y() - around[1].Logical[2].y(), 20);
    EXPECT_NE(around[0].Pen.Color, around[1].Pen.Color);
}

TEST(TShapedLine, UnderlinedRunsMakeOneGroup)
{
    // Lines and fills are both counted, so the test does not depend on which of them an underline
    // is drawn with. Only the counts of similar texts are compared.
    const auto underlines = [](const QByteArray& text) {
        TShapedHarness h(text);
        h.UseFont("Liberation Serif", 120);
        h.Lay();
        int32_t count = 0;
        for (const auto& item : h.Drawn())
            count += std::holds_alternative<TLines>(item) || std::holds_alternative<TFill>(item) ? 1 : 0;
        return count;
    };
    const int32_t one = underlines("a" + Underlined("bb", false) + "c");
    EXPECT_GT(one, 0);
    // A change of weight inside underlined text must not start a new underline, so the count stays
    // that of one span. The plain letter in the next text does interrupt it and doubles the count.
    EXPECT_EQ(underlines("a" + Underlined("bb", false) + Underlined("dd", true) + "c"), one);
    EXPECT_EQ(underlines("a" + Underlined("bb", false) + "x" + Underlined("dd", true) + "c"), 2 * one);
}

TEST(TShapedLine, ConsecutiveTabsShareOneLeader)
{
    const auto leaders = [](const QByteArray& text) {
        TShapedHarness h(text);
        h.UseFont("Liberation Serif", 120);
        h.Para().AddTab(TTab{300, 'L', u'.'});
        h.Para().AddTab(TTab{600, 'L', u'.'});
        h.Lay();
        std::vector<int32_t> dotsAt;
        for (const TTextRun& run : GlyphRuns(h.Drawn()))
            if (run.Text.contains('.'))
                dotsAt.push_back(run.Origin.x());
        return dotsAt;
    };
    const std::vector<int32_t> two = leaders("a\t\tb");
    // This must stop the test when no dots were drawn, since front and back of an empty vector are
    // undefined.
    ASSERT_FALSE(two.empty());
    // One leader from the first tab to b: dots on both sides of the first stop.
    EXPECT_LT(two.front(), 3000);
    EXPECT_GT(two.back(), 3000);
}

// Caret entries ----------------------------------------------------------------------

TEST(TShapedLine, RightToLeftCaretEntriesInLogicalOrder)
{
    TLayoutFixture f(Alef + Bet + " " + Gimel + Dalet);
    f.UseEngine(2);
    f.UseFont("Liberation Serif", 120);
    f.Para().Schrift.SetFontStyle(TSchrift::fsRTL, true);
    f.Para().Align = 'R';
    const TCaretZeile caret = f.FirstLineCaret({Ansicht::Printer, 0, 0});
    // The five characters of the text need at least one entry each. The list also holds the entry
    // at index 0 and one after the last counted entry, hence N + 2 in size.
    ASSERT_GE(caret.N, 5);
    EXPECT_TRUE(caret.RTL);
    EXPECT_EQ(caret.Pos[0].FA, 0);
    EXPECT_EQ(caret.Pos.size(), size_t(caret.N) + 2);
    for (int32_t i = 1; i <= caret.N; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(caret.Pos[size_t(i)].FA, caret.Pos[size_t(i) - 1].FA);
        EXPECT_LE(caret.Pos[size_t(i)].FA, f.Part().PosLast() - 5);
        // Logical units converted: whole hundredths of a millimetre.
        EXPECT_EQ(caret.Pos[size_t(i)].FX1 % 100, 0);
    }
    // Reading order runs leftwards.
    EXPECT_GT(caret.Pos[1].FX1, caret.Pos[size_t(caret.N)].FX1);
}

// Drop capitals ----------------------------------------------------------------------

TEST(TShapedLine, DropCapitalReservesItsWidthForItsLines)
{
    const QByteArray text = "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor "
                            "incididunt ut labore et dolore magna aliqua. Ut enim ad minim veniam, quis nostrud "
                            "exercitation ullamco laboris nisi ut aliquip ex ea commodo consequat.";
    std::vector<int32_t> widths;
    for (const bool rtl : {false, true}) {
        SCOPED_TRACE(rtl);
        TLayoutFixture f(text);
        f.UseEngine(2);
        f.UseFont("Liberation Serif", 120);
        f.Para().Right = 600;
        f.Para().VonRand = 0;
        f.Para().Breite = 600;
        f.Para().DropCap.Lines = 3;
        f.Para().Schrift.SetFontStyle(TSchrift::fsRTL, rtl);
        const std::vector<TTextStatus> states = f.States({Ansicht::Printer, 0, 0});
        ASSERT_GE(states.size(), size_t(5));
        // The state after the first line carries the width and height reserved for the capital,
        // and the following lines take their indent from it.
        const int32_t width = states[0].DropCap.x();
        EXPECT_GT(width, 0);
        EXPECT_GT(states[0].DropCap.y(), 0);
        size_t k = 1;
        // Runs through the lines beside the capital, which all have to keep the same width. The
        // reservation must end before the text does, and the first state after it must be back at
        // 0.
        for (; k < states.size() && states[k].DropCap.y() > 0; ++k)
            EXPECT_EQ(states[k].DropCap.x(), width);
        ASSERT_LT(k, states.size());
        EXPECT_EQ(states[k].DropCap.x(), 0);
        EXPECT_GE(k, size_t(2));
        widths.push_back(width);
    }
    // From the column's right edge the capital takes about the room it takes from the left.
    EXPECT_NEAR(widths[1], widths[0], widths[0] / 5);
}

// While a line is read its simple cases are placed by summing widths: the
// lines, their elements, carets and drawing are those of the full placing,
// for simple lines and for lines that leave the simple case part-way.
TEST(TShapedLine, SimplePlacingWhileReadingLaysOutAsTheFullPlacing)
{
    const QByteArray latin = "Gallia est omnis divisa in partes tres, quarum unam incolunt Belgae, aliam "
                             "Aquitani, tertiam qui ipsorum lingua Celtae, nostra Galli " + Bold("appellantur") +
                             ". Hi omnes lingua, institutis, legibus inter se differunt.  Gallos ab Aquitanis "
                             "Garumna flumen, a Belgis Matrona et Sequana dividit.   ";
    const QByteArray greek = "\xE1\xBC\x90\xCE\xBD \xE1\xBC\x80\xCF\x81\xCF\x87\xE1\xBF\x87 \xE1\xBC\xA6\xCE\xBD "
                             "\xE1\xBD\x81 \xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82, \xCE\xBA\xCE\xB1\xE1\xBD\xB6 "
                             "\xE1\xBD\x81 \xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82 \xE1\xBC\xA6\xCE\xBD";
    // Starts as plain Latin and meets Hebrew only part-way, so a line can begin in the simple
    // placing and has to leave it with the words before already placed. The tabs in the next text
    // do the same.
    const QByteArray mixed = "Ut enim ad minim " + Alef + Bet + " " + Gimel + Dalet + " veniam, quis nostrud";
    const QByteArray tabbed = "Liber primus\tcaput\ttertium, ubi " + Bold("Caesar") + " exercitum ducit";
    struct TCase {
        const char* Name;
        QByteArray Text;
        char Align;
        int32_t Modus;
    };
    const TCase cases[] = {
        {"latin left", latin, 'L', Ansicht::Printer},
        {"latin justified", latin, 'J', Ansicht::Printer},
        {"latin edit view", latin, 'L', Ansicht::Edit},
        {"greek", greek + " " + greek + " " + greek, 'J', Ansicht::Printer},
        {"mixed directions", mixed + " " + latin, 'L', Ansicht::Printer},
        {"tabs", tabbed + " " + latin, 'L', Ansicht::Printer},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::array<QStringList, 2> dumps;
        std::array<std::vector<TTextRun>, 2> drawn;
        for (const bool simple : {false, true}) {
            // The switch is set through a reference and shared by all lines, so it is set before
            // the fixture lays anything out. It is set to true again after the loop, because later
            // tests would otherwise run with whatever was left here.
            TShapedLine::SimplePlacing() = simple;
            TLayoutFixture f(c.Text);
            f.UseEngine(2);
            f.UseFont("Liberation Serif", 120);
            f.Para().Align = c.Align;
            f.Para().Breite = 450;
            TDumpSettings s{c.Modus, 4500000, PrintFlags::Position};
            s.WithCaret = s.WithElements = true;
            // The bool serves as index: 0 holds the full placing, which is the standard, and 1 the
            // simple one.
            dumps[simple] = f.Dump(s);
            drawn[simple] = f.DrawnText(s);
        }
        TShapedLine::SimplePlacing() = true;
        // A dump of more than one entry shows that something was laid out, since two empty dumps
        // would be equal as well.
        EXPECT_GT(dumps[0].size(), 1);
        EXPECT_EQ(dumps[1], dumps[0]);
        // The sizes have to match before the runs are compared in pairs, as the loop indexes both
        // lists with the length of the first.
        ASSERT_EQ(drawn[1].size(), drawn[0].size());
        for (size_t k = 0; k < drawn[0].size(); ++k) {
            EXPECT_EQ(drawn[1][k].Origin, drawn[0][k].Origin) << k;
            EXPECT_EQ(drawn[1][k].Glyphs, drawn[0][k].Glyphs) << k;
            EXPECT_EQ(drawn[1][k].Advances, drawn[0][k].Advances) << k;
        }
    }
}

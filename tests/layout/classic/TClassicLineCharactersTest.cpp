/*
 * Checks how single characters are placed in a classic line: right-to-left runs, kerning, hanging
 * Greek capitals, capital styles, surrogate pairs, control glyphs and caret boxes. A test fills a
 * fixture, sets paragraph, font or preference values before the first layout, and then compares
 * element positions with widths taken from the same font. Without the position flag a line is just
 * measured, which leaves out kerning and the shift by the first character's bearing. Other tests
 * use damaged sizes, starts beyond the text or very long lines, and check that the layout still
 * ends and loses no text.
 */
#include "tests/layout/LineDump.h"

#include "core/numbers/Units.h"
#include "layout/PrintLine.h"
#include "layout/fonts/TDesignSchrift.h"
#include "platform/TAppContext.h"
#include "platform/fonts/TFontStore.h"

#include <gtest/gtest.h>

namespace {

// In ten-thousandths of a millimetre, so about 2.1 mm. It holds for glyphs the font itself has;
// letters borrowed from another face have their own widths.
constexpr int32_t ClassicLineCharactersTestAdvance = 21175;  // Liberation Mono, 10 pt

const TDumpSettings Positioned{1, 0, PrintFlags::Position};

// Chars keeps the paragraph end as a last item, even when it is hidden, so counts are one higher
// than the visible characters. A hidden element is recognised as the paragraph end by the line
// feed at its text position F.
struct TCharFixture : TLayoutFixture {
    explicit TCharFixture(const QByteArray& content, const QString& font = "Liberation Mono")
        : TLayoutFixture(content)
    {
        UseFont(font, 100);
        Para().Right = 500;
    }
    // Characters (code 32 and above) of each line with their x.
    std::vector<std::vector<TPrintChar>> Chars(const TDumpSettings& s = Positioned)
    {
        std::vector<std::vector<TPrintChar>> out;
        for (const TLaidOutLine& line : Lines(s)) {
            out.emplace_back();
            for (const TPrintChar& e : line.Elements)
                if (e.Ch >= 32 || (e.Ch == ElementCode::Hidden && e.F != 0 && Part().GetChar(e.F) == '\n'))
                    out.back().push_back(e);
        }
        return out;
    }
    QString Text(const TDumpSettings& s = Positioned)
    {
        QString text;
        // The order is that of the elements, not of their x, so mirrored runs still read in text
        // order. A hidden paragraph end becomes "|".
        for (const auto& line : Chars(s))
            for (const TPrintChar& e : line)
                text += e.Ch >= 32 ? QChar(e.Ch) : QChar('|');
        return text;
    }
    TDesignSchrift Font()
    {
        // Works on a copy, so the paragraph keeps the font as the test set it, undefined values
        // included.
        TSchrift s = Para().Schrift;
        s.NoUndefined(DefaultSchrift);
        return TDesignSchrift(TAppContext::Current().Global<TFontStore>(), s);
    }
};

// A font area that only switches right-to-left on.
QByteArray RightToLeft(const QByteArray& text)
{
    TSchrift s = TSchrift::UndefinedInstance();
    s.SetFontStyle(TSchrift::fsRTL, true);
    return "{F" + s.ToAnsiString(nullptr, nullptr, 0) + "\\" + text + "\\F}";
}

// A run has a marker element at each of its two ends, so one complete run in a line counts 2.
int32_t CountCode(const TLaidOutLine& line, uint16_t code)
{
    return int32_t(std::count_if(line.Elements.begin(), line.Elements.end(),
                                 [code](const TPrintChar& e) { return e.Ch == code; }));
}

}  // namespace

// Hebrew letters: a right-to-left script, set from right to left.
const QByteArray AlefBet = QByteArray("\xD7\x90\xD7\x91");
const QByteArray GimelDalet = QByteArray("\xD7\x92\xD7\x93");

TEST(TClassicLine, RightToLeftRunIsMirroredBetweenItsEnds)
{
    TCharFixture f("ab" + RightToLeft(AlefBet) + "ef");
    const auto chars = f.Chars()[0];
    ASSERT_EQ(chars.size(), 7u);  // a b alef bet e f and the paragraph end (hidden)
    // Where "b" ends and the run begins; the expected values below are built up from here.
    const int32_t start = chars[1].X + ClassicLineCharactersTestAdvance;
    const int32_t alefC = f.Font().GetABC(U'\u05D0').C;
    // The monospaced font has no Hebrew: the letters take the widths of the
    // face that draws them.
    const int32_t alef = f.Font().GetABC(U'\u05D0').Advance(), bet = f.Font().GetABC(U'\u05D1').Advance();
    // The first letter in the text goes to the right end, so it starts after the width of the
    // second one.
    EXPECT_EQ(chars[2].X, start + bet);  // alef on the right
    EXPECT_EQ(chars[3].X, start);
    // The run is narrower by its first character's right bearing.
    EXPECT_EQ(chars[4].X, start + alef + bet - alefC);
    const std::vector<TLaidOutLine> lines = f.Lines(Positioned);
    EXPECT_EQ(CountCode(lines[0], ElementCode::RightToLeft), 2);

    // Caret boxes inside the run run from right to left.
    const TCaretZeile caret = f.FirstLineCaret(Positioned);
    // Caret entries count from 1: 1 and 2 are "a" and "b", 3 and 4 the Hebrew letters.
    ASSERT_GE(caret.N, 4);
    // The lowest flag bit marks a box that runs from right to left. Its FX1 is then the right
    // edge, where the caret stands before the letter, and is larger than FX2.
    EXPECT_EQ(caret.Pos[3].Flg & 1, 1);
    EXPECT_EQ(caret.Pos[3].FX1, start + alef + bet - alefC);  // ends with the run
    EXPECT_EQ(caret.Pos[3].FX2, start + bet);
    EXPECT_EQ(caret.Pos[4].FX1, start + bet);
    EXPECT_EQ(caret.Pos[2].Flg & 1, 0);
}

// The paragraph-direction button showed "Hi TYPED" as "DEPYT iH": inside a
// right-to-left run a left-to-right script keeps its letters in order,
// while the run still sets a right-to-left word from right to left.
TEST(TClassicLine, LeftToRightWordsInARightToLeftRunKeepTheirOrder)
{
    TCharFixture f(RightToLeft("Hi " + AlefBet));
    const auto chars = f.Chars()[0];
    ASSERT_GE(chars.size(), 5u);  // H i space alef bet
    EXPECT_LT(chars[0].X, chars[1].X);  // "H" left of "i"
    EXPECT_GT(chars[3].X, chars[4].X);  // alef right of bet
    EXPECT_GT(chars[0].X, chars[3].X);  // "Hi" comes first, on the right
}

TEST(TClassicLine, RightToLeftRunsFollowFontChangesAndTheBreak)
{
    // Mirrored characters take their mirror, the escaped braces swap.
    TCharFixture mirrored(RightToLeft("(x^[y"));
    // "(" comes out as ")" and "^[" as "}", while "x" and "y" stay as they are.
    EXPECT_EQ(mirrored.Text(), ")x}y|");

    // Closed and reopened with nothing between: one run.
    TCharFixture joined("ab" + RightToLeft(AlefBet) + RightToLeft(GimelDalet) + "g");
    const std::vector<TLaidOutLine> j = joined.Lines(Positioned);
    // Two separate runs would give 4 markers.
    EXPECT_EQ(CountCode(j[0], ElementCode::RightToLeft), 2);
    const auto jc = joined.Chars()[0];
    // With two runs, gimel and dalet would stand to the right of alef; in one run the later
    // letters move to its left end.
    EXPECT_GT(jc[2].X, jc[5].X);  // alef right of dalet

    // Cut by the break: each line closes its part of the run and the next
    // opens it again.
    QByteArray words;
    // Nine words of two letters and eight blanks make 26 characters, which a right edge of 150
    // cuts into at least three lines.
    for (int i = 0; i < 9; ++i)
        words += (i % 2 == 0 ? AlefBet : GimelDalet) + (i < 8 ? " " : "");
    TCharFixture cut("ab" + RightToLeft(words) + "ef");
    cut.Para().Right = 150;
    const std::vector<TLaidOutLine> lines = cut.Lines(Positioned);
    ASSERT_GE(lines.size(), 3u);
    // An odd count would mean a run left open at the end of a line, or closed without having been
    // opened there.
    for (const TLaidOutLine& line : lines)
        EXPECT_EQ(CountCode(line, ElementCode::RightToLeft) % 2, 0);
    EXPECT_EQ(CountCode(lines[1], ElementCode::RightToLeft), 2);
    const auto second = cut.Chars()[1];
    // The second line starts in the middle of the run and must still be mirrored.
    EXPECT_GT(second[0].X, second[1].X);
}

TEST(TClassicLine, PageOffsetAndMirroredPages)
{
    TCharFixture f("aa");
    f.Para().VonRand = 100;
    f.Para().Breite = 300;
    const int32_t a = f.Font().GetABC('a').A;
    TDumpSettings plain = Positioned, mirrored = Positioned;
    plain.XOffset = 1000;
    // A negative offset asks for the mirrored page. The distance of 100 then counts from the other
    // side: the column of 300 ends at 900 and starts at 600, where the plain page starts it at
    // 1100.
    mirrored.XOffset = -1000;
    EXPECT_EQ(f.Chars(plain)[0][0].X + a, TmmToFine(1000 + 100));
    EXPECT_EQ(f.Chars(mirrored)[0][0].X + a, TmmToFine(1000 - 100 - 300));
}

TEST(TClassicLine, GreekPoetryHangsOpeningQuotesAndBreathingCapitals)
{
    TCharFixture quote("\"abc");
    quote.Para().GreekPoetry = 1;
    const TDumpSettings measured{1, 0, 0};
    auto chars = quote.Chars(measured)[0];
    // The quote hangs by its full advance, so the first letter starts at 0 as if the quote were
    // not there.
    EXPECT_EQ(chars[0].X, -ClassicLineCharactersTestAdvance);
    EXPECT_EQ(chars[1].X, 0);
    EXPECT_EQ(quote.Chars({0, 500000, 0})[0][1].X - quote.Chars({0, 500000, 0})[0][0].X, ClassicLineCharactersTestAdvance);

    TCharFixture capital("\xE1\xBC\x88\xCE\xB2", "DejaVu Serif");  // U+1F08, beta
    capital.Para().GreekPoetry = 1;
    const TDesignSchrift font = capital.Font();
    const TAbcWidths abc = font.GetABC(0x1F08);
    // The room that the breathing adds on the left: the width without the left bearing, less the
    // advance of a plain capital alpha (U+0391). The capital moves out by just this much, so that
    // its letter body lines up with other lines.
    const int32_t hang = abc.B + abc.C - font.Advance(0x391);
    ASSERT_GT(hang, 0);
    chars = capital.Chars(measured)[0];
    EXPECT_EQ(chars[0].X, -hang);
    EXPECT_EQ(chars[1].X, abc.Advance() - hang);

    TCharFixture plain("\"abc");
    EXPECT_EQ(plain.Chars(measured)[0][0].X, 0);
}

TEST(TClassicLine, KerningOnlyBetweenNeighbouringCharacters)
{
    // Taking the difference of two x values removes the shift of the line's start, so the same sum
    // works with and without the position flag.
    const auto gap = [](const QByteArray& text, uint32_t flags) {
        TCharFixture f(text, "Liberation Serif");
        const auto chars = f.Chars({1, 0, flags})[0];
        return chars[1].X - chars[0].X;
    };
    TCharFixture f("AV", "Liberation Serif");
    const TDesignSchrift font = f.Font();
    const int32_t kern = font.GetKernAmount('A', 'V');
    // Without a negative kerning pair in the font the comparisons below would show nothing.
    ASSERT_LT(kern, 0);
    EXPECT_EQ(gap("AV", PrintFlags::Position), font.Advance('A') + kern);
    EXPECT_EQ(gap("AV", 0), font.Advance('A'));            // measuring only
    EXPECT_EQ(gap("A^#V", PrintFlags::Position), font.Advance('A'));  // a mark between
    EXPECT_EQ(gap("AX", PrintFlags::Position), font.Advance('A'));    // no pair
}

TEST(TClassicLine, CapitalsAndSmallCapitals)
{
    // Some literals are split, as in "\x9F" "e", because a hex escape would otherwise swallow the
    // following "e" as another digit. In the last case the combining accent is not dropped but
    // replaced by U+200D, so its element remains.
    struct { const char* name; QByteArray text; uint32_t style; int32_t lang; QString want; } cases[] = {
        {"capitals", "abc", TSchrift::fsCaps, 1031, "ABC|"},
        {"sharp s becomes two letters", "stra\xC3\x9F" "e", TSchrift::fsCaps, 1031, "STRASSE|"},
        {"Turkish dotted capital I", "i", TSchrift::fsCaps, 1055, QString(QChar(0x130)) + "|"},
        {"small capitals", "Ab", TSchrift::fsSmallCaps, 1031, "AB|"},
        {"no diacritics", "\xC3\xA9" "e\xCC\x81", TSchrift::fsNoDiacritics, 1031, QString("ee") + QChar(0x200D) + "|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCharFixture f(c.text);
        f.Para().Schrift.SetFontStyle(c.style, true);
        f.Para().Schrift.Lang = c.lang;
        EXPECT_EQ(f.Text(), c.want);
    }
    // Small capitals switch the size for the letters that were small.
    TCharFixture small("AbC");
    small.Para().Schrift.SetFontStyle(TSchrift::fsSmallCaps, true);
    const std::vector<TLaidOutLine> lines = small.Lines(Positioned);
    QList<int32_t> sizes;
    // Font changes with F == -2 are the switches of size, and P holds the new size.
    for (const TPrintChar& e : lines[0].Elements)
        if (e.Ch == ElementCode::FontChange && e.F == -2)
            sizes << e.P;
    EXPECT_EQ(sizes, QList<int32_t>({80, 100}));  // "b" small, "C" full
    const auto chars = small.Chars()[0];
    // At size 80 instead of 100 the "B" advances by about 16940 instead of 21175.
    EXPECT_LT(chars[2].X - chars[1].X, ClassicLineCharactersTestAdvance);

    // The edit view can show capitals as typed (underlined when drawn).
    TCharFixture typed("abc");
    typed.Para().Schrift.SetFontStyle(TSchrift::fsCaps, true);
    typed.Prefs().UnderlineCapitals = true;
    // With no flags set the paragraph end comes out as a blank, not as the hidden item that Text
    // writes as "|".
    EXPECT_EQ(typed.Text({0, 500000, 0}), "abc ");
    EXPECT_EQ(typed.Text({1, 0, 0}), "ABC ");
}

TEST(TClassicLine, SupplementaryCharacterIsTwoElementsAndOneCaretEntry)
{
    TCharFixture f("a\xF0\x9D\x84\x9E" "b");
    const auto chars = f.Chars({1, 0, 0})[0];
    ASSERT_GE(chars.size(), 4u);
    // U+1D11E is stored as the pair D834 and DD1E. The first half carries the whole width and the
    // second has none, so the "b" follows directly after the first.
    EXPECT_EQ(chars[1].Ch, 0xD834);
    EXPECT_EQ(chars[2].Ch, 0xDD1E);
    EXPECT_EQ(chars[2].W, 0);
    EXPECT_EQ(chars[3].X, chars[1].X + chars[1].W);
    const TCaretZeile caret = f.FirstLineCaret({1, 0, 0});
    ASSERT_EQ(caret.N, 4);  // a, the symbol, b, the paragraph end
    // FA is the last byte of a character: "a" is byte 1, the symbol takes bytes 2 to 5, and "b" is
    // 6.
    EXPECT_EQ(caret.Pos[2].FA, 5);
    EXPECT_EQ(caret.Pos[3].FA, 6);
}

TEST(TClassicLine, StartAtOrBeyondThePartEndLaysOutNothing)
{
    TCharFixture f("ab");
    const int32_t end = f.Part().PosLast() - 5;
    // The first position after the paragraph end, some further ones, and one just below the
    // integer limit, where adding to the position could overflow.
    for (int32_t start : {end + 1, end + 3, f.Part().PosLast(), INT32_MAX - 8}) {
        SCOPED_TRACE(start);
        TDumpSettings s = Positioned;
        s.StartPos = start;
        s.WithCaret = true;
        const std::vector<TTextStatus> states = f.States(s);
        ASSERT_EQ(states.size(), 1u);
        // The position comes back unchanged, and there is still one state to read.
        EXPECT_EQ(states[0].ActPos, start);
        EXPECT_TRUE(f.Text(s).isEmpty());
    }
}

TEST(TClassicLine, StartAtTheLastPositionLaysOutTheParagraphEnd)
{
    TCharFixture f("ab");
    TDumpSettings s = Positioned;
    s.StartPos = f.Part().PosLast() - 5;
    const std::vector<TTextStatus> states = f.States(s);
    ASSERT_EQ(states.size(), 1u);
    // The line must move on past its start, yet not beyond the part's last position.
    EXPECT_GT(states[0].ActPos, s.StartPos);
    EXPECT_LE(states[0].ActPos, f.Part().PosLast());
    EXPECT_EQ(f.Text(s), "|");
}

TEST(TClassicLine, LineOfZeroWidthElementsEndsAt1004)
{
    QByteArray text = "a";
    // Neither the width nor a break opportunity can end this line, so the number of elements has
    // to.
    for (int i = 0; i < 1500; ++i)
        text += "\xE2\x81\xA0";  // U+2060, no room and no break
    TCharFixture f(text);
    const std::vector<TLaidOutLine> lines = f.Lines({1, 0, 0});
    ASSERT_GE(lines.size(), 2u);
    size_t most = 0;
    for (const TLaidOutLine& line : lines)
        most = std::max(most, line.Elements.size());
    EXPECT_GE(most, 1003u);
    EXPECT_LE(most, 1004u);
    // The forced cut must neither drop nor repeat a character.
    EXPECT_EQ(f.LineTexts({1, 0, 0}).join(""), QString::fromUtf8(text + "|"));
}

TEST(TClassicLine, SoftHyphenBeforeALineBreakIsShown)
{
    TCharFixture before("ab^-\xC2\x85" "cd");
    // The break follows the soft hyphen directly, so the line ends there and the hyphen shows.
    // Between "b" and "c" inside a line it gives no character.
    EXPECT_EQ(before.Text({1, 0, 0}), "ab- cd ");  // the line break lays out as a space
    EXPECT_EQ(before.LineTexts({1, 0, 0}).size(), 2);
    TCharFixture inside("ab^-cd");
    EXPECT_EQ(inside.Text({1, 0, 0}), "abcd ");
}

TEST(TClassicLine, ShownExpandingSpaceTakesItsRoomOnce)
{
    TCharFixture shown("aa^@bb");
    shown.Para().Align = 'A';
    TCharFixture plain("aa^@bb");
    plain.Para().Align = 'A';
    const TDumpSettings controls{1, 0, PrintFlags::Position | PrintFlags::ShowControls};
    // Both lines are stretched to the full measure. Were the room of the shown space counted
    // twice, the third character would stand further to the right.
    EXPECT_EQ(shown.Chars(controls)[0][2].X, plain.Chars()[0][2].X);
}

TEST(TClassicLine, DamagedFontSizesStayWithinBounds)
{
    // The limits would overflow 32-bit arithmetic if they were multiplied as they are; zero and
    // negative sizes are covered as well.
    struct { int32_t size, wide, pos; } cases[] = {
        {INT32_MAX, INT32_MAX, INT32_MAX}, {INT32_MIN + 2, INT32_MIN + 2, INT32_MIN + 2}, {0, 0, 0}, {-5, 100000, -100000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // The 1200 blanks are more than one line's elements can hold, and with 'A' they also take
        // part in the stretching.
        QByteArray text = "ab cd";
        for (int i = 0; i < 1200; ++i)
            text += ' ';
        text += "ef";
        TCharFixture f(text);
        f.Para().Schrift.Size = c.size;
        f.Para().Schrift.Wide = c.wide;
        f.Para().Schrift.Pos = c.pos;
        f.Para().Zeile = 0;
        f.Para().Align = 'A';
        // Positions are not compared here: what counts is that the layout ends and the lines
        // together give the whole text.
        EXPECT_EQ(f.LineTexts(Positioned).join(""), QString::fromUtf8(text + "|"));
    }
}

TEST(TClassicLine, ControlGlyphsOnlyWithFlagOneInTheEditView)
{
    const QByteArray text = "a^.b^_c^!d^-e^#f\x1Dg{Q\\hx\\Q}";
    const auto glyphs = [&](int32_t modus, uint32_t flags) {
        TCharFixture f(text);
        f.Prefs().ShowHtml = false;
        const std::vector<TLaidOutLine> lines = f.Lines({modus, 500000, flags});
        QString out;
        int32_t colour = 0;
        // A glyph that appears while no control colour is set is put in brackets, so a missing
        // colour change shows up in the comparison. Letters are skipped, and with them the first
        // letter of the hidden command.
        for (const TPrintChar& e : lines.at(0).Elements) {
            if (e.Ch == ElementCode::ControlColour)
                colour = e.F;
            else if (e.Ch > ' ' && !QChar(e.Ch).isLetter())
                out += colour != 0 ? QString(QChar(e.Ch)) : QStringLiteral("(%1)").arg(QChar(e.Ch));
        }
        return out;
    };
    // The glyphs stand in text order: "^." "^_" "^!" "^-" "^#" and the 1D byte.
    EXPECT_EQ(glyphs(0, PrintFlags::ShowControls), QString::fromUtf8("._|\xC2\xAC#:"));
    EXPECT_EQ(glyphs(0, 0), "");
    EXPECT_EQ(glyphs(1, PrintFlags::ShowControls), "");

    // The hidden command shows its first letter; every glyph takes its room.
    TCharFixture f(text);
    f.Prefs().ShowHtml = false;
    const TCaretZeile shown = f.FirstLineCaret({0, 500000, PrintFlags::ShowControls});
    const TCaretZeile plain = f.FirstLineCaret({0, 500000, 0});
    EXPECT_EQ(shown.N, plain.N + 2);  // the word separator and the mark become characters
    // The last entry is the paragraph end, so its FX1 is the sum of all widths before it: the
    // shown controls add 5 * 21175 = 105875.
    EXPECT_EQ(shown.Pos[size_t(shown.N)].FX1 - plain.Pos[size_t(plain.N)].FX1, 5 * ClassicLineCharactersTestAdvance);
}

TEST(TClassicLine, FixedSpacesHaveCaretEntries)
{
    for (const QByteArray& space : {QByteArray("^."), QByteArray("\xE2\x80\x83")}) {
        TCharFixture f("a" + space + "b");
        const TCaretZeile caret = f.FirstLineCaret({1, 0, 0});
        ASSERT_EQ(caret.N, 4);  // a, the space, b, the paragraph end
        // The space ends at its last byte: "^." has 2 and gives 3, U+2003 has 3 in UTF-8 and gives
        // 4.
        EXPECT_EQ(caret.Pos[2].FA, 1 + space.size());
        EXPECT_EQ(caret.Pos[2].FX1, ClassicLineCharactersTestAdvance);
        // The next box begins where the space ends, so there is no gap without a caret place.
        EXPECT_EQ(caret.Pos[3].FX1, caret.Pos[2].FX2);
    }
}

TEST(TClassicLine, ShownLineEndMarkStandsAtItsWidth)
{
    TCharFixture f("ab");
    const TCaretZeile shown = f.FirstLineCaret({0, 500000, PrintFlags::ShowControls | PrintFlags::Position});
    ASSERT_EQ(shown.N, 3);
    EXPECT_EQ(shown.Pos[3].FX2 - shown.Pos[3].FX1, ClassicLineCharactersTestAdvance);
    const TCaretZeile measured = f.FirstLineCaret({0, 500000, PrintFlags::ShowControls});
    // Without positions the mark has a caret entry but no width.
    EXPECT_EQ(measured.Pos[3].FX2, measured.Pos[3].FX1);
    const std::vector<TLaidOutLine> lines = f.Lines({6, 0, 0});  // hyphenation preview: a mark, no room
    EXPECT_EQ(lines.at(0).Elements.back().Ch, ElementCode::LineEnd);
}

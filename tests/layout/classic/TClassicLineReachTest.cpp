// The line's vertical reach (the minima the drawer clears around) and the
// fine adjustments of right-to-left runs.
#include "tests/layout/LineDump.h"

#include "core/numbers/Units.h"
#include "layout/PrintLine.h"
#include "layout/fonts/TDesignSchrift.h"
#include "platform/TAppContext.h"
#include "platform/fonts/TFontStore.h"

#include <gtest/gtest.h>

namespace {

const TDumpSettings ReachPositioned{1, 0, PrintFlags::Position};
// Differs from ReachPositioned only in the missing Position flag, for results that depend on
// positions being worked out.
const TDumpSettings ReachUnpositioned{1, 0, 0};

const QByteArray ReachAlef = QByteArray("\xD7\x90");
const QByteArray ReachBet = QByteArray("\xD7\x91");
const QByteArray ReachGimel = QByteArray("\xD7\x92");

// Puts the text into a font area whose parameters the font writes itself, so the markup carries
// just what the given TSchrift has to say.
QByteArray ReachArea(const TSchrift& s, const QByteArray& text)
{
    return "{F" + s.ToAnsiString(nullptr, nullptr, 0) + "\\" + text + "\\F}";
}

// Starting from the undefined instance leaves the size as the one field set here; the rest comes
// from the paragraph font. ReachShifted and ReachDirection work the same way.
TSchrift ReachSized(int32_t size)
{
    TSchrift s = TSchrift::UndefinedInstance();
    s.Size = size;
    return s;
}

TSchrift ReachShifted(int32_t pos)
{
    TSchrift s = TSchrift::UndefinedInstance();
    s.Pos = pos;
    return s;
}

// False is a set value too, not an undefined one: it turns the style off inside a right-to-left
// paragraph.
TSchrift ReachDirection(bool rightToLeft)
{
    TSchrift s = TSchrift::UndefinedInstance();
    s.SetFontStyle(TSchrift::fsRTL, rightToLeft);
    return s;
}

struct TReachFixture : TLayoutFixture {
    explicit TReachFixture(const QByteArray& content, const QString& font = "Liberation Serif")
        : TLayoutFixture(content)
    {
        UseFont(font, 100);
        Para().Zeile = 0;  // the fonts decide the height
        Para().Right = 1000;
    }
    // The paragraph font with the area's fields over it, measured.
    std::unique_ptr<TDesignSchrift> Font(const TSchrift& over = TSchrift::UndefinedInstance())
    {
        // The order of filling decides which value wins: the area's field, then the paragraph's,
        // then the default's. The paragraph font is read at the time of the call, so a test must
        // change it before it asks for the font.
        TSchrift s = over;
        TSchrift para = Para().Schrift;
        para.NoUndefined(DefaultSchrift);
        s.NoUndefined(para);
        return std::make_unique<TDesignSchrift>(TAppContext::Current().Global<TFontStore>(), s);
    }
    // Characters (code 32 and above) of the first line.
    std::vector<TPrintChar> Chars(const TDumpSettings& s = ReachPositioned)
    {
        // Codes up to 32 are left out, so indexes count visible characters only. They follow the
        // order of the line's elements, which in a right-to-left run is not the order from left to
        // right.
        std::vector<TPrintChar> out;
        const std::vector<TLaidOutLine> lines = Lines(s);
        for (const TPrintChar& e : lines.at(0).Elements)
            if (e.Ch > 32)
                out.push_back(e);
        return out;
    }
};

// What one font contributes: ascent' = Ascent - shift.
TLineReach ReachOf(const TDesignSchrift& f)
{
    // A positive shift lowers the text. With an ascent of 900, a descent of 200, an internal
    // leading of 100 and a shift of 30, the reach is 770, 870, 230 and 870.
    const int32_t ascent = f.D.Ascent - f.Shift;
    return TLineReach{ascent - f.D.IntLeading, ascent, f.D.Descent + f.Shift, ascent};
}

// The first three fields keep the smaller value and the last the larger, so a tall capital among
// small text raises only the maximum.
TLineReach ReachOfBoth(const TLineReach& a, const TLineReach& b)
{
    return TLineReach{std::min(a.MinAscent, b.MinAscent), std::min(a.MinAscentPlusLeading, b.MinAscentPlusLeading),
                      std::min(a.MinDescent, b.MinDescent),
                      std::max(a.MaxAscentPlusLeading, b.MaxAscentPlusLeading)};
}

// Compared as text, a mismatch shows all four values of both sides in the failure message.
std::string ReachText(const TLineReach& r)
{
    return std::to_string(r.MinAscent) + "/" + std::to_string(r.MinAscentPlusLeading) + "/" +
           std::to_string(r.MinDescent) + "/" + std::to_string(r.MaxAscentPlusLeading);
}

}  // namespace

TEST(TClassicLine, LineReachIsTheLeastOfTheFontsOfItsCharacters)
{
    TReachFixture probe("x");
    const TLineReach plain = ReachOf(*probe.Font());
    const TLineReach tall = ReachOf(*probe.Font(ReachSized(240)));
    const TLineReach lowered = ReachOf(*probe.Font(ReachShifted(30)));
    const TLineReach raised = ReachOf(*probe.Font(ReachShifted(-30)));
    // Without these differences a wrong choice of font or of field could still give the expected
    // numbers.
    ASSERT_LT(plain.MinAscent, tall.MinAscent);
    ASSERT_LT(plain.MinAscent, plain.MinAscentPlusLeading);  // the font has an internal leading
    // A reach as constructed, which is what a line without visible characters must still report.
    const TLineReach none;
    struct {
        const char* name;
        QByteArray content;
        TLineReach want;
    } cases[] = {
        {"one font", "Hxg", plain},
        {"a tall capital: the least from the text, the tallest cell from the capital",
         "ab" + ReachArea(ReachSized(240), "H") + "cd", ReachOfBoth(plain, tall)},
        {"only the tall capital: the paragraph end after it is a space", ReachArea(ReachSized(240), "H"), tall},
        {"text set lower: its ascent is less, its descent more", "ab" + ReachArea(ReachShifted(30), "c"),
         ReachOfBoth(plain, lowered)},
        {"text set higher", "ab" + ReachArea(ReachShifted(-30), "c"), ReachOfBoth(plain, raised)},
        {"a font that sets only a space counts for nothing", "ab" + ReachArea(ReachSized(240), " ") + "cd", plain},
        {"an empty paragraph sets none", "", none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TReachFixture f(c.content);
        const std::vector<TLaidOutLine> lines = f.Lines(ReachPositioned);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(ReachText(lines[0].Reach), ReachText(c.want));
    }
}

// The first character of a right-to-left run is set flush with the run's
// right end: the run is narrower by that character's right bearing C, and
// only that character's.
TEST(TClassicLine, RightToLeftRunStartIsPulledBackByItsRightBearing)
{
    for (const char* fontName : {"Liberation Mono", "Liberation Serif"}) {
        SCOPED_TRACE(fontName);
        TReachFixture f("ab" + ReachArea(ReachDirection(true), ReachAlef + ReachBet) + "ef", fontName);
        const auto font = f.Font();
        const TAbcWidths alef = font->GetABC(U'\u05D0');
        // Advances are measured apart from the line, so the expected positions do not depend on
        // the layout under test.
        const int32_t wb = font->Advance('b'), wAlef = alef.Advance(), wBet = font->Advance(U'\u05D1');
        const auto chars = f.Chars();
        ASSERT_EQ(chars.size(), 6u);  // a b alef bet e f
        const int32_t start = chars[1].X + wb;
        EXPECT_EQ(chars[3].X, start);                              // bet at the run's left end
        EXPECT_EQ(chars[2].X, start + wBet);                       // alef right of it
        // Without the pull-back "e" would start at the sum of both advances. Bet's own right
        // bearing must not be taken off as well.
        EXPECT_EQ(chars[4].X, start + wBet + wAlef - alef.C);      // "e" after the narrower run
    }
}

// In a right-aligned right-to-left paragraph the ink of the line's first
// letter ends at the right margin.
TEST(TClassicLine, RightToLeftParagraphInkEndsAtTheMargin)
{
    TReachFixture f(ReachAlef + ReachBet + ReachGimel, "Liberation Sans");
    // Set before f.Font() is called, so that the measured font has the right-to-left style too.
    f.Para().Schrift.SetFontStyle(TSchrift::fsRTL, true);
    f.Para().Align = 'R';
    const auto font = f.Font();
    const TAbcWidths alef = font->GetABC(U'\u05D0');
    const auto chars = f.Chars();
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_GT(chars[0].X, chars[1].X);
    // A plus B reaches from the character's origin to the right edge of its ink. The bearing C is
    // left out because it is the ink, not the cell, that must meet the margin.
    EXPECT_EQ(chars[0].X + alef.A + alef.B, TmmToFine(f.Para().Right));
}

// The flag needs both a right-to-left paragraph and visible left-to-right text after the opening
// run. A space alone does not set it, nor does a Hebrew word inside a left-to-right paragraph.
TEST(TClassicLine, LeftToRightAfterTheRunTheLineBeganWith)
{
    struct {
        const char* name;
        bool rightToLeftParagraph;
        QByteArray content;
        bool want;
    } cases[] = {
        {"right-to-left paragraph, Hebrew only", true, ReachAlef + ReachBet, false},
        {"right-to-left paragraph, then a Latin word", true,
         ReachAlef + ReachBet + ReachArea(ReachDirection(false), " ab"), true},
        {"right-to-left paragraph, then only a space in a Latin font", true,
         ReachAlef + ReachBet + ReachArea(ReachDirection(false), " "), false},
        {"left-to-right paragraph with a Hebrew word", false,
         "ab" + ReachArea(ReachDirection(true), ReachAlef + ReachBet) + "cd", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TReachFixture f(c.content);
        f.Para().Schrift.SetFontStyle(TSchrift::fsRTL, c.rightToLeftParagraph);
        EXPECT_EQ(f.Lines(ReachPositioned).at(0).LTRBeginn, c.want);
    }
}

TEST(TClassicLine, HasDiacriticsAfterACharacterWithANegativeABearing)
{
    TReachFixture probe("x");
    const auto font = probe.Font();
    QByteArray reaching;
    // Which letters reach back depends on the installed font, so the test asks the font. The loop
    // runs on after a match, and the last candidate with a negative A is used.
    for (const char* c : {"j", "f", "y"})
        if (font->GetABC(char32_t(*c)).A < 0)
            reaching = c;
    ASSERT_FALSE(reaching.isEmpty()) << "Liberation Serif has a letter reaching left of its origin";
    ASSERT_GE(font->GetABC('a').A, 0);
    struct {
        const char* name;
        QByteArray content;
        TDumpSettings settings;
        bool want;
    } cases[] = {
        {"letters within their cells", "abc", ReachPositioned, false},
        {"a letter reaching back", "ab" + reaching, ReachPositioned, true},
        {"without positions", "ab" + reaching, ReachUnpositioned, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TReachFixture f(c.content);
        EXPECT_EQ(f.Lines(c.settings).at(0).HasDiacritics, c.want);
    }
}

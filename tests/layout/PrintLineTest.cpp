/*
 * Tests how paragraphs are broken into lines and what is reported for each line: its text range,
 * height and descent, hyphenation, caret entries, laid-out characters and the running text status.
 * Most tests use a fixed-width font in a paragraph ten characters wide, so breaks and x positions
 * can be counted by hand. The fixture lays the text out anew with the given settings, and the
 * tests read the result as dump strings, elements, caret entries or states. The PrintLineContract
 * suite runs on the classic engine and both levels of the shaping engine, so its expectations must
 * hold for all three; the plain PrintLine tests use the fixture's default, the classic engine.
 */
#include "LineDump.h"

#include "core/format/TTab.h"
#include "core/numbers/Units.h"
#include "layout/PrintLine.h"
#include "layout/fonts/TDesignSchrift.h"
#include "platform/TAppContext.h"
#include "platform/fonts/TFontStore.h"

#include <gtest/gtest.h>

namespace {

// Liberation Mono at 10 pt advances every character by 21170 fine units;
// 21.2 mm hold ten of them and not eleven.
constexpr int32_t TenCharsTmm = 212;
// Fine units are 1/10000 mm. Ten advances make 211750, within the 212000 of the paragraph, and
// eleven make 232925.
constexpr int32_t MonoAdvance = 21175;

struct TMonoFixture : TLayoutFixture {
    explicit TMonoFixture(const QByteArray& content) : TLayoutFixture(content)
    {
        UseFont("Liberation Mono", 100);
        Para().Right = TenCharsTmm;
    }
    TDesignSchrift Font(int32_t pos = 0)
    {
        TSchrift s = Para().Schrift;
        // Properties the paragraph font leaves open are taken from the default font before the
        // metrics are looked up.
        s.NoUndefined(DefaultSchrift);
        s.Pos = pos;
        return TDesignSchrift(TAppContext::Current().Global<TFontStore>(), s);
    }
    // The characters (code 32 and above) laid out on the first line.
    QString FirstLineChars()
    {
        QString out;
        const std::vector<TLaidOutLine> lines = Lines({1, 0, PrintFlags::Position});
        // Codes below 32 are not characters of the text, so they are passed over.
        for (const TPrintChar& e : lines.at(0).Elements)
            if (e.Ch >= 32)
                out += QChar(e.Ch);
        return out;
    }
};

// A font area that only shifts the text vertically (tenths of a point,
// positive lowers it).
QByteArray Shifted(int32_t pos, const QByteArray& text)
{
    // Starting from an undefined font keeps face and size out of the tag, so they carry on from
    // the surrounding text.
    TSchrift s = TSchrift::UndefinedInstance();
    s.Pos = pos;
    return "{F" + s.ToAnsiString(nullptr, nullptr, 0) + "\\" + text + "\\F}";
}

// The contract every line engine keeps: the tests of this suite run over
// the classic engine and the shaping engine at both rendering levels.
class PrintLineContract : public ::testing::TestWithParam<int32_t> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Engines, PrintLineContract, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             return info.param == 0 ? std::string("Classic") : "Shaping" + std::to_string(info.param);
                         });

TEST_P(PrintLineContract, BreaksPlainParagraphs)
{
    // Widths count visible characters, while the expected strings keep the markup. "aaaa bbb^-" is
    // eight letters and spaces plus the hyphen, nine places. "ab^-cdefghij" has exactly ten
    // letters and fits because an unused soft hyphen has no width. "aaaa^.bbbb" cannot be split,
    // so it moves down whole. Some literals are written in two pieces because a hex escape would
    // otherwise swallow a following letter such as b.
    struct { const char* name; QByteArray text; QStringList want; } cases[] = {
        {"at the last space that fits", "aaaa bbbb cccc", {"aaaa bbbb ", "cccc|"}},
        {"trailing spaces never overflow", "aaaa bbbb      cccc", {"aaaa bbbb      ", "cccc|"}},
        {"over-long word after its last fitting character", "abcdefghijklmnop", {"abcdefghij", "klmnop|"}},
        {"paragraph end", "aa\r\nbb", {"aa|", "bb|"}},
        {"line break inside the paragraph", "aa\rbb", {"aa\r", "bb|"}},
        {"U+0085 is a line break", "aa\xC2\x85" "bb", {"aa\xC2\x85", "bb|"}},
        {"non-breaking ^.", "aaa aaaa^.bbbb", {"aaa ", "aaaa^.bbbb|"}},
        {"soft hyphen at the line end", "aaaa bbb^-cccccc", {"aaaa bbb^-", "cccccc|"}},
        {"soft hyphen inside a line takes no room", "ab^-cdefghij", {"ab^-cdefghij|"}},
        {"^+ breaks after its hyphen", "aaaaaa^+bbbbbb", {"aaaaaa^+", "bbbbbb|"}},
        {"^! breaks invisibly", "aaaaaa^!bbbbbb", {"aaaaaa^!", "bbbbbb|"}},
        {"U+2011 does not break", "aaa aaa\xE2\x80\x91" "bbbb", {"aaa ", "aaa\xE2\x80\x91" "bbbb|"}},
        {"paragraph tag is no text", "aaaa bbbb{P\\\\P}\r\ncc", {"aaaa bbbb{P\\\\P}|", "cc|"}},
        {"font area", "aaaa {F\\bbbb\\F} cccc", {"aaaa {F\\bbbb\\F} ", "cccc|"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMonoFixture f(c.text);
        f.UseEngine(GetParam());
        EXPECT_EQ(f.LineTexts({}), c.want);
    }
}

TEST_P(PrintLineContract, SoftHyphenAtLineEndSetsFlag)
{
    TMonoFixture f("aaaa bbb^-cccccc x^-y");
    f.UseEngine(GetParam());
    const QStringList lines = f.Dump({});
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains("f0=1")) << lines[0].toStdString();
    // The second line, "cccccc x^-y", is nine places wide and contains a soft hyphen too, but does
    // not break there. The flag must tell a hyphen used at the line end from one merely present.
    EXPECT_TRUE(lines[1].contains("f0=0")) << lines[1].toStdString();
}

TEST(PrintLine, SoftHyphenAtLineEndIsTheLastElement)
{
    TMonoFixture f("aaaa bbb^-cccccc x^-y");
    // The hyphen stands after the last letter as the line's last element.
    const std::vector<TLaidOutLine> laid = f.Lines({1, 0, PrintFlags::Position});
    // The listed codes are left out so that the last two items are the final letter and the
    // hyphen.
    const QString first = TLayoutFixture::Elements(laid.at(0), {0, 1, 16, 18});
    const QStringList items = first.split(' ');
    ASSERT_GE(items.size(), 2);
    EXPECT_TRUE(items.back().endsWith(":-")) << first.toStdString();
    EXPECT_TRUE(items[items.size() - 2].endsWith(":b")) << first.toStdString();
    // An item begins with its x. The last b is the eighth character and starts at 7 * 21175 =
    // 148225, so the hyphen must start one advance later, at 169400.
    EXPECT_EQ(items.back().section(':', 0, 0).toInt() - items[items.size() - 2].section(':', 0, 0).toInt(),
              MonoAdvance);
    EXPECT_FALSE(TLayoutFixture::Elements(laid.at(1), {0, 1, 16, 18}).contains(":-"));
}

TEST_P(PrintLineContract, LineHeights)
{
    const int32_t h12 = DeciPtToFine(120);
    // A negative Zeile fixes the line height: 12 pt is 42333 fine units, and the descent is what
    // remains after 80 percent, 42333 - 33866 = 8467. Paragraph spacing and the 30000 units (3 mm)
    // for a section tag are added to H in modes 0 and 1 but not in 2, 4 and 6. Negative space
    // before counts in mode 1 only. D stays the same throughout, even with space after.
    struct { const char* name; int32_t zeile, modus, abstVor, abstNach; QByteArray text; int32_t h, d; } cases[] = {
        {"fixed 12 pt", -120, 1, 0, 0, "aa", 42333, 8467},
        {"fixed whatever the fonts", -120, 1, 0, 0, "a{Fs300|\\b\\F}a", 42333, 8467},
        {"space before and after in made-up view", -120, 1, 60, 30, "aa", h12 + DeciPtToFine(60) + DeciPtToFine(30), 8467},
        {"no space before or after in printer output", -120, 2, 60, 30, "aa", h12, 8467},
        {"section tag in made-up view", -120, 1, 0, 0, "a{S\\\\S}a", h12 + 30000, 8467},
        {"section tag in printer output", -120, 2, 0, 0, "a{S\\\\S}a", h12, 8467},
        {"section tag in preview", -120, 4, 0, 0, "a{S\\\\S}a", h12, 8467},
        {"section tag in edit view", -120, 0, 0, 0, "a{S\\\\S}a", h12 + 30000, 8467},
        {"section tag in hyphenation preview", -120, 6, 0, 0, "a{S\\\\S}a", h12, 8467},
        {"space before and after in edit view", -120, 0, 60, 30, "aa", h12 + DeciPtToFine(60) + DeciPtToFine(30), 8467},
        {"no space before or after in preview", -120, 4, 60, 30, "aa", h12, 8467},
        {"negative space before in made-up view", -120, 1, -60, 0, "aa", h12 + DeciPtToFine(-60), 8467},
        {"no negative space before in edit view", -120, 0, -60, 0, "aa", h12, 8467},
        {"no space before or after in hyphenation preview", -120, 6, 60, 30, "aa", h12, 8467},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMonoFixture f(c.text);
        f.UseEngine(GetParam());
        f.Para().Zeile = c.zeile;
        f.Para().AbstVor = c.abstVor;
        f.Para().AbstNach = c.abstNach;
        // The width only counts in the edit view.
        const QStringList lines = f.Dump({c.modus, 1000000});
        ASSERT_EQ(lines.size(), 1);
        // The blank after each number ends it, so 8467 does not match a longer number that begins
        // with the same digits.
        EXPECT_TRUE(lines[0].contains(QStringLiteral("H=%1 D=%2 ").arg(c.h).arg(c.d))) << lines[0].toStdString();
    }
}

TEST_P(PrintLineContract, AutomaticHeightTakesTallestFont)
{
    TMonoFixture small("aa");
    small.UseEngine(GetParam());
    // Zero makes the height follow the fonts on the line.
    small.Para().Zeile = 0;
    TMonoFixture mixed("a{Fs300|\\b\\F}a");
    mixed.UseEngine(GetParam());
    mixed.Para().Zeile = 0;
    TMonoFixture big("bb");
    big.UseEngine(GetParam());
    big.Para().Zeile = 0;
    big.Para().Schrift.Size = 300;
    const QString smallLine = small.Dump({}).value(0), mixedLine = mixed.Dump({}).value(0);
    const QString bigLine = big.Dump({}).value(0);
    const auto field = [](const QString& line, const char* key) {
        return line.section(key, 1).section(' ', 0, 0).toInt();
    };
    // A field that is missing or unreadable comes out as 0, and the equalities below would then
    // hold for nothing.
    EXPECT_GT(field(smallLine, "H="), 0);
    EXPECT_EQ(field(mixedLine, "H="), field(bigLine, "H="));
    EXPECT_EQ(field(mixedLine, "D="), field(bigLine, "D="));
    // The sizes are 30 pt and 10 pt, so the heights differ by about three times. Asking for more
    // than twice leaves room for rounding.
    EXPECT_GT(field(bigLine, "H="), 2 * field(smallLine, "H="));
}

TEST(PrintLine, AutomaticHeightJoinsTallestAscentAndDeepestDescent)
{
    // The raised run reaches highest, the lowered one deepest.
    TMonoFixture f("a" + Shifted(-30, "b") + Shifted(40, "c") + "d");
    f.Para().Zeile = 0;
    const TDesignSchrift plain = f.Font();
    // The two extremes come from different runs. Raising b by 3 pt adds to the ascent without
    // internal leading, and lowering c by 4 pt adds to the descent with external leading. The line
    // height is the sum of both, more than any single run needs.
    const int32_t above = plain.D.Ascent - plain.D.IntLeading + DeciPtToFine(30);
    const int32_t below = plain.D.Descent + plain.D.ExtLeading + DeciPtToFine(40);
    const QStringList lines = f.Dump({});
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("H=%1 D=%2 ").arg(above + below).arg(below))) << lines[0].toStdString();

    // A positive line spacing above the fonts' height is a minimum.
    TMonoFixture tall("ab");
    tall.Para().Zeile = 300;
    const int32_t h = DeciPtToFine(300);
    // At 30 pt h is 105833 fine units, and 80 percent, rounded down, is 84666, which leaves a
    // descent of 21167. When the minimum applies, the height is divided as for a fixed line
    // height.
    EXPECT_TRUE(tall.Dump({}).value(0).contains(QStringLiteral("H=%1 D=%2 ").arg(h).arg(h - h * 80 / 100)));
}

TEST_P(PrintLineContract, EmptyParagraphKeepsItsFontHeight)
{
    TMonoFixture f("\r\naa");
    f.UseEngine(GetParam());
    // With automatic height and no characters on the first line, the height can only come from the
    // paragraph's font.
    f.Para().Zeile = 0;
    const QStringList lines = f.Dump({});
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].section("H=", 1).section(' ', 0, 0), lines[1].section("H=", 1).section(' ', 0, 0));
}

TEST_P(PrintLineContract, OverLongWordReportsNegatedHyphenationCandidate)
{
    TMonoFixture f("abcdefghijklmnop");
    f.UseEngine(GetParam());
    f.Para().AutoHyph = 1;
    const QStringList lines = f.Dump({1, 0, PrintFlags::ReportHyphenation});
    ASSERT_EQ(lines.size(), 2);
    // The minus sign marks the first line, which ends inside the word for want of a better break.
    // The rest of the word fits on the second line, so nothing negative is reported there.
    EXPECT_TRUE(lines[0].contains("mu=-")) << lines[0].toStdString();
    EXPECT_FALSE(lines[1].contains("mu=-")) << lines[1].toStdString();
}

TEST(PrintLine, CaretEntries)
{
    TMonoFixture f("ab^-c");
    const TCaretZeile caret = f.FirstLineCaret({});
    // a, b, the soft hyphen as a hidden item, c, the paragraph end.
    ASSERT_EQ(caret.N, 5);
    // Besides the N items there is entry 0 before the line and one more entry at the end.
    ASSERT_EQ(caret.Pos.size(), size_t(7));
    EXPECT_EQ(caret.Pos[0].FA, 0);
    EXPECT_EQ(caret.Pos[1].FA, 1);
    // FA is the position of an item's last byte: ^- takes bytes 3 and 4, c is 5, and the CR LF of
    // the paragraph end is 6 and 7. The hidden item has no width, so c starts after just two
    // advances.
    EXPECT_EQ(caret.Pos[3].FA, 4);
    EXPECT_EQ(caret.Pos[4].FA, 5);
    EXPECT_EQ(caret.Pos[4].FX1, 2 * MonoAdvance);
    EXPECT_EQ(caret.Pos[5].FA, 7);
    EXPECT_EQ(caret.Pos[0].FX2, caret.Pos[1].FX1);
}

TEST(PrintLine, ObjectHasCaretEntries)
{
    // a, the hidden tag, the object (after the tag's parameters), b, the paragraph end.
    TMonoFixture f("a{L1\\x\\L}b");
    const TCaretZeile caret = f.FirstLineCaret({});
    ASSERT_EQ(caret.N, 5);
    const std::vector<int32_t> fa = {caret.Pos[1].FA, caret.Pos[2].FA, caret.Pos[3].FA, caret.Pos[4].FA,
                                     caret.Pos[5].FA};
    // Counted in bytes, a is 1, the opening brace 2, x 6, b 10 and the paragraph end 12. The
    // closing tag in bytes 7 to 9 gets no entry of its own.
    EXPECT_EQ(fa, std::vector<int32_t>({1, 2, 6, 10, 12}));
}

TEST_P(PrintLineContract, CaretStartsBeforeEachLine)
{
    TMonoFixture f("aaaa bbbb cccc");
    f.UseEngine(GetParam());
    TDumpSettings s{};
    s.WithCaret = true;
    const QStringList lines = f.Dump(s);
    ASSERT_EQ(lines.size(), 2);
    for (const QString& line : lines) {
        const int32_t start = line.section('[', 1).section(',', 0, 0).toInt();
        // Entry 0 carries the position just before the line. The second line starts at 11, after
        // the ten bytes of "aaaa bbbb ", so its caret list begins with 10.
        EXPECT_TRUE(line.contains(QStringLiteral(" caret=%1:").arg(start - 1))) << line.toStdString();
    }
}

TEST(PrintLine, CombiningMarksShareTheBoxOfTheirCharacter)
{
    TMonoFixture f("e\xCC\x81x");
    const TCaretZeile caret = f.FirstLineCaret({});
    ASSERT_GE(caret.N, 3);
    EXPECT_EQ(caret.Pos[1].FX1, 0);
    // The box of 21175 units is halved with integer division: the letter gets 0 to 10587 and the
    // mark 10587 to 21175. The mark adds no width, so x starts after one advance.
    EXPECT_EQ(caret.Pos[1].FX2, MonoAdvance / 2);
    EXPECT_EQ(caret.Pos[2].FX1, MonoAdvance / 2);
    EXPECT_EQ(caret.Pos[2].FX2, MonoAdvance);
    EXPECT_EQ(caret.Pos[3].FX1, MonoAdvance);
}

TEST(PrintLine, TwoCombiningMarksSplitTheBoxInThree)
{
    TMonoFixture f("e\xCC\x81\xCC\x82x");
    const TCaretZeile caret = f.FirstLineCaret({});
    ASSERT_GE(caret.N, 4);
    EXPECT_EQ(caret.Pos[1].FX1, 0);
    // A third of 21175 is not whole, so the inner edges may be off by one unit. The outer edges
    // must be exact and neighbouring entries must meet without a gap.
    EXPECT_NEAR(caret.Pos[1].FX2, MonoAdvance / 3, 1);
    EXPECT_EQ(caret.Pos[2].FX1, caret.Pos[1].FX2);
    EXPECT_NEAR(caret.Pos[2].FX2, 2 * MonoAdvance / 3, 1);
    EXPECT_EQ(caret.Pos[3].FX1, caret.Pos[2].FX2);
    EXPECT_EQ(caret.Pos[3].FX2, MonoAdvance);
    EXPECT_EQ(caret.Pos[4].FX1, MonoAdvance);
}

// The x after the last character of a one-line text, and the number of
// caret entries.
static std::pair<int32_t, int32_t> EndOfText(const QByteArray& text)
{
    TMonoFixture f(text);
    const TCaretZeile caret = f.FirstLineCaret({});
    // The last entry is the paragraph end, so its left edge is where the text stops. The second
    // value counts the paragraph end but not entry 0, and -1 stands for a line without entries.
    return {caret.N >= 1 ? caret.Pos[size_t(caret.N)].FX1 : -1, caret.N};
}

TEST(PrintLine, EscapesAndSpecialsTakeTheirWidths)
{
    const int32_t em = TMonoFixture("").Font().GetEMWidth();
    // The letter a always takes one advance, and the rest is the item under test. Spaces defined
    // by the em take integer fractions of it even in a fixed-width font, while those defined by a
    // digit or a full stop take a normal advance. In the last case the unknown tag vanishes up to
    // its backslash, so only a and b remain.
    struct { const char* name; QByteArray text; int32_t x; } cases[] = {
        {"^*. is one full stop", "a^*.", 2 * MonoAdvance},
        {"^* alone is a full stop", "a^*", 2 * MonoAdvance},
        {"unknown escape is ?", "a^q", 2 * MonoAdvance},
        {"^/ is a backslash", "a^/", 2 * MonoAdvance},
        {"^# takes no room", "a^#", MonoAdvance},
        {"U+2003 one em", "a\xE2\x80\x83", MonoAdvance + em},
        {"U+2004 em/3", "a\xE2\x80\x84", MonoAdvance + em / 3},
        {"U+2005 em/4", "a\xE2\x80\x85", MonoAdvance + em / 4},
        {"U+2006 em/6", "a\xE2\x80\x86", MonoAdvance + em / 6},
        {"U+2009 em/5", "a\xE2\x80\x89", MonoAdvance + em / 5},
        {"U+200A em/12", "a\xE2\x80\x8A", MonoAdvance + em / 12},
        {"U+2007 width of 2", "a\xE2\x80\x87", 2 * MonoAdvance},
        {"U+2008 width of a full stop", "a\xE2\x80\x88", 2 * MonoAdvance},
        {"U+0093 through Windows-1252", "a\xC2\x93", 2 * MonoAdvance},
        {"unknown area letter skipped", "a{Zx\\b", 2 * MonoAdvance},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EndOfText(c.text).first, c.x);
    }
}

TEST(PrintLine, EnSpaceTakesTheBlackBoxOfAnEnDash)
{
    TMonoFixture f("a\xE2\x80\x82");
    // B is the width of the black box without the space on either side, so the result differs from
    // a full advance wherever the dash has side bearings.
    EXPECT_EQ(EndOfText("a\xE2\x80\x82").first, MonoAdvance + f.Font().GetABC(0x2013).B);
}

// The cut-short E2 82 is the valid beginning of a sequence and becomes one U+FFFD as a whole. In
// ED A0 80 the second byte is not allowed after ED, so ED alone gives U+FFFD and the other two
// bytes give "?" each. C2 followed by 80 to 9F is well formed, and its code is looked up in
// Windows-1252.
TEST(PrintLine, BytesBecomeTheirCharacters)
{
    // A lead byte that starts no well-formed sequence gives U+FFFD; the
    // continuation bytes it leaves are stray and give "?" each.
    struct { const char* name; QByteArray text; QString want; } cases[] = {
        {"U+0082 through Windows-1252", "a\xC2\x82", u"a\u201A"_qs},
        {"U+0093 through Windows-1252", "a\xC2\x93", u"a\u201C"_qs},
        {"U+0096 through Windows-1252", "a\xC2\x96", u"a\u2013"_qs},
        {"U+009F through Windows-1252", "a\xC2\x9F", u"a\u0178"_qs},
        {"unknown escape", "a^qb", "a?b"},
        {"^*. is one full stop", "a^*.b", "a.b"},
        {"cut short", "a\xE2\x82" "b", u"a\uFFFDb"_qs},
        {"stray continuation byte", "a\x80" "b", "a?b"},
        {"over-long form", "a\xC0\xAF" "b", u"a\uFFFD?b"_qs},
        {"five-byte form", "a\xF8\x88\x80\x80\x80" "b", u"a\uFFFD????b"_qs},
        {"surrogate code point", "a\xED\xA0\x80" "b", u"a\uFFFD??b"_qs},
        {"beyond U+10FFFF", "a\xF4\x90\x80\x80" "b", u"a\uFFFD???b"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMonoFixture f(c.text);
        EXPECT_EQ(f.FirstLineChars().trimmed(), c.want);
    }
}

TEST(PrintLine, MalformedUtf8NeverReadsPastItsBytes)
{
    // The counts include the paragraph end. The five-byte form gives a, one U+FFFD, four "?", b
    // and the end, which makes 8. In the first case the CR LF follows the broken sequence directly
    // and must still be recognised, not taken for its missing byte.
    struct { const char* name; QByteArray text; int32_t entries; } cases[] = {
        {"cut short before the paragraph end", "ab\xE2\x82", 4},
        {"cut short before a letter", "a\xE2\x82" "b", 4},
        {"five-byte form", "a\xF8\x88\x80\x80\x80" "b", 8},
        {"six-byte form", "a\xFC\x84\x80\x80\x80\x80" "b", 9},
        {"stray continuation byte", "a\x80" "b", 4},
        {"over-long form", "a\xC0\xAF" "b", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMonoFixture f(c.text);
        const QStringList lines = f.Dump({});
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(EndOfText(c.text).second, c.entries);
    }
}

TEST_P(PrintLineContract, BreaksAreDeviceIndependent)
{
    const QByteArray text =
        "Arma virumque cano, Troiae qui primus ab oris Italiam, fato profugus, Laviniaque venit "
        "litora, multum ille et terris iactatus et alto\r\nvi superum saevae memorem Iunonis ob iram;"
        "\r\nAV\tTo^@Wa\tcentred {Fs140|\\larger\\F} and smaller {Fs70|\\words\\F}";
    for (int32_t modus : {1, 2, 4}) {
        SCOPED_TRACE(modus);
        TLayoutFixture f(text);
        f.UseEngine(GetParam());
        f.Para().Right = 600;
        f.Para().Zeile = 0;
        f.Para().Align = 'B';
        f.Para().AddTab(TTab{450, 'C', 0});
        // Positions, caret entries and element lists too.
        TDumpSettings screen{modus, 0, PrintFlags::Position};
        // A pixel at 96 dpi is about 2646 fine units, against 423 at 600 dpi. Widths rounded to
        // device pixels would therefore show up in the caret and element positions even where the
        // breaks happen to agree.
        screen.Dpi = 96;
        screen.WithCaret = screen.WithElements = true;
        TDumpSettings printer = screen;
        printer.Dpi = 600;
        const QStringList a = f.Dump(screen);
        // Makes sure there is enough text to compare, since two empty dumps would be equal as
        // well.
        EXPECT_GT(a.size(), 3);
        EXPECT_EQ(a, f.Dump(printer));
    }
}

// MR400 sets the right edge to 40 mm, room for 18 characters, so "aaaa bbbb cccc" with its 14
// stays on one line. The other paragraph keeps the width of ten and takes two, which gives 3 in
// all. A tag that had no effect would give 4 lines, and one that reached both paragraphs would
// give 2.
TEST_P(PrintLineContract, ParagraphTagGivesTheFormatOfItsParagraph)
{
    // The format is the tag's content; a section tag may follow it.
    struct { const char* name; QByteArray text; int32_t lines; } cases[] = {
        {"own format", "aaaa bbbb cccc{P\\MR400\\P}\r\ndddd eeee ffff", 3},
        {"before a section tag", "aaaa bbbb cccc{P\\MR400\\P}{S\\\\S}\r\ndddd eeee ffff", 3},
        {"only its own paragraph", "dddd eeee ffff\r\naaaa bbbb cccc{P\\MR400\\P}", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMonoFixture f(c.text);
        f.UseEngine(GetParam());
        EXPECT_EQ(f.LineTexts({}).size(), c.lines);
    }
}

// The text status every engine hands on: where the next line starts and
// the running state there.
TEST_P(PrintLineContract, TextStatusMatchesTheClassicEngine)
{
    const QByteArray texts[] = {
        "aaaa {Fb+\\bbbb cccc\\F} dddd eeee",
        "aaaa{S\\\\S} bbbb cccc dddd\r\neeee",
        "aa\r\n\r\nbb cc dd ee ff gg",
        "aaaa bbbb\rcccc dddd eeee ffff",
        "aaaa {Q\\cl+3\\Q}bbbb cccc dddd",
    };
    const auto dump = [](TMonoFixture& f) {
        QStringList out;
        // Each arg() call fills the lowest-numbered marker still open, so the order of the calls
        // has to match the numbering. Of Flags only the lowest bit is compared; the engines may
        // differ in the others.
        for (const TTextStatus& ts : f.States({1, 0, 0}))
            out << QStringLiteral("%1 s%2/%3 k%4/%5 n%6 flg%7 a%8 ab%9 f%10")
                       .arg(ts.ActPos).arg(ts.PosLastSchr).arg(ts.PosBerSchr).arg(ts.Kapitel1).arg(ts.Kapitel2)
                       .arg(ts.nKZeile).arg(ts.Flg.FF).arg(ts.Absatz).arg(ts.Abschnitt).arg(ts.Flags & 1);
        return out;
    };
    for (const QByteArray& text : texts) {
        SCOPED_TRACE(text.toStdString());
        // The classic fixture keeps the default engine, so its states serve as the reference for
        // whichever engine the parameter picks.
        TMonoFixture classic(text), f(text);
        f.UseEngine(GetParam());
        EXPECT_EQ(dump(f), dump(classic));
    }
}

// Entry 0 stands before the line at the left x of the first character,
// which in a right-to-left paragraph is that character's right edge.
TEST_P(PrintLineContract, CaretEntryZeroStandsBeforeTheLine)
{
    for (const bool rtl : {false, true}) {
        SCOPED_TRACE(rtl);
        TLayoutFixture f(rtl ? QByteArray("\xD7\x90\xD7\x91\xD7\x92 \xD7\x93\xD7\x94") : QByteArray("abc de"));
        // This test uses the wider default paragraph and a serif font for its Hebrew text, so
        // edges are compared with each other and not with fixed numbers.
        f.UseEngine(GetParam());
        f.UseFont("Liberation Serif", 120);
        f.Para().Schrift.SetFontStyle(TSchrift::fsRTL, rtl);
        const TCaretZeile caret = f.FirstLineCaret({});
        ASSERT_GE(caret.N, 2);
        EXPECT_EQ(caret.RTL, rtl);
        EXPECT_EQ(caret.Pos[0].FA, 0);
        EXPECT_EQ(caret.Pos[0].FX1, caret.Pos[1].FX1);
        EXPECT_EQ(caret.Pos[0].FX2, caret.Pos[1].FX1);
        // FX1 is the edge where reading enters the character and FX2 the one where it leaves, so
        // their order is reversed in a right-to-left paragraph.
        if (rtl)
            EXPECT_GT(caret.Pos[1].FX1, caret.Pos[1].FX2);
        else
            EXPECT_LT(caret.Pos[1].FX1, caret.Pos[1].FX2);
    }
}

// Formats as CSS and back: the documented cases, the mended faults, and
// a seeded round trip of random records against a projection written here
// from the property tables (what CSS can carry of each field).
#include "convert/css/CssAbsatz.h"
#include "convert/css/CssSchrift.h"
#include "core/format/FormatAlgebra.h"
#include "core/format/TAbsatzTeil.h"
#include "core/format/TFontList.h"
#include "core/format/TMargin.h"
#include "core/format/TSchrift.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <random>

#include <gtest/gtest.h>

namespace {

using FormatAlgebra::NotSetInt;
// A flag that is not set differs from one that is off, and the round trips depend on the
// difference. TRecordDraws::State draws 0 to 2, so these values must stay in that range.
constexpr uint32_t NotSet = 0, On = 1, Off = 2;

// The argument decides whether a paragraph's left edge and width are written at all. The default
// leaves them out.
TSgmlPrefs Prefs(bool absoluteBox = false)
{
    TSgmlPrefs p;
    p.XMLAbsoluteBox = absoluteBox;
    return p;
}

// The record passed in is the state before reading, so a test can see which fields a declaration
// leaves alone. Without one, whatever the CSS does not say must come back not set.
TSchrift Read(const QByteArray& css, TSchrift s = {})
{
    CssToSchrift(QString::fromUtf8(css), s);
    return s;
}

// Comparing records as text lets a failed check print both sides. The style set and the alternate
// are appended as plain numbers.
QByteArray Dump(const TSchrift& s)
{
    return s.ToAnsiString(nullptr, nullptr, 0) + " ts" + QByteArray::number(s.OTFlags.FStyle) + " ta"
         + QByteArray::number(s.OTFlags.FAlternate);
}

QByteArray Dump(TAbsatzTeil a)
{
    return a.ToAnsiString(nullptr, nullptr) + " / " + Dump(a.Schrift);
}

}  // namespace

TEST(CssSchrift, WrittenDeclarations)
{
    TTestContext context;
    TSchrift hidden, shown, underline19, underline20, family, underlined, struck;
    // Flag 5 is the hidden state. On gives "display:none", while off has to name a visible
    // display, and which one depends on the block argument.
    hidden.SetSchriftFlag(5, On);
    shown.SetSchriftFlag(5, Off);
    // Kinds 19 and 20 are no lines but a box, and a box with shade. They are written as border and
    // background, with "text-decoration:none" before them.
    underline19.Underline = 19;
    underline20.Underline = 20;
    family.SchriftSetFontName(QStringLiteral("A & B"));
    underlined.Underline = 0;
    underlined.SetSchriftFlag(3, Off);
    struck.Underline = 1;
    struck.SetSchriftFlag(3, On);
    struct {
        const char* name;
        TSchrift s;
        bool block;
        QByteArray css;
    } cases[] = {
        {"nothing set", TSchrift(), false, ""},
        {"nothing set, block", TSchrift(), true, ""},
        {"hidden", hidden, false, "display:none;"},
        {"shown block", shown, true, "display:block;"},
        {"shown inline", shown, false, "display:inline;"},
        {"box", underline19, false, "text-decoration:none;border:solid 1 pt;"},
        {"box and shade", underline20, false, "text-decoration:none;background-color:silver;border:solid 1 pt;"},
        {"font name escaped", family, false, "font-family:A &amp; B;"},
        // One declaration: a second "text-decoration" would cancel the underline.
        {"underlined, not struck", underlined, false, "text-decoration:underline;text-decoration-style:solid;"},
        {"underlined and struck", struck, false,
         "text-decoration:underline line-through;text-decoration-style:double;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The comparison is exact, so the order of the declarations and the closing semicolon
        // count as well.
        EXPECT_EQ(SchriftToCss(c.s, true, c.block, Prefs()), c.css);
    }
}

TEST(CssSchrift, ReadDeclarations)
{
    TTestContext context;
    TSchrift sized;
    sized.Size = 120;
    // Border and background together make kind 20, and either may come first. The reader must
    // therefore combine the second with what the first has set.
    EXPECT_EQ(Read("border:solid 1 pt;background-color:silver;").Underline, 20);
    EXPECT_EQ(Read("background-color:silver;border:solid 1 pt;").Underline, 20);
    const TSchrift alternates = Read("font-variant-alternates:styleset(v3) swash(v5)");
    EXPECT_EQ(alternates.OTFlags.FStyle, 3);
    // The kind of alternate sits above the low ten bits and its number within them. Swash is kind
    // 4, so swash(v5) is 4 * 1024 + 5 = 4101.
    EXPECT_EQ(alternates.OTFlags.FAlternate, 4 * 1024 + 5);
    // A size of zero is not taken over, and the earlier 120 stays.
    EXPECT_EQ(Read("font-size:0", sized).Size, 120);
    const TSchrift both = Read("text-decoration:underline line-through;");
    // The line-through goes into flag 3, so the underline is still the plain kind 0.
    EXPECT_EQ(both.Underline, 0);
    EXPECT_EQ(both.GetSchriftFlag(3), On);
    // What pasted HTML says everywhere reads as nothing set.
    EXPECT_EQ(Dump(Read("font-weight:normal;font-style:normal;direction:ltr;display:inline;font-variant:normal")),
              Dump(TSchrift()));
    // Only the first family of the list is kept, without the blanks around it.
    EXPECT_EQ(Read("font-family: Noto Serif , serif").SchriftFontName(), QStringLiteral("Noto Serif"));
    // Red is the lowest byte of the stored colour: FF, 80, 00 in CSS becomes 0x0080FF.
    EXPECT_EQ(Read("color:#FF8000").Color, 0x0080FF);
}

// A box or shade is "text-decoration:none" already: writing the struck-out
// state "off" as a second "none" made every reader drop the box again.
TEST(CssSchrift, BoxWithStrikeOutOffKeepsTheBox)
{
    TTestContext context;
    for (const int32_t kind : {19, 20, 21}) {
        SCOPED_TRACE(kind);
        TSchrift s;
        s.Underline = kind;
        s.SetSchriftFlag(3, Off);
        const QByteArray css = SchriftToCss(s, false, false, Prefs());
        // The count is checked apart from the reading back, since in CSS a later declaration of
        // the same property replaces the earlier one.
        EXPECT_EQ(css.count("text-decoration:"), 1) << css.constData();
        EXPECT_EQ(Read(css).Underline, kind);
    }
}

TEST(CssAbsatz, LineHeights)
{
    TTestContext context;
    struct {
        const char* value;
        int32_t zeile;
    } cases[] = {{"1.5", 210}, {"150%", 210}, {"14pt", 140}, {"normal", 140}};  // "normal": 1.4 times the font size
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        TAbsatzTeil a;
        // Factors and percentages count in normal lines of 1.4 times the font size: with size 100,
        // 1.5 gives 1.5 * 140 = 210. An absolute 14pt is 140 tenths of a point whatever the size.
        // The earlier 50 must be replaced in each case.
        a.Schrift.Size = 100;
        a.Zeile = 50;
        CssToAbsatzTeil(QStringLiteral("line-height:") + QLatin1String(c.value), a, false);
        EXPECT_EQ(a.Zeile, c.zeile);
    }
    TAbsatzTeil fixed;
    // A negative height means a fixed one, here 12 points. CSS has no sign for that, so the height
    // is written as a positive length and the private property brings the minus back.
    fixed.Zeile = -120;
    const QByteArray css = AbsatzTeilToCss(fixed, true, nullptr, Prefs());
    EXPECT_EQ(css, "line-height:12pt;-qrx-line-height:fixed;");
    TAbsatzTeil back;
    CssToAbsatzTeil(QString::fromUtf8(css), back, true);
    EXPECT_EQ(back.Zeile, -120);
}

TEST(CssAbsatz, TabStopsAndBox)
{
    TTestContext context;
    TAbsatzTeil a;
    // Kind and fill stand before the position they belong to. Positions are tenths of a
    // millimetre, so 10mm is 100. The word "none" gives kind X, a removed stop, which still takes
    // up an entry in the array.
    CssToAbsatzTeil(QStringLiteral("tab-stops:left blank 10mm none 20mm"), a, false);
    EXPECT_EQ(a.Tabs[0].X, 100);
    EXPECT_EQ(a.Tabs[0].T, 'L');
    EXPECT_EQ(a.Tabs[0].Fill, 0);
    EXPECT_EQ(a.Tabs[1].X, 200);
    EXPECT_EQ(a.Tabs[1].T, 'X');
    EXPECT_EQ(a.Tabs[1].Fill, 0);
    EXPECT_FALSE(a.Tabs[2].IsUsed());

    TAbsatzTeil box;
    box.VonRand = 100;
    box.Breite = 1500;
    box.Left = 50;
    // Left edge and width depend on the preference, while the indent is written in both cases.
    EXPECT_EQ(AbsatzTeilToCss(box, true, nullptr, Prefs(true)), "left:10mm;width:150mm;padding-left:5mm;");
    EXPECT_EQ(AbsatzTeilToCss(box, true, nullptr, Prefs(false)), "padding-left:5mm;");
}

// The indents were written as paddings but read only as margins, so a TEI
// export and import lost every indent. Margins still read as indents.
TEST(CssAbsatz, IndentsComeBackFromTheirPaddings)
{
    TTestContext context;
    TAbsatzTeil a;
    a.Breite = 1500;
    a.Left = 50;
    // The right indent is stored as a position from the left edge, not as a distance from the
    // right one. With a width of 1500, 1400 leaves a padding of 100, or 10mm.
    a.Right = 1400;
    TAbsatzTeil ref;
    ref.Breite = 1500;
    // The CSS written here has no width, because Prefs() leaves the box out. The reader needs one
    // to turn the right padding back into a position, so it starts from a record that has it.
    TAbsatzTeil back = ref;
    CssToAbsatzTeil(QString::fromUtf8(AbsatzTeilToCss(a, true, nullptr, Prefs())), back, true);
    EXPECT_EQ(back.Left, 50);
    EXPECT_EQ(back.Right, 1400);

    TAbsatzTeil old = ref;
    old.Right = 1000;
    CssToAbsatzTeil(QStringLiteral("margin-left:5mm;margin-right:20mm"), old, false);
    EXPECT_EQ(old.Left, 50);
    // The margin is taken from the width, 1500 - 200 = 1300, and not from the earlier right indent
    // of 1000.
    EXPECT_EQ(old.Right, 1300);
}

// A margin note's distance from the text is "margin-left"; it went into the
// note's paragraph indent as well.
TEST(CssAbsatz, MarginDistanceIsNoIndent)
{
    TTestContext context;
    TMargin m;
    // The two left distances must end in different fields: the margin of 3mm in MinDistance, the
    // padding of 5mm in the paragraph's indent.
    CssToMargin(QStringLiteral("z-index:2;margin-left:3mm;margin-right:3mm;padding-left:5mm;"), m);
    EXPECT_EQ(m.Hierarchy, 2);
    EXPECT_EQ(m.MinDistance, 30);
    EXPECT_EQ(m.Absatz.Left, 50);
    TMargin none;
    CssToMargin(QStringLiteral("margin-left:3mm"), none);
    EXPECT_EQ(none.Absatz.Left, NotSetInt);
    TMargin level;
    // A level that is no number reads as 0.
    CssToMargin(QStringLiteral("z-index:top"), level);
    EXPECT_EQ(level.Hierarchy, 0);
}

// Round trip ---------------------------------------------------------------------

namespace {

// Draws from a seeded generator, so that a failing record number can be found again with the same
// library. Adding, removing or moving a draw changes the records that follow it.
class TRecordDraws {
public:
    explicit TRecordDraws(uint32_t seed) : F(seed) {}
    int32_t Int(int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(F); }
    bool Chance(int32_t percent) { return Int(0, 99) < percent; }
    // About three in ten values stay not set. In that case the range is not drawn from, so the
    // number of draws per record varies.
    int32_t Maybe(int32_t lo, int32_t hi) { return Chance(30) ? NotSetInt : Int(lo, hi); }
    uint32_t State() { return uint32_t(Int(0, 2)); }

private:
    std::mt19937 F;
};

const char* const Families[] = {"Times New Roman", "Noto Serif", "Gentium Plus"};
// Flag 2 is left out, and ProjectSchrift has no rule for it. Adding an index here needs a rule
// there.
constexpr int32_t Attributes[] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10};

TSchrift RandomSchrift(TRecordDraws& r)
{
    TSchrift s;
    if (r.Chance(60))
        s.SchriftSetFontName(QString::fromLatin1(Families[r.Int(0, 2)]));
    // The range starts at 1 because the reader ignores a font size of zero, which could not come
    // back.
    s.Size = r.Maybe(1, 1600);
    s.Color = r.Maybe(0, 0xFFFFFF);
    // Half of the flags are left alone and the rest take one of three states, so about two thirds
    // end up not set. This keeps records common in which a single flag decides what is written.
    for (const int32_t a : Attributes)
        s.SetSchriftFlag(a, r.Chance(50) ? NotSet : r.State());
    // -1 is an explicit "no underline", which differs from not set. 0 to 18 are lines, and 19 to
    // 21 are boxes and shades.
    s.Underline = r.Maybe(-1, 21);
    s.UnderlineOffset = r.Maybe(-4200, 4200);
    s.Pos = r.Maybe(-4200, 4200);
    s.Wide = r.Maybe(-1600, 1600);
    for (int32_t f = 0; f < TOTFlags::FeatureCount; ++f)
        s.SetSchriftOTFlag(f, r.Chance(60) ? NotSet : r.State());
    if (r.Chance(40))
        s.OTFlags.FStyle = int8_t(r.Int(0, 20));
    if (r.Chance(40))
        s.OTFlags.FAlternate = int16_t(r.Chance(20) ? 0 : r.Int(0, 1023) | (r.Int(1, 7) << 10));
    return s;
}

// For properties where off is lost: off and not set both come back as not set.
uint32_t OnOnly(uint32_t state) { return state == On ? On : NotSet; }
// For properties that settle the state once they are written: not set comes back as off.
uint32_t OnOrOff(uint32_t state) { return state == On ? On : Off; }

// What reading back the written CSS gives: off states that CSS says as
// "normal" come back not set, underline kinds fold to their CSS style,
// features come back as the CSS property that holds them says.
TSchrift ProjectSchrift(const TSchrift& s, bool ot)
{
    TSchrift p;
    p.NID = s.NID;
    p.Size = s.Size;
    p.Color = s.Color;
    p.UnderlineOffset = s.UnderlineOffset;
    p.Pos = s.Pos;
    p.Wide = s.Wide;
    for (const int32_t a : {0, 1, 4, 5, 6, 10})
        p.SetSchriftFlag(a, OnOnly(s.GetSchriftFlag(a)));

    const int32_t u = s.Underline;
    const uint32_t strike = s.GetSchriftFlag(3);
    if (u == NotSetInt) {
        // Without an underline the strike-out alone decides. On is a line-through and leaves the
        // underline not set, but off can only be said as "none", which the reader also takes as
        // "no underline".
        p.SetSchriftFlag(3, strike);
        if (strike == Off)
            p.Underline = -1;  // "text-decoration:none"
    } else if (u >= 0 && u <= 18) {
        // Indexed by underline kind. The five different results, 0, 1, 3, 13 and 17, match the
        // five line styles of CSS, so kind 7 comes back as 3 and kind 14 as 13.
        static const int32_t folded[19] = {0, 1, 0, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 13, 13, 13, 0, 17, 3};
        p.Underline = folded[u];
        // An underline without a line-through does not tell "not struck" from "not set", so off is
        // lost here.
        p.SetSchriftFlag(3, OnOnly(strike));
    } else {
        p.Underline = u >= 19 && u <= 21 ? u : -1;
        // Here the line itself is "none" or a line-through, which settles the strike-out, so not
        // set comes back as off.
        p.SetSchriftFlag(3, OnOrOff(strike));
    }

    // Small capitals: "font-variant", then "font-variant-caps" over it.
    p.SetSchriftFlag(7, OnOnly(s.GetSchriftFlag(7)));
    if (ot) {
        const uint32_t small = s.GetSchriftFlag(7), titling = s.GetSchriftOTFlag(19);
        const bool all = s.GetSchriftOTFlag(4) == On;
        // Small capitals win over titling, which is then lost. Otherwise titling, or an off state
        // of either, is enough for the property to be written, and reading it settles all three
        // fields. Feature 4 on its own writes nothing and does not come back.
        if (small == On) {
            p.SetSchriftFlag(7, On);
            p.SetSchriftOTFlag(4, all ? On : Off);
        } else if (titling == On || small == Off || titling == Off) {
            p.SetSchriftFlag(7, Off);
            p.SetSchriftOTFlag(4, Off);
            p.SetSchriftOTFlag(19, OnOnly(titling));
        }
    }

    // Subscript and superscript share one CSS property, so only the first source that is set
    // counts: feature 17, flag 9, feature 18, flag 8. With flag 9 off and flag 8 on, the
    // superscript is lost and both come back not set. The features come back as the flags, not as
    // features.
    const uint32_t sub = s.GetSchriftFlag(9), super = s.GetSchriftFlag(8);
    if (ot && s.GetSchriftOTFlag(17) != NotSet) {
        p.SetSchriftFlag(9, s.GetSchriftOTFlag(17) == On ? On : Off);
        p.SetSchriftFlag(8, Off);
    } else if (sub != NotSet) {
        p.SetSchriftFlag(9, OnOnly(sub));
    } else if (ot && s.GetSchriftOTFlag(18) != NotSet) {
        p.SetSchriftFlag(9, Off);
        p.SetSchriftFlag(8, s.GetSchriftOTFlag(18) == On ? On : Off);
    } else if (super != NotSet) {
        p.SetSchriftFlag(8, OnOnly(super));
    }

    if (!ot)
        return p;
    const auto anySet = [&](std::initializer_list<int32_t> fs) {
        return std::any_of(fs.begin(), fs.end(), [&](int32_t f) { return s.GetSchriftOTFlag(f) != NotSet; });
    };
    const auto anyOn = [&](std::initializer_list<int32_t> fs) {
        return std::any_of(fs.begin(), fs.end(), [&](int32_t f) { return s.GetSchriftOTFlag(f) == On; });
    };
    // One property holds these three features. Any state, even off, writes it, and the ones it
    // does not name come back off.
    if (anySet({2, 12, 10}))
        for (const int32_t f : {2, 12, 10})
            p.SetSchriftOTFlag(f, OnOrOff(s.GetSchriftOTFlag(f)));
    // Features 0 and 1 write the property in either state, the other three only when on. Feature 8
    // off alone therefore leaves nothing, while feature 0 off alone brings all five back as off.
    if (anySet({0, 1}) || anyOn({7, 8, 15}))
        for (const int32_t f : {0, 1, 7, 8, 15})
            p.SetSchriftOTFlag(f, OnOrOff(s.GetSchriftOTFlag(f)));
    // The cast to unsigned comes before the shift so that no sign bits move in. For swash(v5),
    // 4101 >> 10 gives kind 4.
    const int32_t kind = (uint16_t(s.OTFlags.FAlternate) >> 10) & 0x1F;
    const bool alternate = kind >= 1 && kind <= 7;
    // Feature 9, the style set and the alternate share a property. As soon as one of them writes
    // it, the others come back as off or 0. Feature 9 off does not write it.
    if (s.GetSchriftOTFlag(9) == On || s.OTFlags.FStyle > 0 || alternate) {
        p.SetSchriftOTFlag(9, OnOrOff(s.GetSchriftOTFlag(9)));
        p.OTFlags.FStyle = s.OTFlags.FStyle > 0 ? s.OTFlags.FStyle : int8_t(0);
        p.OTFlags.FAlternate = alternate ? s.OTFlags.FAlternate : int16_t(0);
    }
    return p;
}

TAbsatzTeil RandomAbsatz(TRecordDraws& r)
{
    TAbsatzTeil a;
    a.Schrift = RandomSchrift(r);
    a.VonRand = r.Maybe(0, 5000);
    a.Breite = r.Maybe(25, 15000);
    a.Left = r.Maybe(0, 3000);
    a.Right = r.Maybe(0, 15000);
    a.Einzug = r.Maybe(-2000, 2000);
    // The sign tells a fixed height from a normal one, so both are drawn, and never zero.
    a.Zeile = r.Chance(30) ? NotSetInt : r.Int(1, 1600) * (r.Chance(50) ? 1 : -1);
    a.AbstVor = r.Maybe(0, 3000);
    a.AbstNach = r.Maybe(0, 3000);
    // The 13 characters begin with the zero of "no alignment". Z is drawn although ProjectAbsatz
    // does not carry it over, so it has to come back as not set.
    a.Align = "\0LRCBIOSDJPAZ"[r.Int(0, 12)];
    const int32_t tabs = r.Chance(50) ? 0 : r.Int(1, 6);
    int32_t x = 0;
    for (int32_t i = 0; i < tabs; ++i) {
        // Stops after the first lie at least 1 further on, so the positions rise and none occurs
        // twice.
        x += r.Int(i == 0 ? 0 : 1, 500);
        a.Tabs[i].X = x;
        a.Tabs[i].T = "LCRXV"[r.Int(0, 4)];
        // The last two fills, \1 and x, are ones that CSS has no word for. They must come back as
        // no fill.
        a.Tabs[i].Fill = u"\0-._\1x"[r.Int(0, 5)];
    }
    return a;
}

TAbsatzTeil ProjectAbsatz(const TAbsatzTeil& a, bool ot, bool box)
{
    TAbsatzTeil p;
    p.Schrift = ProjectSchrift(a.Schrift, ot);
    if (box) {
        p.VonRand = a.VonRand;
        p.Breite = a.Breite;
    }
    p.Left = a.Left;
    if (box && a.Breite != NotSetInt)
        p.Right = a.Right;  // measured from the width, which only the box carries
    p.Einzug = a.Einzug;
    p.Zeile = a.Zeile;
    p.AbstVor = a.AbstVor;
    p.AbstNach = a.AbstNach;
    if (QByteArray("LRCBIOSDJPA").contains(a.Align) && a.Align != 0)
        p.Align = a.Align;
    // Kind and fill words carry over: a removed stop writes no fill.
    char16_t fill = 0;
    for (const TTab& t : a.Tabs) {
        if (!t.IsUsed())
            continue;
        TTab q = t;
        // Centred, right and removed stops keep their kind. The others, such as V, come back as
        // left stops.
        q.T = t.T == 'C' || t.T == 'R' || t.T == 'X' ? t.T : 'L';
        // A removed stop takes the fill of the stop before it, whatever its own was: a left stop
        // with "." followed by a removed one with "-" comes back with "." on both.
        if (t.T != 'X')
            fill = t.Fill == u'-' || t.Fill == u'.' || t.Fill == u'_' ? t.Fill : 0;
        q.Fill = fill;
        p.AddTab(q);
    }
    p.Sanitize();
    return p;
}

}  // namespace

TEST(CssSchrift, RoundTripOfRandomFormats)
{
    TTestContext context;
    TRecordDraws r(104);
    for (int32_t i = 0; i < 1000; ++i) {
        const TSchrift s = RandomSchrift(r);
        // One record in four goes without the font features. The block argument alternates too,
        // but ProjectSchrift does not need it, since a visible display reads as not set either
        // way.
        const bool ot = i % 4 != 0;
        const QByteArray css = SchriftToCss(s, ot, i % 2 == 0, Prefs());
        SCOPED_TRACE(css.constData());
        TSchrift want = ProjectSchrift(s, ot);
        want.Sanitize();
        const TSchrift back = Read(css);
        // The text is compared first because it shows which field differs. IsEqual then applies
        // the record's own comparison.
        ASSERT_EQ(Dump(back), Dump(want)) << "record " << i << ": " << Dump(s).constData();
        ASSERT_TRUE(back.IsEqual(want)) << "record " << i;
    }
}

TEST(CssAbsatz, RoundTripOfRandomFormats)
{
    TTestContext context;
    TRecordDraws r(1104);
    for (int32_t i = 0; i < 1000; ++i) {
        const TAbsatzTeil a = RandomAbsatz(r);
        // The remainders by 4 and 3 are independent, so the four pairings of features and box all
        // occur within twelve records.
        const bool ot = i % 4 != 0, box = i % 3 != 0;
        const QByteArray css = AbsatzTeilToCss(a, ot, nullptr, Prefs(box));
        SCOPED_TRACE(css.constData());
        TAbsatzTeil back;
        CssToAbsatzTeil(QString::fromUtf8(css), back, true);
        const TAbsatzTeil want = ProjectAbsatz(a, ot, box);
        ASSERT_EQ(Dump(back), Dump(want)) << "record " << i << ": " << Dump(a).constData();
        ASSERT_TRUE(back.IsEqual(want)) << "record " << i;
    }
}

TEST(CssAbsatz, RoundTripOfRandomMargins)
{
    TTestContext context;
    TRecordDraws r(2104);
    for (int32_t i = 0; i < 1000; ++i) {
        TMargin m;
        m.Hierarchy = r.Maybe(-1000, 1000);
        m.MinDistance = r.Maybe(0, 3000);
        m.Absatz = RandomAbsatz(r);
        const bool ot = i % 4 != 0, box = i % 3 != 0;
        const QByteArray css = MarginToCss(m, ot, Prefs(box));
        SCOPED_TRACE(css.constData());
        TMargin back;
        CssToMargin(QString::fromUtf8(css), back);
        // Level and distance need no projection and must come back exactly, even when not set. The
        // paragraph goes through the same projection as on its own, so a distance that leaked into
        // its indent would show here.
        EXPECT_EQ(back.Hierarchy, m.Hierarchy);
        EXPECT_EQ(back.MinDistance, m.MinDistance);
        const TAbsatzTeil want = ProjectAbsatz(m.Absatz, ot, box);
        ASSERT_EQ(Dump(back.Absatz), Dump(want)) << "record " << i << ": " << Dump(m.Absatz).constData();
    }
}

/*
 * Checks measuring, justification, drawing and caret positions of the base shaping machine. A text
 * is analysed into items; Measure fills their plain advances, and SetJust followed by JustifyItems
 * or Print fills a second list of justified ones. Print draws into a recording target, so the
 * tests can compare what was drawn with what the machine reports. Widths and justification amounts
 * are in fine units, a hundred to a logical unit of 1/100 mm, while advances and caret positions
 * are in logical units. The item getters describe the text handled last.
 */
#include "ShapingSupport.h"

#include "core/markup/TCaretZeile.h"
#include "core/numbers/Units.h"
#include "layout/shaping/TFMUsp10a.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TRecordingTarget.h"
#include "platform/shaping/JustificationClasses.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

TOpenTypeString FMUsp10aTestText(const QString& s)
{
    TOpenTypeString text;
    text.Append(s);
    return text;
}

TOpenTypeString FMUsp10aTestText(const char16_t* s)
{
    return FMUsp10aTestText(QString::fromUtf16(s));
}

// A machine on a format it keeps for its lifetime.
struct TFMUsp10aTestMachine {
    // Declared before the machine, so it is complete when handed over and is destroyed after it.
    TSchrift Format;
    TFMUsp10a M;
    explicit TFMUsp10aTestMachine(const TSchrift& format, bool absRTL = false) : Format(format)
    {
        M.SetSchrift(Format, absRTL, 0, true);
    }
};

// Glyphs and Advances run in parallel over all text runs in drawing order. Origins has one entry
// per run, so its index is not a glyph index.
struct TDrawn {
    std::vector<uint32_t> Glyphs;
    std::vector<int32_t> Advances;
    std::vector<QPoint> Origins;
};

TDrawn Drawn(const TRecordingTarget& target)
{
    TDrawn drawn;
    // A recording can hold other kinds of items too. Only text runs are collected.
    for (const TRecordingTarget::TItem& item : target.Items())
        if (const auto* run = std::get_if<TTextRun>(&item)) {
            drawn.Glyphs.insert(drawn.Glyphs.end(), run->Glyphs.begin(), run->Glyphs.end());
            drawn.Advances.insert(drawn.Advances.end(), run->Advances.begin(), run->Advances.end());
            drawn.Origins.push_back(run->Origin);
        }
    return drawn;
}

int32_t Sum(const std::vector<int32_t>& v)
{
    int32_t s = 0;
    for (const int32_t x : v)
        s += x;
    return s;
}

}  // namespace

TEST(TFMUsp10a, WidthsOfTextAndItsTrailingWhiteSpace)
{
    TShapingContext context;
    TFMUsp10aTestMachine m(TShapingContext::Format("Noto Serif"));
    const TOpenTypeString spaces = FMUsp10aTestText("   ");
    // The second argument selects the part of the width: 0 the whole text, 1 without its trailing
    // white space, 2 the trailing white space alone. For "ab  " parts 1 and 2 add up to 0, and for
    // blanks alone part 1 is empty.
    EXPECT_EQ(m.M.TextBreite(spaces, 1), 0);
    EXPECT_EQ(m.M.TextBreite(spaces, 2), m.M.TextBreite(spaces, 0));
    EXPECT_GT(m.M.TextBreite(spaces, 0), 0);
    const TOpenTypeString word = FMUsp10aTestText("ab  ");
    EXPECT_EQ(m.M.TextBreite(word, 1) + m.M.TextBreite(word, 2), m.M.TextBreite(word, 0));
    EXPECT_EQ(m.M.TextBreite(word, 1), m.M.TextBreite(FMUsp10aTestText("ab"), 0));
    EXPECT_EQ(m.M.TextBreite(FMUsp10aTestText(""), 0), 0);
    // A whole number of hundreds shows that glyph widths are rounded to logical units before they
    // are added, so a text is as wide as the sum of its drawn advances.
    EXPECT_EQ(m.M.TextBreite(word, 0) % 100, 0) << "sums of logical units";
}

TEST(TFMUsp10a, CountsOfJustificationPoints)
{
    TShapingContext context;
    TFMUsp10aTestMachine m(TShapingContext::Format("Amiri"));
    const TOpenTypeString text = FMUsp10aTestText(u"\u0628\u0645 abc \u0628\u0645");
    // The per-item counts below take no text, so the analysis has to come first. It yields Arabic,
    // Latin, Arabic.
    m.M.Analyse(text);
    EXPECT_EQ(m.M.ItemCount(), 3);
    // The two Arabic items together report 2, yet the count for the whole text is 1. The two
    // numbers are not interchangeable when extra width is shared out.
    EXPECT_EQ(m.M.GetnArabJustI(0) + m.M.GetnArabJustI(2), 2);
    EXPECT_EQ(m.M.GetnArabJust(text), 1) << "one kashida opportunity per run";
    EXPECT_EQ(m.M.GetnJust(text), 2);
    EXPECT_EQ(m.M.GetnArabJust(FMUsp10aTestText("")), 0);
    EXPECT_EQ(m.M.GetnChar(FMUsp10aTestText("")), 0);
}

TEST(TFMUsp10a, SuperscriptAndSubscript)
{
    TShapingContext context;
    struct {
        const char* name;
        uint32_t attribute;
        int32_t shiftLu;  // positive: lower
    } cases[] = {
        {"plain", 0, 0},
        {"superscript", TSchrift::fsSuperscript, -DeciPtToLu(200 * 30 / 100)},
        {"subscript", TSchrift::fsSubscript, DeciPtToLu(200 * 16 / 100)},
    };
    // At 20 pt a superscript rises by 30 percent of the size, 6 pt, and a subscript sinks by 16
    // percent, 3.2 pt. Both are taken from the full size, not from the reduced one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSchrift format = TShapingContext::Format("Noto Serif", 200);
        if (c.attribute)
            format.SetFontStyle(c.attribute, true);
        TFMUsp10aTestMachine m(format);
        const int32_t em = FineToLu(DeciPtToFine(200));
        // The height is negative, which by the Windows convention means the em height without
        // internal leading. Raised and lowered text shrinks to 67 percent, and the percentage is
        // applied in fine units so that only the result is rounded.
        EXPECT_EQ(m.M.DeviceFont().Height, c.attribute ? -FineToLu(DeciPtToFine(200) * 67 / 100) : -em);
        TRecordingTarget target;
        auto dc = context.DeviceContext(target);
        m.M.Print(*dc, QPoint(1000, 5000), nullptr, FMUsp10aTestText("x2"));
        const TDrawn drawn = Drawn(target);
        ASSERT_FALSE(drawn.Origins.empty());
        // y grows downwards, so the negative shift of a superscript puts its origin above the
        // baseline at 5000.
        EXPECT_EQ(drawn.Origins[0], QPoint(1000, 5000 + c.shiftLu));
    }
}

TEST(TFMUsp10a, LetterWidthWidensEveryGlyph)
{
    TShapingContext context;
    TFMUsp10aTestMachine plain(TShapingContext::Format("Noto Serif"));
    TSchrift wideFormat = TShapingContext::Format("Noto Serif");
    // In tenths of a point, like the size: every glyph is to become 2 pt wider.
    wideFormat.Wide = 20;
    TFMUsp10aTestMachine wide(wideFormat);
    const TOpenTypeString text = FMUsp10aTestText("wide text");
    // Both machines have to measure before their advances can be read.
    plain.M.Measure(text);
    wide.M.Measure(text);
    const std::vector<int32_t>& a = plain.M.ItemAdvance(0);
    const std::vector<int32_t>& b = wide.M.ItemAdvance(0);
    ASSERT_EQ(a.size(), b.size());
    for (size_t j = 0; j < a.size(); ++j)
        EXPECT_EQ(b[j], a[j] + DeciPtToLu(20));
    // The last glyph is widened as well, so the item grows by the full glyph count and not by the
    // gaps between glyphs.
    EXPECT_EQ(wide.M.ItemAbcOf(0).B, plain.M.ItemAbcOf(0).B + DeciPtToLu(20) * int32_t(a.size()));
}

TEST(TFMUsp10a, EmWidthFallsBackToCharacter128)
{
    TShapingContext context;
    TFMUsp10aTestMachine withDash(TShapingContext::Format("Noto Serif"));
    // The em width is that of the em dash, U+2014.
    EXPECT_EQ(withDash.M.EMWidth(), withDash.M.GetCharacterWidth(0x2014));
    EXPECT_GT(withDash.M.EMWidth(), 0);
    TFMUsp10aTestMachine withoutDash(TShapingContext::Format("Noto Sans Old Italic"));
    // A width of 0 tells that the font has no em dash, and this is what makes the machine turn to
    // character 128.
    EXPECT_EQ(withoutDash.M.GetCharacterWidth(0x2014), 0);
    EXPECT_EQ(withoutDash.M.EMWidth(), withoutDash.M.GetCharacterWidth(128));
}

TEST(TFMUsp10a, ItalicFOverhangs)
{
    TShapingContext context;
    TSchrift italic = TShapingContext::Format("Noto Serif", 240);
    italic.SetFontStyle(TSchrift::fsItalic, true);
    TFMUsp10aTestMachine m(italic);
    // A negative A width means that the ink begins left of the origin. The text query and the
    // single character query must agree on that, and an empty text has no overhang.
    EXPECT_LT(m.M.ABCA(FMUsp10aTestText("f")), 0);
    TLongABC abc;
    m.M.GetABC(U'f', abc);
    EXPECT_LT(abc.abcA, 0);
    EXPECT_EQ(m.M.ABCA(FMUsp10aTestText("")), 0);
}

TEST(TFMUsp10a, BlackBoxAgreesWithFontTools)
{
    TShapingContext context;
    const QString file = context.FileOf("Noto Serif");
    TFMUsp10aTestMachine m(TShapingContext::Format("Noto Serif", 240));
    m.M.Analyse(FMUsp10aTestText("ag"));
    const std::vector<uint32_t>& glyphs = m.M.ItemGlyphs(0);
    ASSERT_EQ(glyphs.size(), 2u);
    const QString json = FontToolsFacts({"boxes", file, QString::number(glyphs[0]), QString::number(glyphs[1])});
    if (json.isEmpty())
        GTEST_SKIP() << "python3 with fontTools is not installed";
    const QJsonArray boxes = QJsonDocument::fromJson(json.toUtf8()).array();
    // Both limits start at 0, so the expected box takes in the baseline. A glyph that ends above
    // it cannot make the descent negative.
    double yMin = 0, yMax = 0;
    for (const QJsonValue& box : boxes) {
        // A box lists xMin, yMin, xMax, yMax, so entries 1 and 3 are the vertical limits.
        yMin = std::min(yMin, box.toArray()[1].toDouble());
        yMax = std::max(yMax, box.toArray()[3].toDouble());
    }
    const double scale = DeciPtToFine(240) / 1000.0;  // Noto Serif: 1000 units per em
    int32_t y = 0, descent = 0;
    m.M.GetBlackBox(FMUsp10aTestText("ag"), y, descent);
    // The descent is counted downwards as a positive number, hence the minus sign. The height
    // below spans the whole box, descent included.
    EXPECT_NEAR(descent, -yMin * scale, 2);
    EXPECT_NEAR(y, (yMax - yMin) * scale, 3);
    // Both variables still hold the values for "ag", so the zeros show that blanks write their
    // results too.
    m.M.GetBlackBox(FMUsp10aTestText("  "), y, descent);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(descent, 0);
}

TEST(TFMUsp10a, JustificationSpreadsSpacesAndLetterSpacing)
{
    TShapingContext context;
    TFMUsp10aTestMachine m(TShapingContext::Format("Noto Serif"));
    const TOpenTypeString text = FMUsp10aTestText("ab cd ef");
    const double spaceFine = 1234.0, charsFine = 250.0;
    // Set before Print, which works out the justified advances while drawing. The arguments are
    // the extra per blank, the kashida extra and the extra per letter.
    m.M.SetJust(spaceFine, 0, charsFine);
    TRecordingTarget target;
    auto dc = context.DeviceContext(target);
    m.M.Print(*dc, QPoint(0, 1000), nullptr, text);
    const std::vector<int32_t>& plain = m.M.ItemAdvance(0);
    const std::vector<int32_t>& justified = m.M.ItemAdvanceJustify(0);
    const std::vector<uint16_t>& attrs = m.M.ItemVisAttr(0);
    ASSERT_EQ(plain.size(), 8u);
    // Two blanks and five letters share 2 * 1234 + 5 * 250 = 3718 fine units, which is 37 logical
    // units. The sixth letter ends the text and gets nothing. Rounding each share alone would give
    // 34 or 39, so the remainders must be carried along for the sum to hold.
    const int32_t total = FineToLu(int32_t(std::nearbyint(2 * spaceFine + 5 * charsFine)));
    EXPECT_EQ(Sum(justified) - Sum(plain), total);
    for (size_t j = 0; j < plain.size(); ++j) {
        SCOPED_TRACE(j);
        const uint8_t c = attrs[j] & VisAttr::JustifyMask;
        const int32_t extra = justified[j] - plain[j];
        if (c == JustifyClass::Blank) {
            // One unit of tolerance, because a carried remainder can push a single blank from 12
            // to 13.
            EXPECT_NEAR(extra, FineToLu(int32_t(spaceFine)), 1);
        } else if (j + 1 < plain.size()) {
            // The last glyph is left out here, as no letter spacing follows it. Any extra it got
            // would show in the total above.
            EXPECT_NEAR(extra, FineToLu(int32_t(charsFine)), 1);
        }
    }
    EXPECT_EQ(Drawn(target).Advances, justified) << "Print draws the justified advances";
}

TEST(TFMUsp10a, RightToLeftItemKeepsItsAdvanceOrder)
{
    TShapingContext context;
    TSchrift rtl = TShapingContext::Format("Noto Sans Hebrew");
    rtl.SetFontStyle(TSchrift::fsRTL, true);
    TFMUsp10aTestMachine m(rtl, true);
    const TOpenTypeString text = FMUsp10aTestText(u"\u05D0\u05D1\u05D2 \u05D3\u05D4");
    m.M.Measure(text);
    // A copy, not a reference: if justifying changed the plain advances, a reference would compare
    // the changed list with itself.
    const std::vector<int32_t> before = m.M.ItemAdvance(0);
    m.M.SetJust(5000, 0, 0);
    m.M.JustifyItems(text);
    EXPECT_EQ(m.M.ItemAdvance(0), before);
    const std::vector<int32_t>& justified = m.M.ItemAdvanceJustify(0);
    const std::vector<uint16_t>& attrs = m.M.ItemVisAttr(0);
    for (size_t j = 0; j < before.size(); ++j) {
        SCOPED_TRACE(j);
        const bool blank = (attrs[j] & VisAttr::JustifyMask) == JustifyClass::Blank;
        // 5000 fine units are exactly 50 logical ones, so no remainder blurs the comparison. The
        // extra must appear at the blank's own index, which a list reversed for right-to-left text
        // would miss.
        EXPECT_EQ(justified[j] - before[j], blank ? 50 : 0);
    }
}

TEST(TFMUsp10a, KashidasFillTheExtraWidthExactly)
{
    TShapingContext context;
    TSchrift arabic = TShapingContext::Format("Noto Sans Arabic", 240);
    arabic.SetFontStyle(TSchrift::fsRTL, true);
    TFMUsp10aTestMachine m(arabic, true);
    const int32_t kw = m.M.GetMinKashidaWidth();
    // The extra width below is a multiple of the kashida width, so a font without a usable kashida
    // would make the rest meaningless.
    ASSERT_GT(kw, 0);
    const TOpenTypeString word = FMUsp10aTestText(u"\u0628\u0645");  // one kashida point: beh before meem
    EXPECT_EQ(m.M.GetnArabJust(word), 1);
    // Two and a half kashida widths on purpose: whole kashidas laid side by side cannot fill them.
    m.M.SetJust(0, 2.5 * LuToFine(kw), 0);
    TRecordingTarget target;
    auto dc = context.DeviceContext(target);
    m.M.Print(*dc, QPoint(0, 1000), nullptr, word);
    const int32_t extra = Sum(m.M.ItemAdvanceJustify(0)) - Sum(m.M.ItemAdvance(0));
    const TDrawn drawn = Drawn(target);
    int32_t kashidas = 0, kashidaWidth = 0;
    for (size_t j = 0; j < drawn.Glyphs.size(); ++j)
        if (drawn.Glyphs[j] == m.M.GetKashidaGlyph()) {
            ++kashidas;
            kashidaWidth += drawn.Advances[j];
        }
    // Two kashidas would leave a gap, so three are drawn. Their advances add up to the extra
    // exactly, which leaves each about 2.5 / 3, or 0.83, of its natural width on average.
    EXPECT_EQ(kashidas, 3);
    EXPECT_EQ(kashidaWidth, extra);
    // The letters keep their widths: drawn letters and kashidas together are as wide as the
    // justified item.
    EXPECT_EQ(Sum(drawn.Advances), Sum(m.M.ItemAdvanceJustify(0)));
}

TEST(TFMUsp10a, FontWithoutKashida)
{
    TShapingContext context;
    // Amiri maps U+0640 to a glyph without advance: it cannot stretch a line.
    for (const char* family : {"Noto Serif", "Amiri"}) {
        SCOPED_TRACE(family);
        TFMUsp10aTestMachine m(TShapingContext::Format(family));
        // -1 marks a font that cannot stretch, so the width must be tested before it is used in a
        // calculation. Kashida points may still be counted in such a font, as the Amiri text in
        // CountsOfJustificationPoints shows.
        EXPECT_EQ(m.M.GetMinKashidaWidth(), -1);
        EXPECT_EQ(m.M.GetKashidaGlyph(), 1);
    }
}

namespace {

// Marks an edge that was never written. Being far below zero, it fails the range checks on the
// caret positions.
constexpr int32_t Unset = -999999;

TCaretZeile CaretsOf(TFMUsp10a& m, TShapingContext& context, const TOpenTypeString& text, int32_t xinc)
{
    TCaretZeile cz;
    // Entries 1 to Len belong to the characters and Len + 1 to the place after the text; index 0
    // is not checked here. "fi" therefore needs four entries.
    cz.Pos.assign(size_t(text.Len() + 2), TCaretPos{0, Unset, Unset, 0});
    TRecordingTarget target;
    auto dc = context.DeviceContext(target);
    // xinc is the x position where the text begins, and the edges come back with it added.
    m.GetCaretPoss(*dc, cz, xinc, text, true);
    return cz;
}

}  // namespace

TEST(TFMUsp10a, CaretEntriesOfALigature)
{
    TShapingContext context;
    TFMUsp10aTestMachine m(TShapingContext::Format("Noto Serif", 240));
    const TOpenTypeString text = FMUsp10aTestText("fi");
    m.M.Analyse(text);
    ASSERT_EQ(m.M.ItemGlyphs(0).size(), 1u) << "fi ligature";
    const TCaretZeile cz = CaretsOf(m.M, context, text, 1000);
    // One glyph serves two characters, so its width is split between them. The half is rounded
    // down and the second character takes the rest: a width of 301 would give 150 and 151.
    const int32_t w = m.M.ItemAdvance(0)[0];
    EXPECT_EQ(cz.Pos[1].FX1, 1000);
    EXPECT_EQ(cz.Pos[1].FX2, 1000 + w / 2);
    EXPECT_EQ(cz.Pos[2].FX1, 1000 + w / 2);
    EXPECT_EQ(cz.Pos[2].FX2, 1000 + w);
    EXPECT_EQ(cz.Pos[3].FX2, 1000 + w) << "the entry after the text";
}

TEST(TFMUsp10a, CaretEntriesRightToLeftAreMirrored)
{
    TShapingContext context;
    TSchrift rtl = TShapingContext::Format("Noto Sans Hebrew", 240);
    rtl.SetFontStyle(TSchrift::fsRTL, true);
    TFMUsp10aTestMachine m(rtl, true);
    const TOpenTypeString text = FMUsp10aTestText(u"\u05D0\u05D1");
    const TCaretZeile cz = CaretsOf(m.M, context, text, 0);
    // The width query answers in fine units, the caret edges are logical, so it is converted
    // before the comparison.
    const int32_t width = FineToLu(m.M.TextBreite(text, 0));
    EXPECT_EQ(cz.Pos[1].FX1, width) << "the first letter is rightmost";
    // FX1 is the edge where reading enters a character and FX2 where it leaves. Right to left, FX1
    // is therefore the larger one, and the last letter ends at 0.
    EXPECT_GT(cz.Pos[1].FX1, cz.Pos[1].FX2);
    EXPECT_EQ(cz.Pos[1].FX2, cz.Pos[2].FX1);
    EXPECT_EQ(cz.Pos[2].FX2, 0);
    EXPECT_EQ(cz.Pos[1].Flg, 1);
}

TEST(TFMUsp10a, EveryCharacterGetsBothEdges)
{
    TShapingContext context;
    // In these texts characters and glyphs do not match one to one: conjuncts and reordered
    // vowels, a character of two UTF-16 units, and marks stacked on a letter.
    struct {
        const char* name;
        const char* family;
        QString text;
    } cases[] = {
        {"Devanagari clusters", "Noto Sans Devanagari", QString::fromUtf16(u"\u0915\u094D\u0937\u093F \u0930\u094D\u0915")},
        {"surrogate pair", "Noto Serif", QString::fromUtf16(u"a\U0001D400b")},
        {"Greek with marks", "Noto Serif", QString::fromUtf16(u"\u03B1\u0313\u0301\u03BD")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFMUsp10aTestMachine m(TShapingContext::Format(c.family, 240));
        const TOpenTypeString text = FMUsp10aTestText(c.text);
        const TCaretZeile cz = CaretsOf(m.M, context, text, 0);
        const int32_t width = FineToLu(m.M.TextBreite(text, 0));
        // Positions count UTF-16 units, so both halves of a surrogate pair are visited. An entry
        // left at Unset fails the first check.
        for (int32_t k = 1; k <= text.Len(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_GE(cz.Pos[size_t(k)].FX1, 0);
            EXPECT_LE(cz.Pos[size_t(k)].FX2, width);
            EXPECT_LE(cz.Pos[size_t(k)].FX1, cz.Pos[size_t(k)].FX2);
        }
    }
    TFMUsp10aTestMachine m(TShapingContext::Format("Noto Serif", 240));
    // The units are a, high surrogate, low surrogate, b, which makes entry 3 the low surrogate. It
    // collapses onto the right edge of entry 2, so the pair has its width once.
    const TCaretZeile cz = CaretsOf(m.M, context, FMUsp10aTestText(QString::fromUtf16(u"a\U0001D400b")), 0);
    EXPECT_EQ(cz.Pos[3].FX1, cz.Pos[3].FX2) << "a low surrogate has no width";
    EXPECT_EQ(cz.Pos[3].FX1, cz.Pos[2].FX2);
}

/*
 * Checks the OpenType shaping machine on real fonts: kerning, small capitals, alternates, feature
 * ranges, script choice and the reuse of an analysis. Text with its feature flags goes into
 * Analyse, Measure or a width query, and the tests then read the resulting items, glyphs and
 * advances back from the machine. The item getters take no text and describe the last text
 * analysed, so the order of calls matters. Feature lists and fonts sit in shared caches, which
 * some tests inspect directly.
 */
#include "ShapingSupport.h"

#include "core/numbers/Units.h"
#include "layout/shaping/OpenTypeTags.h"
#include "layout/shaping/TFMUsp10OT.h"
#include "layout/shapingreuse/TShapedWords.h"
#include "layout/shaping/TOpenTypeFeaturesCache.h"
#include "layout/shaping/TScriptCaches.h"
#include "platform/TAppContext.h"
#include "platform/fonts/TFontStore.h"
#include "platform/shaping/OpenTypeTag.h"
#include "platform/shaping/ShapeItem.h"

#include <gtest/gtest.h>

namespace {

TOpenTypeString Text(const QString& s)
{
    TOpenTypeString text;
    text.Append(s);
    return text;
}

struct TMachine {
    TSchrift Format;
    TFMUsp10OT M;
    // The machine is given the member and not the argument, which may be a temporary. Format is
    // declared before M and so outlives it.
    explicit TMachine(const TSchrift& format) : Format(format) { M.SetSchrift(Format, false, 0, true); }
};

// The item's advances as HarfBuzz gives them for the machine's own feature
// lists, each rounded to logical units.
std::vector<int32_t> ShapedAdvancesLu(TFMUsp10OT& m, const TSchrift& format, int32_t item)
{
    // Needs a measured or analysed machine. Each range gets the item's whole length, so the helper
    // suits items with a single feature range, such as text appended under one flag setting.
    std::vector<TFeatureRange> ranges;
    for (const TCacheHandle& h : m.RangeProperties(item))
        ranges.push_back({m.ItemString(item).Len(), *OpenTypeFeaturesCache().Records(h)});
    const TShapeFont& font = *ScriptCaches().Font(ScriptCaches().Get(format));
    const TShapedItem shaped = ShapeItem(font, m.ItemString(item).S(), m.Item(item).a, m.TagLangSys(), ranges);
    std::vector<int32_t> lu;
    // Rounding is done per glyph, not on the sum, because the machine's advances are compared
    // glyph by glyph.
    for (const int32_t a : shaped.Advance)
        lu.push_back(FineToLu(a));
    return lu;
}

}  // namespace

TEST(TFMUsp10OT, OpenTypeKerningIsNotAppliedTwice)
{
    TShapingContext context;
    const TFontFace& face = TAppContext::Current().Global<TFontStore>().Face([] {
        TFontKey key;
        key.FaceName = "DejaVu Sans";
        return key;
    }());
    // The font must also carry an old-style pair for A and V. Without it nothing could be applied
    // twice, and the test would pass without testing anything.
    ASSERT_NE(face.KernAmount(U'A', U'V'), 0) << "the fixture has a legacy pair";
    struct {
        const char* name;
        QString text;
    } cases[] = {
        {"Latin", "AVAVA"},
        {"Greek", QString::fromUtf16(u"\u0391\u03A5\u0391\u03A5")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMachine m(TShapingContext::Format("DejaVu Sans", 240));
        m.M.Measure(Text(c.text));
        // HarfBuzz has already kerned the expected advances, so a legacy pair added on top would
        // make the two lists differ.
        EXPECT_EQ(m.M.ItemAdvance(0), ShapedAdvancesLu(m.M, m.Format, 0));
    }
}

TEST(TFMUsp10OT, SmallCapitalsOnlyWhereTheFontHasThem)
{
    TShapingContext context;
    TMachine without(TShapingContext::Format("Liberation Serif"));
    EXPECT_FALSE(without.M.GetCanSmallCaps());
    TMachine with(TShapingContext::Format("Linux Libertine O"));
    EXPECT_TRUE(with.M.GetCanSmallCaps());
    EXPECT_FALSE(with.M.GetCanCaps());
    // Small capitals shape with "smcp": the glyphs change.
    with.Format.SetFontStyle(TSchrift::fsSmallCaps, true);
    // The flag is on only while smallCaps copies the format. It is taken back before either
    // machine analyses, so the two differ in this one attribute.
    TMachine smallCaps(with.Format);
    with.Format.SetFontStyle(TSchrift::fsSmallCaps, false);
    smallCaps.M.Analyse(Text("abc"));
    with.M.Analyse(Text("abc"));
    EXPECT_NE(smallCaps.M.ItemGlyphs(0), with.M.ItemGlyphs(0));
}

TEST(TFMUsp10OT, AlternatesAgreeWithFontTools)
{
    TShapingContext context;
    const QString file = context.FileOf("Linux Libertine O");
    TMachine m(TShapingContext::Format("Linux Libertine O"));
    const int32_t n = m.M.GetNAlternates("a", ToOpenTypeTag("aalt"));
    // The machine counts alternates by character, the script by glyph number. This analysis
    // supplies the glyph that the font's "a" maps to.
    m.M.Analyse(Text("a"));
    const QString want = FontToolsFacts({"alternates", file, "latn", "aalt", QString::number(m.M.ItemGlyphs(0)[0])});
    if (want.isEmpty())
        GTEST_SKIP() << "python3 with fontTools is not installed";
    EXPECT_EQ(n, want.toInt());
    // Text that is no number converts to 0, so equality alone could be met by two zeros.
    EXPECT_GT(n, 0);
    EXPECT_EQ(m.M.GetNAlternates("", ToOpenTypeTag("aalt")), 0);
}

TEST(TFMUsp10OT, OneFeatureListPerRange)
{
    TShapingContext context;
    TMachine m(TShapingContext::Format("Linux Libertine O"));
    TOpenTypeString three;
    // Three different flag settings split the text into three feature ranges, but not into three
    // items, as font and script stay the same.
    for (int32_t n : {2, 7, 10}) {
        TOTFlags flags;
        flags.SetOTFlag(n, 1);
        three.SetCurrentFlag(flags);
        three.Append("fi");
    }
    m.M.Analyse(three);
    ASSERT_EQ(m.M.ItemCount(), 1);
    EXPECT_EQ(m.M.RangeProperties(0).size(), 3u);
    // Three ranges leave the shared maximum at 20. It grows only when a text needs more, as the 25
    // ranges below do.
    EXPECT_EQ(OpenTypeFeaturesCache().MaxFeatureRanges, 20);
    TOpenTypeString many;
    for (int32_t r = 0; r < 25; ++r) {
        TOTFlags flags;
        // Gives 25 distinct settings: r from 0 to 19 sets flag r to 1, and r from 20 to 24 sets
        // flags 0 to 4 to 2. Equal neighbours could not show that each setting gets its own range.
        flags.SetOTFlag(r % 20, 1 + uint32_t(r / 20));
        many.SetCurrentFlag(flags);
        many.Append("x");
    }
    m.M.Analyse(many);
    EXPECT_EQ(m.M.RangeProperties(0).size(), 25u);
    EXPECT_EQ(OpenTypeFeaturesCache().MaxFeatureRanges, 25);
}

TEST(TFMUsp10OT, LigaturesFollowTheRangeFlags)
{
    TShapingContext context;
    TMachine m(TShapingContext::Format("Noto Serif"));
    TOpenTypeString text;
    TOTFlags off;
    off.SetOTFlag(2, 2);  // ligatures off
    // A flag setting holds for what is appended after it, so only the first "fi" loses its
    // ligature: two glyphs, then one.
    text.SetCurrentFlag(off);
    text.Append("fi");
    text.SetCurrentFlag(TOTFlags());
    text.Append("fi");
    m.M.Analyse(text);
    EXPECT_EQ(m.M.ItemGlyphs(0).size(), 3u) << "f, i, then the fi ligature";
}

TEST(TFMUsp10OT, TextWithoutScriptIsLatin)
{
    TShapingContext context;
    TMachine m(TShapingContext::Format("Noto Serif"));
    m.M.Analyse(Text("123 +"));
    ASSERT_EQ(m.M.ItemCount(), 1);
    // Digits, blank and plus sign belong to no script of their own. The item takes Latin as its
    // script tag, while the language system stays at the default.
    EXPECT_EQ(m.M.Item(0).a.ScriptTag, OpenTypeTag::Latn);
    EXPECT_EQ(m.M.TagLangSys(), OpenTypeTag::Dflt);
}

TEST(TFMUsp10OT, AcceptAndDirection)
{
    TShapingContext context;
    TMachine m(TShapingContext::Format("Noto Serif"));
    EXPECT_TRUE(m.M.Accept("a"));
    // Combining marks have no script of their own and go with the letter before them, so they do
    // not break the run. In the next line the alpha after the marks does.
    EXPECT_TRUE(m.M.Accept(QString::fromUtf16(u"ae\u0301\u0302f")));
    EXPECT_FALSE(m.M.Accept(QString::fromUtf16(u"e\u0301\u0302\u03B1"))) << "a letter of another script";
    EXPECT_FALSE(m.M.Accept(QString::fromUtf16(u"a\u05D0")));
    // Without the shared analyses, so that the machine's own count shows
    // whether it analysed again.
    TShapedWords::SetEnabled(false);
    const TOpenTypeString text = Text("abc");
    m.M.TextBreite(text, 0);
    // Taken after the first width query, so that the one analysis it needs is not counted against
    // the direction changes.
    const int32_t shaped = m.M.ShapeCount();
    m.M.SetInvertDirection(false);
    m.M.TextBreite(text, 0);
    EXPECT_EQ(m.M.ShapeCount(), shaped) << "the same direction keeps the analysis";
    m.M.SetInvertDirection(true);
    m.M.TextBreite(text, 0);
    EXPECT_EQ(m.M.ShapeCount(), shaped + 1) << "another direction analyses again";
    // The switch is shared by the whole process, so it is turned on again for the tests that
    // follow.
    TShapedWords::SetEnabled(true);
}

TEST(TFMUsp10OT, WithoutFormatEveryCharacterIsItsOwnGlyph)
{
    TShapingContext context;
    // No format is ever set. The machine must still deliver one item with a glyph per character,
    // where Noto Serif would join f and i.
    TFMUsp10OT m;
    const TOpenTypeString text = Text("fi x");
    EXPECT_EQ(m.GetnChar(text), 4) << "the space too";
    EXPECT_EQ(m.GetnJust(text), 0) << "plain shaping knows no blanks";
    ASSERT_EQ(m.ItemCount(), 1);
    EXPECT_EQ(m.ItemGlyphs(0).size(), 4u) << "no ligature";
}

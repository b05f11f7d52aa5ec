/*
 * Checks how a piece of text reaches the device, by reading back the items a recording target has
 * collected instead of comparing pixels. Simple text is passed on as characters, while text that
 * needs shaping arrives as glyph numbers with an empty string. Further tests cover which texts fit
 * a character set, the length limit, and the clip rectangle, which has to be gone after the call.
 */
#include "layout/fonts/TextOutput.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TRecordingTarget.h"
#include "platform/fonts/TFontStore.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The member order matters: dc refers to target and to the font store in context, so both must be
// built before it and destroyed after it. With baseline alignment, the y of an output call is the
// baseline.
struct TOutputFixture {
    TOutputFixture()
    {
        qputenv("FONTCONFIG_FILE", QFile::encodeName(TestData("fonts/fonts.conf")));
        TFontKey key;
        key.FaceName = "DejaVu Sans";
        key.Height = -400;
        dc.SelectFont(key);
        dc.SetTextAlign(TDeviceContext::AlignBaseline | TDeviceContext::AlignLeft);
    }
    TTestContext context;
    TRecordingTarget target{600, 600};
    TDeviceContext dc{target, context.Context().Global<TFontStore>()};
};

}  // namespace

TEST(TextOutput, WideTextFitsCharset)
{
    // In these rows only characters between U+0080 and U+0100, both excluded, make a text fail,
    // and charsets 0 and 1 accept even U+00E9.
    struct {
        const char* name;
        QString text;
        int32_t charset;
        bool fits;
    } cases[] = {
        {"Western", QString::fromUtf16(u"caf\u00E9"), 0, true},
        {"any set", QString::fromUtf16(u"caf\u00E9"), 1, true},
        {"Greek set with plain letters", "abc", 161, true},
        {"Greek set with U+00E9", QString::fromUtf16(u"caf\u00E9"), 161, false},
        {"U+0081 is the first", QString::fromUtf16(u"\u0081"), 2, false},
        {"U+0080 is outside", QString::fromUtf16(u"\u0080"), 2, true},
        {"U+0100 is outside", QString::fromUtf16(u"\u0100"), 204, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WideTextFitsCharset(c.text, c.charset), c.fits);
    }
}

// The plain path draws the text as it stands; a text that needs shaping
// becomes a glyph run of the same characters (no ligatures in these fonts
// for these letters, so one glyph per character).
TEST(TextOutput, ComplexAndPlainPathsDrawTheSameCharacters)
{
    struct {
        const char* name;
        QString text;
        bool shaped;
    } cases[] = {
        {"Latin", "Lorem ipsum", false},
        {"Greek", QString::fromUtf16(u"\u03BB\u03CC\u03B3\u03BF\u03C2"), false},
        {"Hebrew", QString::fromUtf16(u"\u05E9\u05DC\u05D5\u05DD"), true},
        {"Latin with a combining mark", QString::fromUtf16(u"e\u0301a"), true},
        {"a mark without a composed letter", QString::fromUtf16(u"q\u0301"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TOutputFixture f;
        EXPECT_EQ(NeedsShaping(c.text), c.shaped);
        // A length of -1 takes the whole text.
        ASSERT_TRUE(TextOutComplex(f.dc, 100, 200, 1, -1, c.text));
        ASSERT_EQ(f.target.Items().size(), 1u);
        const TTextRun& run = std::get<TTextRun>(f.target.Items()[0]);
        EXPECT_EQ(run.Origin, QPoint(100, 200));
        if (!c.shaped) {
            EXPECT_EQ(run.Text, c.text);
            continue;
        }
        const TFontFace& face = f.dc.FontFace();
        // For e, U+0301 and a the composed text has two characters, so two glyphs are expected. q
        // has no composed form with the mark and keeps a glyph for each.
        std::vector<uint32_t> want;
        // The shaper composes a letter and its mark where the font has the
        // composed letter, as the normalised text does.
        for (const char32_t ch : c.text.normalized(QString::NormalizationForm_C).toUcs4())
            want.push_back(face.GlyphIndex(ch));
        std::vector<uint32_t> got = run.Glyphs;
        // Shaped Hebrew may come out in visual order, the reverse of the string, so sorting both
        // lists compares which glyphs are drawn and how often, not where.
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, want);
        EXPECT_TRUE(run.Text.isEmpty());
    }
}

TEST(TextOutput, LengthLimitsTheText)
{
    TOutputFixture f;
    ASSERT_TRUE(TextOutComplex(f.dc, 0, 0, 0, 3, QStringLiteral("abcdef")));
    EXPECT_EQ(std::get<TTextRun>(f.target.Items()[0]).Text, "abc");
}

TEST(TextOutput, ClipRectangleLimitsTheOutput)
{
    TOutputFixture f;
    const QRect clip(0, 0, 50, 50);
    TextOutForCharset(f.dc, 0, 0, false, 0, u"abc", &clip);
    EXPECT_EQ(f.target.Log().size(), 3) << f.target.Log().join('\n').toStdString();  // clip, text, restore
    EXPECT_FALSE(f.dc.DeviceClip().has_value());
    // Charset 161 must not change the measure of plain letters.
    EXPECT_EQ(TextExtentForCharset(f.dc, u"abc", 161), f.dc.TextExtent("abc"));
}

/*
 * Checks how OpenType feature tags are encoded and how a font is asked whether it has a feature
 * for a script. Expected answers come from a Python run over the same font file, and the free
 * routine and the shaping machine are both held against them. The remaining tests fix the cases a
 * plain yes or no hides: kerning present for one script only, a lowered shaping level, and the
 * design metrics that build on the same question. The tests that ask about fonts first create a
 * shaping context, because the font store is fetched from the current application context.
 */
#include "ShapingSupport.h"

#include "layout/shaping/OpenTypeTags.h"
#include "layout/fonts/TDesignSchrift.h"
#include "layout/shaping/TFMUsp10OT.h"
#include "platform/TAppContext.h"
#include "platform/UniscribeLevel.h"
#include "platform/fonts/TFontStore.h"
#include "platform/shaping/OpenTypeTag.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

const QStringList TestFamilies{"Liberation Serif",     "DejaVu Sans",        "Noto Serif",
                               "Noto Sans Arabic",     "Noto Sans Hebrew",   "Noto Sans Devanagari",
                               "Noto Sans Ethiopic",   "Amiri",              "Ezra SIL",
                               "Linux Libertine O"};

TFontKey KeyOf(const QString& family)
{
    TFontKey key;
    key.FaceName = family;
    return key;
}

}  // namespace

TEST(OpenTypeTags, Tags)
{
    // The first letter lands in the lowest byte: 'k' is 0x6B and ends the number, 'n' is 0x6E and
    // leads it. Tags compared as numbers therefore do not sort alphabetically.
    EXPECT_EQ(ToOpenTypeTag("kern"), 0x6E72656Bu);
    EXPECT_EQ(ToOpenTypeTag("latn"), 0x6E74616Cu);
    struct {
        int16_t alternate;
        const char* want;
    } cases[] = {
        {0x0C05, "ornm"}, {0x0005, "aalt"}, {0x1C00, "aalt"}, {int16_t(0x8800), "salt"},
        {0x1000, "swsh"}, {0x1400, "hist"}, {0x0400, "aalt"},
    };
    // 0x8800 does not fit a signed 16-bit value, so the table casts it and the routine receives
    // -30720. The lookup has to work on the bit pattern, not on the sign.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alternate);
        EXPECT_EQ(AlternateFeatureTag(c.alternate), ToOpenTypeTag(c.want));
    }
}

// Both questions, the free routine's and the OpenType machine's, against
// the fonts' GSUB and GPOS script lists as fontTools reads them.
TEST(OpenTypeTags, FontHasFeatureAgreesWithFontTools)
{
    TShapingContext context;
    // One probe decides for the whole test. Without it an empty answer would parse to an empty
    // list, and every feature would wrongly be expected to be absent.
    if (FontToolsFacts({"features", context.FileOf("DejaVu Sans"), "latn"}).isEmpty())
        GTEST_SKIP() << "python3 with fontTools is not installed";
    TFontStore& fonts = TAppContext::Current().Global<TFontStore>();
    for (const QString& family : TestFamilies) {
        const QString file = context.FileOf(family);
        const QJsonArray latn =
            QJsonDocument::fromJson(FontToolsFacts({"features", file, "latn"}).toUtf8()).object()["latn"].toArray();
        TSchrift format = TShapingContext::Format(family);
        TFMUsp10OT machine;
        machine.SetSchrift(format, false, 0, true);
        for (const char* tag : {"kern", "liga", "smcp", "salt", "ss01"}) {
            SCOPED_TRACE((family + " " + tag).toStdString());
            const bool want = latn.contains(QString(tag));
            // Starting from the opposite of the expected answer makes a call that leaves the
            // result untouched fail.
            bool has = !want;
            EXPECT_EQ(FontHasFeature(fonts, KeyOf(family), ToOpenTypeTag("latn"), has, ToOpenTypeTag(tag)), 0);
            EXPECT_EQ(has, want);
            EXPECT_EQ(machine.HasFeature(ToOpenTypeTag("latn"), ToOpenTypeTag(tag)), want);
        }
    }
}

TEST(OpenTypeTags, KernForAnotherScriptOnly)
{
    TShapingContext context;
    TFontStore& fonts = TAppContext::Current().Global<TFontStore>();
    // The start value true must be turned to false by the Latin question, and that false back to
    // true by the Hebrew one, so both calls have to write their result.
    bool has = true;
    FontHasFeature(fonts, KeyOf("Noto Sans Hebrew"), ToOpenTypeTag("latn"), has, ToOpenTypeTag("kern"));
    EXPECT_FALSE(has);
    FontHasFeature(fonts, KeyOf("Noto Sans Hebrew"), ToOpenTypeTag("hebr"), has, ToOpenTypeTag("kern"));
    EXPECT_TRUE(has);
}

TEST(OpenTypeTags, NoAnswerBelowTheFullShapingLevel)
{
    TShapingContext context;
    UniscribeLevel::Set(1);
    bool has = true;
    EXPECT_EQ(FontHasFeature(TAppContext::Current().Global<TFontStore>(), KeyOf("DejaVu Sans"),
                             ToOpenTypeTag("latn"), has, ToOpenTypeTag("kern")),
              0);
    // The level outlives the test's local objects, so it is put back before the result is checked.
    // Left at 1, it would change the answers of later tests in the same process.
    UniscribeLevel::Set(UniscribeLevel::Full);
    EXPECT_FALSE(has);
}

TEST(OpenTypeTags, DesignMetricsKnowOpenTypeKerning)
{
    TShapingContext context;
    TFontStore& fonts = TAppContext::Current().Global<TFontStore>();
    EXPECT_TRUE(TDesignSchrift(fonts, TShapingContext::Format("DejaVu Sans")).HasOTKern());
    EXPECT_FALSE(TDesignSchrift(fonts, TShapingContext::Format("Noto Sans Hebrew")).HasOTKern()) << "kern for hebr only";
    EXPECT_FALSE(TDesignSchrift(fonts, TShapingContext::Format("Ezra SIL")).HasOTKern());
}

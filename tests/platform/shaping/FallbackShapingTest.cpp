// Stretches the font shapes to the missing glyph are shaped again by the
// face that stands in for it: as HarfBuzz's own tool shapes them in that
// face, their glyphs tagged with its slot, the rest of the item untouched.
#include "../TestFonts.h"
#include "platform/TAppContext.h"
#include "platform/fonts/FallbackGlyph.h"
#include "platform/fonts/TFontStore.h"
#include "platform/shaping/FallbackShaping.h"
#include "platform/shaping/OpenTypeTag.h"
#include "platform/shaping/ScriptItemize.h"
#include "platform/shaping/ShapeItem.h"
#include "platform/shaping/TShapeFace.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Given to both the shaper under test and hb-shape, so that advances compare as whole numbers
// without scaling: 12 × 25.4 / 72 = 4.2333 mm.
constexpr int32_t FallbackEmFine = 42333;  // 12 pt in 1/10000 mm

// Writes each glyph as index=cluster+advance, the form FallbackDump uses too. Glyph names are
// turned off so that "g" is a number. The tool numbers clusters by character and the shaper here
// by UTF-16 unit; these agree only while the text has no characters above U+FFFF. A failed run
// gives an empty string, which matches no item that has glyphs.
QString FallbackHbShape(const QString& font, const QString& text, bool rtl)
{
    const QString json = RunTool("hb-shape", {"--font-file=" + font, "--font-size=" + QString::number(FallbackEmFine),
                                              "--no-glyph-names", "-O", "json", "--language=x-hbotdflt",
                                              QString("--direction=") + (rtl ? "rtl" : "ltr"), "--text=" + text});
    QStringList glyphs;
    for (const QJsonValue& v : QJsonDocument::fromJson(json.toUtf8()).array()) {
        const QJsonObject g = v.toObject();
        glyphs << QString("%1=%2+%3").arg(g["g"].toInt()).arg(g["cl"].toInt()).arg(g["ax"].toInt());
    }
    return glyphs.join('|');
}

// IndexOf drops the slot tag, since hb-shape knows only the index within one font. The three
// arrays run in parallel, one entry per glyph.
QString FallbackDump(const TShapedItem& item)
{
    QStringList glyphs;
    for (size_t g = 0; g < item.Glyphs.size(); ++g)
        glyphs << QString("%1=%2+%3").arg(FallbackGlyph::IndexOf(item.Glyphs[g])).arg(item.Clusters[g]).arg(item.Advance[g]);
    return glyphs.join('|');
}

// Text in "Times New Roman", which the project's fonts draw in its metric
// twin: a Latin face without these scripts.
class FallbackShaping : public ::testing::Test {
protected:
    // The font set is chosen first, so that the store created afterwards sees it.
    FallbackShaping()
    {
        UseTestFonts();
        context = std::make_unique<TAppContext>();
        fonts = std::make_unique<TFontStore>();
        key.FaceName = QStringLiteral("Times New Roman");
        const TResolvedFont own = fonts->Resolve(key);
        ownFace = std::make_unique<TShapeFace>(own.File, own.FaceIndex);
        font = std::make_unique<TShapeFont>(*ownFace, FallbackEmFine);
    }
    std::unique_ptr<TAppContext> context;
    std::unique_ptr<TFontStore> fonts;
    TFontKey key;
    // Declared before the font built from it, so that it is destroyed after that font.
    std::unique_ptr<TShapeFace> ownFace;
    std::unique_ptr<TShapeFont> font;
};

}  // namespace

TEST_F(FallbackShaping, MissingItemsAreShapedAsTheirStandInShapesThem)
{
    if (RunTool("hb-shape", {"--version"}).isEmpty())
        GTEST_SKIP() << "needs hb-shape";
    struct {
        const char* name;
        QString text;
    } cases[] = {
        {"Arabic joining", QStringLiteral(u"قال الشيخ")},
        {"Syriac joining", QStringLiteral(u"ܒܪܫܝܬ")},
        {"Devanagari conjuncts", QStringLiteral(u"धर्मक्षेत्रे")},
        {"pointed Hebrew", QStringLiteral(u"בְּרֵאשִׁית")},
        {"Ethiopic", QStringLiteral(u"እግዚአብሔር")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TScriptItem> items = ScriptItemize(c.text, 0, {});
        // The whole text is shaped with the first item's analysis, so it must form a single item;
        // the second entry closes the list.
        ASSERT_EQ(items.size(), 2u);
        const TScriptAnalysis& analysis = items[0].a;
        TShapedItem shaped = ShapeItem(*font, c.text, analysis, OpenTypeTag::Dflt, {});
        // Otherwise the call below would have nothing to replace and the test would prove nothing.
        ASSERT_TRUE(HasMissingGlyph(shaped));
        ShapeMissingFromFallbacks(shaped, *font, c.text, analysis.fRTL, *fonts, key,
                                  [&](const TShapeFont& standIn, QStringView text) {
                                      return ShapeItem(standIn, text, analysis, OpenTypeTag::Dflt, {});
                                  });
        EXPECT_FALSE(HasMissingGlyph(shaped));
        const uint8_t slot = FallbackGlyph::SlotOf(shaped.Glyphs.front());
        // Slot 0 stands for the font itself. One slot for all glyphs shows that a single face drew
        // the text, which lets hb-shape reproduce it from one file.
        ASSERT_NE(slot, 0);
        for (const uint32_t glyph : shaped.Glyphs)
            EXPECT_EQ(FallbackGlyph::SlotOf(glyph), slot);
        EXPECT_EQ(FallbackDump(shaped), FallbackHbShape(fonts->FallbackFont(slot).File, c.text, analysis.fRTL));
        EXPECT_EQ(shaped.LogClust, ClusterMap(shaped.Clusters, int32_t(c.text.size()), analysis.fRTL));
        EXPECT_EQ(shaped.VisAttr.size(), shaped.Glyphs.size());
    }
}

// Only the clusters the font lacks change: Latin letters around a Greek
// word with breathings keep the font's own glyphs and places.
TEST_F(FallbackShaping, ClustersTheFontHasKeepTheirGlyphs)
{
    const QString text = QStringLiteral(u"Τέλος ἔλαβε");
    // Copied, because the vector returned by ScriptItemize is gone at the end of this line.
    const TScriptAnalysis analysis = ScriptItemize(text, 0, {})[0].a;
    const TShapedItem before = ShapeItem(*font, text, analysis, OpenTypeTag::Dflt, {});
    // Shaping again changes the item in place, so the first result is kept to compare with.
    TShapedItem after = before;
    ShapeMissingFromFallbacks(after, *font, text, false, *fonts, key, [&](const TShapeFont& standIn, QStringView part) {
        return ShapeItem(standIn, part, analysis, OpenTypeTag::Dflt, {});
    });
    EXPECT_FALSE(HasMissingGlyph(after));
    // Equal counts let the loop compare glyph by glyph at the same position.
    ASSERT_EQ(after.Glyphs.size(), before.Glyphs.size());
    for (size_t g = 0; g < before.Glyphs.size(); ++g) {
        SCOPED_TRACE(g);
        // Glyph 0 is the missing glyph: only these places may change, and they must then carry a
        // slot. Clusters stay the same in both branches.
        if (before.Glyphs[g] != 0) {
            EXPECT_EQ(after.Glyphs[g], before.Glyphs[g]);
            EXPECT_EQ(after.Advance[g], before.Advance[g]);
        } else {
            EXPECT_NE(FallbackGlyph::SlotOf(after.Glyphs[g]), 0);
        }
        EXPECT_EQ(after.Clusters[g], before.Clusters[g]);
    }
}

// A word with a mark the first stand-in lacks (the Uthmani sukun U+06E1)
// was cut at that mark into unjoined pieces without it. Now the word goes
// whole to one face that has every character of it, shaped there as
// HarfBuzz's own tool shapes it.
TEST_F(FallbackShaping, WordsWithAMarkTheStandInLacksGoWholeToOneFace)
{
    if (RunTool("hb-shape", {"--version"}).isEmpty())
        GTEST_SKIP() << "needs hb-shape";
    struct {
        const char* name;
        const char* family;
        QString word;
    } cases[] = {
        {"no Arabic in the font", "Times New Roman", QStringLiteral(u"بِسۡمِ")},
        {"Arabic without the mark", "DejaVu Sans", QStringLiteral(u"بِسۡمِ")},
        {"mark at the word's end", "DejaVu Sans", QStringLiteral(u"عَلَيۡهِمۡ")},
        {"two marks", "DejaVu Sans", QStringLiteral(u"أَنۡعَمۡتَ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFontKey wordKey;
        wordKey.FaceName = QString::fromLatin1(c.family);
        const TResolvedFont own = fonts->Resolve(wordKey);
        const TShapeFace ownWordFace(own.File, own.FaceIndex);
        const TShapeFont wordFont(ownWordFace, FallbackEmFine);
        // The word between two others the font has, so that only its
        // stretch may move.
        const QString text = QStringLiteral(u"ٱللَّهِ ") + c.word + QStringLiteral(u" ٱللَّهِ");
        const TScriptAnalysis analysis = ScriptItemize(text, 1, {})[0].a;
        TShapedItem shaped = ShapeItem(wordFont, text, analysis, OpenTypeTag::Dflt, {});
        ASSERT_TRUE(HasMissingGlyph(shaped));
        ShapeMissingFromFallbacks(shaped, wordFont, text, analysis.fRTL, *fonts, wordKey,
                                  [&](const TShapeFont& standIn, QStringView part) {
                                      return ShapeItem(standIn, part, analysis, OpenTypeTag::Dflt, {});
                                  });
        EXPECT_FALSE(HasMissingGlyph(shaped));
        // The word is lifted out as an item of its own, with clusters counted from its start, as
        // hb-shape counts them when given the word alone. After the 8 units of the first word and
        // its space, a word of 6 units spans 8 up to but not including 14, and cluster 10 becomes
        // 2.
        const uint32_t from = uint32_t(text.indexOf(c.word)), to = from + uint32_t(c.word.size());
        TShapedItem word;
        for (size_t g = 0; g < shaped.Glyphs.size(); ++g)
            if (shaped.Clusters[g] >= from && shaped.Clusters[g] < to) {
                word.Glyphs.push_back(shaped.Glyphs[g]);
                word.Clusters.push_back(shaped.Clusters[g] - from);
                word.Advance.push_back(shaped.Advance[g]);
            }
        ASSERT_FALSE(word.Glyphs.empty());
        const uint8_t slot = FallbackGlyph::SlotOf(word.Glyphs.front());
        ASSERT_NE(slot, 0);
        for (const uint32_t glyph : word.Glyphs)
            EXPECT_EQ(FallbackGlyph::SlotOf(glyph), slot);
        // A mark must come from the same face as its base letter to be placed on it, so the chosen
        // face needs each character of the word, not just the letters.
        for (const char32_t ch : c.word.toUcs4())
            EXPECT_TRUE(fonts->FallbackFace(slot).HasGlyph(ch)) << std::hex << uint32_t(ch);
        EXPECT_EQ(FallbackDump(word), FallbackHbShape(fonts->FallbackFont(slot).File, c.word, true));
    }
}

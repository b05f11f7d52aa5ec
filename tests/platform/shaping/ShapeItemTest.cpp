/*
 * Shapes single items with ShapeItem and checks the glyphs, clusters, offsets and advances, then
 * the cluster map, the glyph attributes and the caret positions of CaretX. The first test compares
 * with the hb-shape tool: both sides are written in the same string form, so Dump and HbShape must
 * keep the same field order. The caret tests need no font, since they pass hand-made cluster maps
 * and advances.
 */
#include "ShapingFixtures.h"
#include "../TestFonts.h"

#include "platform/shaping/JustificationClasses.h"
#include "platform/shaping/OpenTypeTag.h"
#include "platform/shaping/ShapeItem.h"
#include "platform/shaping/TShapeFace.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// 12 pt is 12/72 inch, and 25.4 mm * 12 / 72 = 4.2333 mm, cut to a whole number of units.
constexpr int32_t EmFine = 42333;  // 12 pt in 1/10000 mm

QString Dump(const TShapedItem& item)
{
    QStringList glyphs;
    for (size_t g = 0; g < item.Glyphs.size(); ++g)
        glyphs << QString("%1=%2@%3,%4+%5")
                      .arg(item.Glyphs[g])
                      .arg(item.Clusters[g])
                      .arg(item.GOffset[g].du)
                      .arg(item.GOffset[g].dv)
                      .arg(item.Advance[g]);
    return glyphs.join('|');
}

// The same text shaped by HarfBuzz's own tool.
QString HbShape(const QString& font, const QString& text, const QString& features, const QString& script,
                bool rtl)
{
    // The tool gets the same em size as the TShapeFont, so its positions need no scaling. Without
    // glyph names, g is a number that toInt() can read. The language x-hbotdflt asks HarfBuzz for
    // the default language system, to match the OpenTypeTag::Dflt passed to ShapeItem.
    const QString json = RunTool("hb-shape", {"--font-file=" + font, "--font-size=" + QString::number(EmFine),
                                              "--no-glyph-names", "-O", "json", "--features=" + features,
                                              "--script=" + script, "--language=x-hbotdflt",
                                              QString("--direction=") + (rtl ? "rtl" : "ltr"), "--text=" + text});
    QStringList glyphs;
    for (const QJsonValue& v : QJsonDocument::fromJson(json.toUtf8()).array()) {
        const QJsonObject g = v.toObject();
        glyphs << QString("%1=%2@%3,%4+%5")
                      .arg(g["g"].toInt())
                      .arg(g["cl"].toInt())
                      .arg(g["dx"].toInt())
                      .arg(g["dy"].toInt())
                      .arg(g["ax"].toInt());
    }
    return glyphs.join('|');
}

}  // namespace

TEST(ShapeItem, AgreesWithHbShape)
{
    if (RunTool("hb-shape", {"--version"}).isEmpty())
        GTEST_SKIP() << "hb-shape (libharfbuzz-bin) is not installed";
    struct {
        const char* name;
        QString font;
        QStringView text;
        const char* script;
    } cases[] = {
        {"Latin with fi ligature and kerning", ShapingFonts::NotoSerif, u"first AVATAR office", "Latn"},
        {"polytonic Greek with combining marks", ShapingFonts::NotoSerif,
         u"\u03B1\u0313\u0301\u03BD\u03B8\u03C1\u03C9\u0342\u03C0\u03BF\u03C2", "Grek"},
        {"Hebrew with points", ShapingFonts::Ezra, u"\u05D1\u05BC\u05B0\u05E8\u05B5\u05D0\u05E9\u05C1\u05B4\u05D9\u05EA",
         "Hebr"},
        {"Arabic", ShapingFonts::Amiri, u"\u0628\u0633\u0645 \u0627\u0644\u0644\u0647 \u0627\u0644\u0631\u062D\u0645\u0646",
         "Arab"},
        {"Ethiopic", ShapingFonts::NotoSansEthiopic, u"\u1230\u120B\u121D \u12A0\u1208\u121D", "Ethi"},
        {"Devanagari", ShapingFonts::NotoSansDevanagari, u"\u0915\u094D\u0937\u0924\u094D\u0930\u093F\u092F", "Deva"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!QFile::exists(c.font))
            GTEST_SKIP() << "missing font " << c.font.toStdString();
        const std::vector<TScriptItem> items = ScriptItemize(c.text, 0, {});
        // The second item only closes the list. A text that split into more would be shaped in
        // part here but in full by the tool.
        ASSERT_EQ(items.size(), 2u) << "one item";
        const TShapeFace face(c.font, 0);
        const TShapeFont font(face, EmFine);
        const TFeatureRange range{int32_t(c.text.size()),
                                  {{OpenTypeTag::FromChars("kern"), 1}, {OpenTypeTag::FromChars("liga"), 1}}};
        const TShapedItem shaped = ShapeItem(font, c.text, items[0].a, OpenTypeTag::Dflt, {range});
        EXPECT_EQ(Dump(shaped), HbShape(c.font, c.text.toString(), "kern=1,liga=1", c.script, items[0].a.fRTL));
    }
}

TEST(ShapeItem, LigatureIsOneClusterOfClassCharacter)
{
    const TShapeFace face(ShapingFonts::NotoSerif, 0);
    const TShapeFont font(face, EmFine);
    TScriptAnalysis latin;
    const TShapedItem shaped = ShapeItem(font, u"fi x", latin, OpenTypeTag::Dflt, {});
    ASSERT_EQ(shaped.Glyphs.size(), 3u) << "fi, space, x";
    // One entry for each of the four characters, holding its glyph index: f and i share glyph 0,
    // the space has 1, x has 2.
    EXPECT_EQ(shaped.LogClust, (std::vector<uint16_t>{0, 0, 1, 2}));
    // The whole attribute is compared, so a stray flag beside the class fails too.
    EXPECT_EQ(shaped.VisAttr[0], VisAttr::ClusterStart | JustifyClass::Character);
    EXPECT_EQ(shaped.VisAttr[1], VisAttr::ClusterStart | JustifyClass::Blank);
}

TEST(ShapeItem, RightToLeftClusterMapPointsAtTheRightmostGlyph)
{
    const TShapeFace face(ShapingFonts::Ezra, 0);
    const TShapeFont font(face, EmFine);
    TScriptAnalysis hebrew;
    hebrew.ScriptTag = OpenTypeTag::FromChars("hebr");
    hebrew.fRTL = hebrew.fLayoutRTL = true;
    hebrew.Level = 1;
    const TShapedItem shaped = ShapeItem(font, u"\u05D0\u05B8\u05D1", hebrew, OpenTypeTag::Dflt, {});
    ASSERT_EQ(shaped.Glyphs.size(), 3u);
    // Visual order: bet, then alef with its qamats on the right.
    EXPECT_EQ(shaped.LogClust, (std::vector<uint16_t>{2, 2, 0}));
    // Glyph 1 is the qamats: it belongs to the cluster of the alef at glyph 2, and its
    // justification class must be 0.
    EXPECT_TRUE(shaped.VisAttr[1] & VisAttr::Diacritic);
    EXPECT_EQ(shaped.VisAttr[1] & VisAttr::JustifyMask, 0);
}

TEST(ShapeItem, UncoveredScriptShapesToMissingGlyphs)
{
    const TShapeFace face(ShapingFonts::Ezra, 0);
    const TShapeFont font(face, EmFine);
    TScriptAnalysis devanagari;
    devanagari.ScriptTag = OpenTypeTag::FromChars("dev2");
    const TShapedItem shaped = ShapeItem(font, u"\u0915\u093F", devanagari, OpenTypeTag::Dflt, {});
    // Without this an empty result would pass the loop untested. Glyph 0 is the font's
    // missing-glyph shape.
    ASSERT_FALSE(shaped.Glyphs.empty());
    for (const uint32_t glyph : shaped.Glyphs)
        EXPECT_EQ(glyph, 0u);
}

TEST(ShapeItem, CaretXSharesClustersEvenly)
{
    // Clusters: "fi" one glyph of 100 (chars 0, 1), "x" 60 (char 2).
    const std::vector<uint16_t> ltrMap{0, 0, 1};
    const std::vector<int32_t> advances{100, 60};
    // The ligature's 100 units are split over its two characters, 50 each, so f trailing and i
    // leading meet at 50. The trailing edge of x is 100 + 60 = 160.
    struct {
        const char* name;
        int32_t k;
        bool trailing, rtl;
        int32_t want;
    } cases[] = {
        {"f leading", 0, false, false, 0},   {"f trailing", 0, true, false, 50},
        {"i leading", 1, false, false, 50},  {"i trailing", 1, true, false, 100},
        {"x trailing", 2, true, false, 160},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CaretX(u"fix", c.k, c.trailing, c.rtl, ltrMap, advances), c.want);
    }
    // Right to left: the same glyphs mirrored, "x" leftmost.
    const std::vector<uint16_t> rtlMap{1, 1, 0};
    // Advances run left to right as displayed: x covers 0 to 60 and the ligature 60 to 160.
    // Reading starts at the right, so f leads at 160 and trails at 110, i trails at 60 and x at 0.
    const std::vector<int32_t> rtlAdvances{60, 100};
    EXPECT_EQ(CaretX(u"fix", 0, false, true, rtlMap, rtlAdvances), 160);
    EXPECT_EQ(CaretX(u"fix", 0, true, true, rtlMap, rtlAdvances), 110);
    EXPECT_EQ(CaretX(u"fix", 1, true, true, rtlMap, rtlAdvances), 60);
    EXPECT_EQ(CaretX(u"fix", 2, true, true, rtlMap, rtlAdvances), 0);
}

TEST(ShapeItem, CaretXOfSurrogatePair)
{
    const QString text = QString::fromUtf16(u"a\U00010330");
    // Both halves of the pair map to glyph 1, which starts at 50 and ends at 130. They count as
    // one character, so there is no stop at 90, halfway through its 80 units.
    const std::vector<uint16_t> map{0, 1, 1};
    const std::vector<int32_t> advances{50, 80};
    EXPECT_EQ(CaretX(text, 1, false, false, map, advances), 50);
    EXPECT_EQ(CaretX(text, 1, true, false, map, advances), 130);
    EXPECT_EQ(CaretX(text, 2, false, false, map, advances), 130) << "a low surrogate sits at its pair's end";
}

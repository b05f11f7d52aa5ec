/*
 * Checks a font face against an independent reader: a Python script opens the file the face
 * reports and returns its metrics, glyph boxes, kerning pairs and coverage, which must match the
 * face's own values in font units. Families are asked for by name through the fixture's store,
 * after SetUp has chosen the font set. These comparisons are skipped when no suitable Python is
 * found; the remaining tests state their expectations directly.
 */
#include "TestFonts.h"
#include "platform/fonts/EFontError.h"
#include "platform/fonts/TFontStore.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class TFontFaceTest : public ::testing::Test {
protected:
    void SetUp() override { UseTestFonts(); }

    const TFontFace& Face(const char* family, int32_t weight = 400, bool italic = false)
    {
        TFontKey key;
        key.FaceName = QString::fromUtf8(family);
        key.Weight = weight;
        key.Italic = italic;
        return FStore.Face(key);
    }

    TFontStore FStore;
};

const char* const Families[] = {"Liberation Serif", "Liberation Sans", "Liberation Mono",
                                "Carlito",          "Caladea",         "DejaVu Sans"};

// Space, letters with overhangs and descenders, accented, Greek, Cyrillic,
// a dash, and characters most of these fonts lack.
const std::vector<char32_t> SampleCodes = {0x20,  0x41,  0x66,  0x6A,   0x57,   0xE9,  0x3A9,
                                           0x416, 0x2014, 0x1F08, 0x0530, 0xFB01, 0x1D400};

// A missing or non-numeric fact becomes -99999 instead of 0, because 0 is a legitimate value for
// many metrics and a missing entry could then pass unnoticed.
int32_t Int(const QJsonObject& facts, const char* name)
{
    return facts.value(QLatin1String(name)).toInt(-99999);
}

}  // namespace

// fontTools reads the same tables on its own; every value must agree with it.
TEST_F(TFontFaceTest, DesignMetricsAgreeWithFontTools)
{
    const QString python = PythonWithFontTools();
    if (python.isEmpty())
        GTEST_SKIP() << "python3 with fontTools not installed";
    for (const char* family : Families) {
        SCOPED_TRACE(family);
        const TFontFace& face = Face(family);
        const QJsonObject facts = FontFacts(python, face.File(), SampleCodes);
        ASSERT_FALSE(facts.isEmpty());
        const TDesignMetrics& m = face.Metrics();
        EXPECT_EQ(m.UnitsPerEm, Int(facts, "unitsPerEm"));
        EXPECT_EQ(m.Ascent, Int(facts, "winAscent"));
        EXPECT_EQ(m.Descent, Int(facts, "winDescent"));
        EXPECT_EQ(m.InternalLeading, m.Ascent + m.Descent - m.UnitsPerEm);
        // The hhea descender is negative below the baseline, so subtracting it adds the depth:
        // 1825 - (-443) = 2268.
        const int32_t hheaCell = Int(facts, "hheaAscender") - Int(facts, "hheaDescender");
        // Only the part of the line gap that a taller Windows cell has not already used up counts,
        // and never less than 0. With a gap of 87 and both cells 2268 the result is 87; with a
        // Windows cell of 2400 it is 87 - 132 = -45, hence 0.
        EXPECT_EQ(m.ExternalLeading,
                  std::max(0, Int(facts, "lineGap") - (m.Ascent + m.Descent - hheaCell)));
        EXPECT_EQ(m.AveCharWidth, Int(facts, "xAvgCharWidth"));
        EXPECT_EQ(m.MaxCharWidth, Int(facts, "advanceWidthMax"));
        EXPECT_EQ(m.UnderlinePosition, Int(facts, "underlinePosition"));
        EXPECT_EQ(m.UnderlineThickness, Int(facts, "underlineThickness"));
        EXPECT_EQ(m.StrikeoutPosition, Int(facts, "strikeoutPosition"));
        EXPECT_EQ(m.StrikeoutSize, Int(facts, "strikeoutSize"));
        EXPECT_TRUE(m.Outline);
    }
}

TEST_F(TFontFaceTest, GlyphsAndWidthsAgreeWithFontTools)
{
    const QString python = PythonWithFontTools();
    if (python.isEmpty())
        GTEST_SKIP() << "python3 with fontTools not installed";
    for (const char* family : Families) {
        const TFontFace& face = Face(family);
        const QJsonObject facts = FontFacts(python, face.File(), SampleCodes);
        const QJsonObject glyphs = facts.value("glyphs").toObject();
        // Both ends of a range are inclusive. The bound keeps the list short and loses nothing
        // here, since the highest sample is U+1D400; a sample from 0x30000 up would need it
        // raised.
        QList<uint32_t> mapped;
        for (const QJsonValue range : facts.value("coverage").toArray())
            for (int c = range[0].toInt(); c <= range[1].toInt() && c < 0x30000; ++c)
                mapped << uint32_t(c);
        for (const char32_t code : SampleCodes) {
            SCOPED_TRACE(std::string(family) + " U+" + QString::number(uint32_t(code), 16).toStdString());
            // The script keys glyphs by decimal code, so U+0041 is found under "65".
            const QJsonArray want = glyphs.value(QString::number(uint32_t(code))).toArray();
            // advance, xMin, yMin, xMax, yMax; an empty glyph has a zero box
            const TGlyphBox box = face.GlyphBox(face.GlyphIndex(code));
            EXPECT_EQ(box.Advance, want[0].toInt());
            EXPECT_EQ(box.XMin, want[1].toInt());
            EXPECT_EQ(box.YMin, want[2].toInt());
            EXPECT_EQ(box.XMax, want[3].toInt());
            EXPECT_EQ(box.YMax, want[4].toInt());
            const TAbcWidths abc = face.CharAbc(code);
            EXPECT_EQ(abc.Advance(), want[0].toInt());
            // A is the left edge, B the ink width and C the rest of the advance: a box from -70 to
            // 540 with an advance of 1000 gives -70, 610 and 460. A glyph without ink, such as the
            // space, has no edges to split the advance at, so only its sum is checked.
            if (box.XMax > box.XMin) {
                EXPECT_EQ(abc, (TAbcWidths{box.XMin, box.XMax - box.XMin, box.Advance - box.XMax}));
            }
            EXPECT_EQ(face.HasGlyph(code), mapped.contains(uint32_t(code)));
        }
    }
}

TEST_F(TFontFaceTest, KerningAndCoverageAgreeWithFontTools)
{
    const QString python = PythonWithFontTools();
    if (python.isEmpty())
        GTEST_SKIP() << "python3 with fontTools not installed";
    for (const char* family : Families) {
        SCOPED_TRACE(family);
        const TFontFace& face = Face(family);
        const QJsonObject facts = FontFacts(python, face.File(), {});
        // Comparing joined text makes order and count matter as well as values, and one failure
        // shows both lists whole.
        QStringList want, got;
        for (const QJsonValue pair : facts.value("kern").toArray())
            want << QStringLiteral("%1 %2 %3").arg(pair[0].toInt()).arg(pair[1].toInt()).arg(pair[2].toInt());
        for (const TKernPair& pair : face.KernPairs())
            got << QStringLiteral("%1 %2 %3").arg(uint32_t(pair.First)).arg(uint32_t(pair.Second)).arg(pair.Amount);
        EXPECT_EQ(got.join('\n'), want.join('\n'));

        want.clear();
        got.clear();
        // Range borders must match too: 65-66 on one side and 65-65 66-66 on the other would fail,
        // although they cover the same characters.
        for (const QJsonValue range : facts.value("coverage").toArray())
            want << QStringLiteral("%1-%2").arg(range[0].toInt()).arg(range[1].toInt());
        for (const TCodeRange& range : face.Coverage())
            got << QStringLiteral("%1-%2").arg(uint32_t(range.First)).arg(uint32_t(range.Last));
        EXPECT_EQ(got.join(' '), want.join(' '));
    }
}

TEST_F(TFontFaceTest, KernAmountLooksUpPairsByCharacter)
{
    const TFontFace& serif = Face("Times New Roman");
    // Without pairs the loop below would pass without checking anything.
    ASSERT_FALSE(serif.KernPairs().empty());
    for (const TKernPair& pair : serif.KernPairs())
        ASSERT_EQ(serif.KernAmount(pair.First, pair.Second), pair.Amount);
    // A pair in the table can pull letters together; a pair that is absent gives 0, also when the
    // first character is one the font does not have.
    EXPECT_LT(serif.KernAmount(U'A', U'V'), 0);
    EXPECT_EQ(serif.KernAmount(U'-', U'5'), 0);
    EXPECT_EQ(serif.KernAmount(0x10FFFF, U'A'), 0);
    EXPECT_TRUE(Face("Calibri").KernPairs().empty());  // GPOS only, no legacy table
}

TEST_F(TFontFaceTest, CharacterRangeKeepsSpaceAndDefaultInside)
{
    for (const char* family : Families) {
        SCOPED_TRACE(family);
        const TDesignMetrics& m = Face(family).Metrics();
        // The default character lies strictly below the space used for breaking, as in 0x1E, 0x1F,
        // 0x20, so the two stay distinct.
        EXPECT_LE(m.FirstChar, m.DefaultChar);
        EXPECT_LT(m.DefaultChar, m.BreakChar);
        EXPECT_EQ(m.BreakChar, u' ');
        EXPECT_GE(m.LastChar, u'~');
    }
}

TEST_F(TFontFaceTest, CharsetsPutWesternFirst)
{
    const std::vector<uint8_t>& sets = Face("Liberation Serif").Charsets();
    ASSERT_FALSE(sets.empty());
    EXPECT_EQ(sets.front(), 0);
    EXPECT_NE(std::find(sets.begin(), sets.end(), 161), sets.end());  // Greek
    EXPECT_NE(std::find(sets.begin(), sets.end(), 204), sets.end());  // Cyrillic
}

TEST_F(TFontFaceTest, UnknownGlyphIndexGivesEmptyBox)
{
    const TFontFace& face = Face("Liberation Sans");
    // Valid indices end at GlyphCount() - 1, so GlyphCount() itself is the first one out of range.
    // Likewise 0x110000 is the first value past the last Unicode code point, and it maps to glyph
    // 0.
    const TGlyphBox box = face.GlyphBox(face.GlyphCount() + 5);
    EXPECT_EQ(box.Advance, 0);
    EXPECT_EQ(face.GlyphAbc(face.GlyphCount()), TAbcWidths{});
    EXPECT_EQ(face.GlyphIndex(0x110000), 0u);
}

TEST(TFontFace, RefusesFilesThatAreNoFonts)
{
    QTemporaryDir folder;
    // The length is given because the literal starts with a zero byte: read as a C string it would
    // be empty.
    WriteAll(folder.filePath("garbage.ttf"), QByteArray("\0\1\0\0", 4) + "not a font at all");
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    struct {
        const char* name;
        QString path;
    } cases[] = {
        {"missing file", folder.filePath("absent.ttf")},
        {"garbage", folder.filePath("garbage.ttf")},
        {"a folder", folder.path()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(TFontFace(library, c.path, 0), EFontError);
    }
    FT_Done_FreeType(library);
}

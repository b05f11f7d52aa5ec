/*
 * Compares what TShapeFace reads from a font's layout tables with the answers of a fontTools
 * script run on the same file. The glyph number for a character comes from a TShapeFont built on
 * the face and goes to both sides of the alternates check. Without a working script the
 * comparisons are skipped, while the test of an unreadable file needs neither script nor font.
 */
#include "ShapingFixtures.h"

#include "platform/shaping/OpenTypeTag.h"
#include "platform/shaping/TShapeFace.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

QStringList TagNames(const std::vector<uint32_t>& tags)
{
    QStringList names;
    for (const uint32_t tag : tags) {
        QString name;
        for (int i = 0; i < 4; ++i)
            name += QChar(char16_t((tag >> (8 * i)) & 0xFF));
        names << name;
    }
    return names;
}

QStringList JsonStrings(const QJsonArray& array)
{
    QStringList list;
    for (const QJsonValue& v : array)
        list << v.toString();
    return list;
}

}  // namespace

TEST(TShapeFace, FeatureTagsAgreeWithFontTools)
{
    if (OpenTypeFacts({"features", ShapingFonts::DejaVuSans, "latn"}).isEmpty())
        GTEST_SKIP() << "python3 with fontTools is not installed";
    const QStringList scripts{"latn", "grek", "arab", "hebr", "dev2", "ethi", "DFLT"};
    for (const QString& file : ShapingFonts::All()) {
        const TShapeFace face(file, 0);
        // One run answers for all the script tags of a font, which saves starting Python once per
        // tag.
        const QJsonObject facts = QJsonDocument::fromJson(OpenTypeFacts(QStringList{"features", file} + scripts).toUtf8()).object();
        for (const QString& script : scripts) {
            SCOPED_TRACE(QString("%1 %2").arg(file, script).toStdString());
            // The lists are compared in order, so the same tags in another order fail.
            EXPECT_EQ(TagNames(face.FeatureTags(OpenTypeTag::FromChars(script.toStdString()))),
                      JsonStrings(facts[script].toArray()));
        }
    }
}

TEST(TShapeFace, AlternatesAgreeWithFontTools)
{
    if (OpenTypeFacts({"features", ShapingFonts::DejaVuSans, "latn"}).isEmpty())
        GTEST_SKIP() << "python3 with fontTools is not installed";
    const TShapeFace face(ShapingFonts::Libertine, 0);
    const TShapeFont font(face, 1000);
    // toInt() also gives 0 for an empty or unreadable answer, so zeros could match zeros without
    // testing anything. The sum makes sure at least one glyph has alternates.
    int32_t found = 0;
    for (const char32_t c : {U'a', U'g', U'Q', U'1'}) {
        SCOPED_TRACE(uint32_t(c));
        const uint32_t glyph = font.NominalGlyph(c);
        const int32_t want = OpenTypeFacts({"alternates", ShapingFonts::Libertine, "latn", "aalt",
                                            QString::number(glyph)}).toInt();
        EXPECT_EQ(face.AlternateCount(OpenTypeTag::Latn, OpenTypeTag::Dflt, OpenTypeTag::FromChars("aalt"), glyph),
                  want);
        found += want;
    }
    EXPECT_GT(found, 0) << "the fixture has glyphs with alternates";
}

TEST(TShapeFace, UnreadableFileMapsNothing)
{
    const TShapeFace face("/nonexistent/font.ttf", 0);
    const TShapeFont font(face, 1000);
    EXPECT_EQ(font.NominalGlyph(U'a'), 0u);
    EXPECT_TRUE(face.FeatureTags(OpenTypeTag::Latn).empty());
}

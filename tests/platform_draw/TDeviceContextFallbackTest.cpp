// Letters the selected font lacks: measured and drawn from a face that has
// them, at the font's em; runs reach the target one face at a time.
#include "DrawTestSupport.h"
#include "platform/draw/TRecordingTarget.h"
#include "platform/fonts/FallbackGlyph.h"
#include "platform/fonts/TFontStore.h"

#include <gtest/gtest.h>

namespace {

class TDeviceContextFallback : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepareDrawTests();
        FFonts = std::make_unique<TFontStore>();
    }
    // Held by pointer so that SetUp can make the store after PrepareDrawTests has pointed
    // fontconfig at the test fonts; a plain member would be built before SetUp runs.
    std::unique_ptr<TFontStore> FFonts;
};

// Picks the text runs out of the recorded items in drawing order, copying them so that they
// outlive a later change to the target.
std::vector<TTextRun> FallbackTextRuns(const TRecordingTarget& target)
{
    std::vector<TTextRun> runs;
    for (const TRecordingTarget::TItem& item : target.Items())
        if (const TTextRun* run = std::get_if<TTextRun>(&item))
            runs.push_back(*run);
    return runs;
}

}  // namespace

TEST_F(TDeviceContextFallback, LettersTheFontLacksComeFromAFaceThatHasThem)
{
    struct {
        const char* name;
        QString text;
    } cases[] = {
        {"polytonic Greek", QStringLiteral(u"Τέλος ἔλαβε βιηθείᾳ")},
        {"angle brackets of restored letters", QStringLiteral(u"⟨rest⟩ituta")},
        {"pointed Hebrew", QStringLiteral(u"בְּרֵאשִׁית")},
        {"Ethiopic", QStringLiteral(u"ሰላም")},
        {"Devanagari", QStringLiteral(u"धर्म")},
        {"letter outside the basic plane", QStringLiteral(u"a\U00010330b")},
    };
    const TFontKey key = Font("Times New Roman", -500);
    // The face of the selected font itself, needed below for its em even where the glyphs come
    // from another face.
    const TFontFace& own = FFonts->Face(key);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRecordingTarget target;
        TDeviceContext dc(target, *FFonts);
        SetUpHundredthsOfMm(dc);
        dc.SelectFont(key);
        dc.TextOut(0, 1000, c.text);
        const std::vector<TTextRun> parts = FallbackTextRuns(target);
        ASSERT_GE(parts.size(), 1u);
        // Glyphs are compared with code points, not UTF-16 units: the last case has four units but
        // three letters.
        const QList<uint> chars = c.text.toUcs4();
        // Counts on across the parts, so the runs laid end to end must give one glyph for each
        // code point, in text order.
        size_t k = 0;
        int32_t extent = 0;
        for (const TTextRun& part : parts) {
            // A run names the file and face index it was drawn from, which is enough to open that
            // same face and ask it for glyphs and advances.
            TResolvedFont file;
            file.File = part.FontFile;
            file.FaceIndex = part.FaceIndex;
            const TFontFace& face = FFonts->OpenFace(file);
            // The em of the selected font at height -500, negated, serves as the height for the
            // fallback face, so letters from both faces share one em whatever their own ascents
            // and descents are.
            const TFontScale scale(face.Metrics(), -TFontScale(own.Metrics(), -500).Em());
            for (size_t g = 0; g < part.Glyphs.size(); ++g, ++k) {
                ASSERT_LT(qsizetype(k), chars.size());
                // Glyph 0 is the missing glyph, so this fails if a letter was left without a face.
                EXPECT_NE(part.Glyphs[g], 0u) << "U+" << std::hex << chars[qsizetype(k)];
                EXPECT_EQ(part.Glyphs[g], face.GlyphIndex(chars[qsizetype(k)])) << "U+" << std::hex << chars[qsizetype(k)];
                EXPECT_EQ(part.Advances[g], scale.Scale(face.GlyphBox(part.Glyphs[g]).Advance));
                extent += part.Advances[g];
            }
        }
        EXPECT_EQ(qsizetype(k), chars.size());
        // Measuring has to pick the same fallback faces and round each advance as drawing does, or
        // the text would not fill the width reported for it.
        EXPECT_EQ(dc.TextExtent(c.text), extent);
        EXPECT_TRUE(FFonts->MissingCharacters().empty());
    }
}

// Where the font has every letter nothing changes: one run, the font's own
// face and glyphs.
TEST_F(TDeviceContextFallback, TextTheFontHasStaysOneRunOfItsFace)
{
    TRecordingTarget target;
    TDeviceContext dc(target, *FFonts);
    SetUpHundredthsOfMm(dc);
    const TFontKey key = Font("Times New Roman", -500);
    dc.SelectFont(key);
    const QString text = QStringLiteral(u"Gallia est omnis divisa — ÆŒ ſ");
    dc.TextOut(0, 1000, text);
    const std::vector<TTextRun> runs = FallbackTextRuns(target);
    // A second run here would mean that a letter the font has, such as the long s, was sent to a
    // fallback face.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].FontFile, FFonts->Resolve(key).File);
    EXPECT_EQ(runs[0].Text, text);
    for (size_t g = 0; g < runs[0].Glyphs.size(); ++g)
        EXPECT_EQ(runs[0].Glyphs[g], FFonts->Face(key).GlyphIndex(text.toUcs4()[qsizetype(g)]));
}

// A character no installed font has stays the missing glyph and is kept,
// once, for the user to be told.
TEST_F(TDeviceContextFallback, ACharacterNoFontHasIsKeptOnceToTell)
{
    TRecordingTarget target;
    TDeviceContext dc(target, *FFonts);
    SetUpHundredthsOfMm(dc);
    dc.SelectFont(Font("Times New Roman", -500));
    const QString text = QStringLiteral(u"a\U0001E290b\u200D\U0001E290");  // Toto; the joiner needs no glyph
    dc.TextOut(0, 1000, text);
    dc.TextOut(0, 2000, text);
    // Two calls with two occurrences each meet the character four times, yet it is listed once,
    // and the zero width joiner is not listed at all.
    EXPECT_EQ(FFonts->MissingCharacters(), std::vector<char32_t>{U'\U0001E290'});
    // Taking the list empties it, and meeting the same character again does not put it back.
    EXPECT_EQ(FFonts->TakeMissingToTell(), std::vector<char32_t>{U'\U0001E290'});
    dc.TextOut(0, 3000, text);
    EXPECT_TRUE(FFonts->TakeMissingToTell().empty());
    const std::vector<TTextRun> runs = FallbackTextRuns(target);
    ASSERT_FALSE(runs.empty());
    // The missing glyph stays in the run of the letter before it instead of starting one of its
    // own.
    EXPECT_EQ(runs[0].Glyphs[1], 0u);
}

/*
 * Tests how a text format becomes scaled metrics, kerning, character widths and device fonts, and
 * how a cache keeps font data between formats. A TDesignSchrift gets its format through the
 * constructor or Get, which looks in the shared FontCache and fills an entry on a miss; the
 * measuring calls then work from the copy in D and the scale LSize. The cache takes its time from
 * a counter the fixture controls, so a test sets FCounter before Get to decide how old an entry
 * is.
 */
#include "core/format/TFontList.h"
#include "core/numbers/Units.h"
#include "core/formatpart/TFormatPageNr.h"
#include "layout/fonts/PageNrFont.h"
#include "layout/fonts/TDesignSchrift.h"
#include "layout/fonts/TFontCache.h"
#include "layout/fonts/TFontDC.h"
#include "platform/fonts/TFontStore.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The members are built before the constructor body runs, so FContext already exists when the body
// replaces the clock. The clock reads FCounter through this, so a change made later in a test
// takes effect at the next reading.
class TDesignSchriftTest : public ::testing::Test {
protected:
    TDesignSchriftTest()
    {
        qputenv("FONTCONFIG_FILE", QFile::encodeName(TestData("fonts/fonts.conf")));
        FontCacheEntries().Counter = [this] { return FCounter; };
    }

    TFontStore& Fonts() { return FContext.Context().Global<TFontStore>(); }

    static TSchrift Format(const char* family, int32_t size = 120)
    {
        TSchrift s = DefaultSchrift;
        s.NID = int16_t(FontList().GetID(QString::fromUtf8(family)));
        s.Size = size;
        s.Charset = 1;
        return s;
    }

    // Counting by Time relies on a fill storing at least 1 even when the clock stands still during
    // the build, as FCounter does here.
    int32_t UsedEntries()
    {
        int32_t n = 0;
        for (const TFontCache& e : FontCache())
            n += e.Time > 0 ? 1 : 0;
        return n;
    }

    TTestContext FContext;
    int64_t FCounter = 0;  // 100 ns units
};

const char* const TwelveFamilies[] = {
    "Liberation Serif", "Liberation Sans", "Liberation Mono", "DejaVu Sans", "DejaVu Serif",
    "DejaVu Sans Mono", "Carlito",         "Caladea",         "DejaVu Sans Condensed",
    "DejaVu Serif Condensed", "Liberation Sans Narrow", "DejaVu Sans Light"};

}  // namespace

TEST_F(TDesignSchriftTest, FirstMissFillsEntryZero)
{
    // An empty entry reports the largest signed 32-bit value, so free entries go before used ones.
    for (const TFontCache& e : FontCache())
        EXPECT_EQ(e.DisposeValue(0), 2147483647.0);
    FCounter = 500;
    TDesignSchrift f(Fonts(), Format("Liberation Serif"));
    const TFontCache& first = FontCache()[0];
    EXPECT_EQ(first.Data.S.NID, Format("Liberation Serif").NID);
    EXPECT_EQ(first.TimeStamp, 500);
    EXPECT_GE(first.Time, 1);
    EXPECT_EQ(first.Data.EMSqu, 2048);
    EXPECT_EQ(UsedEntries(), 1);
}

TEST_F(TDesignSchriftTest, HitCopiesTheEntryAndRenewsItsTime)
{
    // Entry 0 is filled here at counter 0. The clock then moves to 9000, so the last check finds
    // 9000 there only if a hit renewed the stamp.
    TDesignSchrift f(Fonts(), Format("Liberation Serif"));
    FCounter = 9000;
    struct {
        const char* name;
        uint32_t flags;
        int32_t charset;
        int32_t size;
        bool hit;
    } cases[] = {
        {"same format", 0, 1, 120, true},
        {"other size", 0, 1, 300, true},
        {"charset 0 for 1", 0, 0, 120, true},
        {"underline bits do not count", 0x10, 1, 120, true},
        {"italic", 0x1, 1, 120, false},
        {"Greek charset", 0, 161, 120, false},
    };
    // The cache grows from row to row: the count stays at 1 for four rows, then italic makes it 2
    // and the Greek charset 3. Each row is therefore compared with the count just before its own
    // Get.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSchrift s = Format("Liberation Serif", c.size);
        s.Flags = c.flags;
        s.Charset = c.charset;
        const int32_t before = UsedEntries();
        f.Get(s, false);
        EXPECT_EQ(UsedEntries(), before + (c.hit ? 0 : 1));
        EXPECT_EQ(f.D.S.Size, c.size);  // the format is the one asked for, not the entry's
    }
    EXPECT_EQ(FontCache()[0].TimeStamp, 9000);
}

TEST_F(TDesignSchriftTest, FullCacheReplacesTheLargestDisposeValue)
{
    TDesignSchrift f(Fonts());
    for (int i = 0; i < 12; ++i) {
        FCounter = 1000 * (i + 1);
        f.Get(Format(TwelveFamilies[i]), false);
    }
    ASSERT_EQ(UsedEntries(), 12);
    // Entry 5 was cheap and is old; entry 2 is older but was expensive.
    for (TFontCache& e : FontCache()) {
        e.TimeStamp = 100000;
        e.Time = 10;
    }
    FontCache()[2].TimeStamp = 0;
    FontCache()[2].Time = 1000;
    FontCache()[5].TimeStamp = 50000;
    FontCache()[5].Time = 2;
    // The ages are now 200000 for entry 2, 150000 for entry 5 and 100000 for the rest, with build
    // times of 1000, 2 and 10. Age alone would pick entry 2; the short build time makes it entry
    // 5.
    FCounter = 200000;
    // The regular face of the same family is cached already, so this request misses only because
    // the style is part of the lookup.
    TSchrift bold = Format("Liberation Serif");
    bold.SetFontStyle(TSchrift::fsBold, true);
    f.Get(bold, false);
    EXPECT_EQ(FontCache()[5].Data.S.NID, bold.NID);
    EXPECT_EQ(FontCache()[5].Data.S.Flags & 5, 4u);
    EXPECT_EQ(FontCache()[5].TimeStamp, 200000);
}

// Regression: the value divided by Time³ in 64-bit integers, so a build of
// 3 ms counted in nanoseconds (2.7e19) overflowed and the choice was
// arbitrary. In floating point the slow entry stays the one to keep.
TEST(TFontCache, DisposeValueOfSlowBuildsDoesNotOverflow)
{
    TFontCache slow, cheap;
    slow.Time = 3000000;
    cheap.Time = 1000;
    // One hour in units of 100 ns. The cubes of the two times are 2.7e19 and 1e9, and a signed
    // 64-bit integer ends at about 9.2e18.
    const int64_t now = int64_t(3600) * 10000000;
    EXPECT_GT(slow.DisposeValue(now), 0.0);
    EXPECT_LT(slow.DisposeValue(now), cheap.DisposeValue(now));
    EXPECT_EQ(TFontCache{}.DisposeValue(now), 2147483647.0);
}

TEST_F(TDesignSchriftTest, DeletingTheSelectedFontSelectsTheStockFont)
{
    TFontKey key;
    key.FaceName = "Liberation Serif";
    TFontHandle a = CreateFontObject(key);
    TFontHandle b = CreateFontObject(key.WithHeight(-500));
    const TFontKey stock = FontDC().FDC().Font();
    // The device gets the bare pointer while a keeps the ownership. Resetting a therefore destroys
    // a font that is still selected, and the device has to let go of it or keep a dangling
    // pointer.
    FontDC().SelectFont(a.get());
    EXPECT_EQ(FontDC().HF(), a.get());
    b.reset();  // not selected: nothing changes
    EXPECT_EQ(FontDC().HF(), a.get());
    EXPECT_EQ(FontDC().FDC().Font(), key);
    a.reset();
    EXPECT_EQ(FontDC().HF(), nullptr);
    EXPECT_EQ(FontDC().FDC().Font(), stock);
}

TEST_F(TDesignSchriftTest, ScaleFactors)
{
    // Liberation Serif, 12 pt: F = round(120 / 2048 / 72 × 2540000) = 2067.
    struct {
        const char* name;
        bool smallCaps;
        uint32_t style;
        int32_t lsize;
    } cases[] = {
        {"plain", false, 0, 2067},
        {"small capitals", true, 0, 1654},
        {"superscript", false, TSchrift::fsSuperscript, 1385},
        {"subscript", false, TSchrift::fsSubscript, 1385},
        {"superscript small capitals", true, TSchrift::fsSuperscript, 1108},
    };
    TDesignSchrift f(Fonts());
    const TDesignMetrics& m = Fonts().Face(TFontKey{"Liberation Serif"}).Metrics();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSchrift s = Format("Liberation Serif");
        if (c.style != 0)
            s.SetFontStyle(c.style, true);
        f.Get(s, c.smallCaps);
        EXPECT_EQ(f.LSize, c.lsize);
        EXPECT_EQ(f.D.Ascent, int32_t(std::nearbyint(2067.0 * m.Ascent / 100)));
        EXPECT_EQ(f.D.Descent, int32_t(std::nearbyint(2067.0 * m.Descent / 100)));
        // Leadings drop the fraction, while ascent and descent are rounded to the nearest integer.
        // The em width follows the reduced LSize: 2048 × 2067 / 100 = 42332 in the plain row.
        EXPECT_EQ(f.D.IntLeading, 2067 * m.InternalLeading / 100);
        EXPECT_EQ(f.D.ExtLeading, 2067 * m.ExternalLeading / 100);
        EXPECT_EQ(f.GetEMWidth(), 2048 * c.lsize / 100);
    }
    TSchrift wide = Format("Liberation Serif");
    wide.Wide = 10;
    f.Get(wide, false);
    EXPECT_EQ(f.Wide, DeciPtToFine(10));
    EXPECT_EQ(f.GetSubScriptPos(), 19);    // 120 × 16 / 100
    EXPECT_EQ(f.GetSuperScriptPos(), 36);  // 120 × 30 / 100
}

TEST_F(TDesignSchriftTest, DeviceFontHeights)
{
    // 12 pt is 423.33 hundredths of a millimetre.
    struct {
        const char* name;
        int32_t proz;
        uint32_t style;
        int32_t height;
    } cases[] = {
        {"100 %", 100, 0, -423},
        {"50 %", 50, 0, -212},
        {"superscript 100 %", 100, TSchrift::fsSuperscript, -284},
        {"superscript 50 %", 50, TSchrift::fsSuperscript, -142},
        {"subscript 100 %", 100, TSchrift::fsSubscript, -284},
    };
    TDesignSchrift f(Fonts());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSchrift s = Format("Liberation Serif");
        if (c.style != 0)
            s.SetFontStyle(c.style, true);
        f.Get(s, false);
        TDeviceContext& dc = FontDC().FDC();
        const TFontHandle font = f.GetDeviceSchrift(dc, c.proz);
        EXPECT_EQ(font->Key.Height, c.height);
        EXPECT_EQ(font->Key.FaceName, "Liberation Serif");
    }
}

TEST_F(TDesignSchriftTest, BuiltInSpacingBetweenDashesAndFigures)
{
    TDesignSchrift f(Fonts(), Format("Liberation Serif"));
    // One stored pair only, so that nothing of the font's own hides the table.
    f.D.Kerns = std::make_shared<const std::vector<TKernPair>>(std::vector<TKernPair>{{U'A', U'V', -150}});
    // The count has to be above 0, since a font without pairs gets no built-in spacing either, as
    // Carlito shows in the next test.
    f.D.nKerns = 1;
    // A tenth and a twentieth of the em in scaled units: 4233 and 2116.
    const int32_t tenth = 2048 * 2067 / 1000, twentieth = 2048 * 2067 / 2000;
    const std::u32string dashes = U"\u0096\u0097\u2013\u2014\u2015";
    const std::u32string figures = U"0123456789";
    // Runs through all 289 ordered pairs of 17 characters. The hyphen and the longer dashes
    // differ: 5 gets a twentieth after a hyphen but a tenth after U+2013. 1, 2 and 7 get nothing
    // on either side, and 3 only when it stands before the dash.
    for (const char32_t first : U"-" + dashes + figures + U"a")
        for (const char32_t second : U"-" + dashes + figures + U"a") {
            int32_t want = 0;
            const bool dash = dashes.find(first) != std::u32string::npos;
            const bool dashAfter = dashes.find(second) != std::u32string::npos;
            const bool figureBefore = std::u32string(U"0345689").find(first) != std::u32string::npos;
            if (first == U'-' && std::u32string(U"0468").find(second) != std::u32string::npos)
                want = tenth;
            else if (first == U'-' && (second == U'5' || second == U'9'))
                want = twentieth;
            else if (dash && std::u32string(U"045689").find(second) != std::u32string::npos)
                want = tenth;
            else if (figureBefore && second == U'-')
                want = twentieth;
            else if (figureBefore && dashAfter)
                want = tenth;
            SCOPED_TRACE(QString("U+%1 U+%2").arg(uint32_t(first), 0, 16).arg(uint32_t(second), 0, 16).toStdString());
            EXPECT_EQ(f.GetKernAmount(first, second), want);
        }
    // The font's own pair is scaled like a width: -150 × 2067 / 100 is -3100.5, and integer
    // division cuts it towards zero to -3100.
    EXPECT_EQ(f.GetKernAmount(U'A', U'V'), -150 * 2067 / 100);
}

TEST_F(TDesignSchriftTest, KerningOfRealFonts)
{
    TDesignSchrift serif(Fonts(), Format("Liberation Serif"));
    const TFontFace& face = Fonts().Face(TFontKey{"Liberation Serif"});
    // The assertions in this test are preconditions: the font must have pairs, but none for hyphen
    // and 5, or the built-in value couldn't be told from a stored one.
    ASSERT_GT(serif.D.nKerns, 0);
    ASSERT_EQ(face.KernAmount(U'-', U'5'), 0);
    EXPECT_EQ(serif.GetKernAmount(U'-', U'5'), 2048 * 2067 / 2000);
    ASSERT_EQ(face.KernAmount(U'x', U'x'), 0);
    EXPECT_EQ(serif.GetKernAmount(U'x', U'x'), 0);
    const int32_t av = face.KernAmount(U'A', U'V');
    ASSERT_NE(av, 0);
    EXPECT_EQ(serif.GetKernAmount(U'A', U'V'), av * 2067 / 100);

    TDesignSchrift carlito(Fonts(), Format("Carlito"));
    ASSERT_EQ(carlito.D.nKerns, 0);
    EXPECT_EQ(carlito.GetKernAmount(U'-', U'5'), 0);
}

TEST_F(TDesignSchriftTest, WidthsByRange)
{
    TDesignSchrift f(Fonts(), Format("DejaVu Sans"));
    const TFontFace& face = Fonts().Face(TFontKey{"DejaVu Sans"});
    // Scales A and B alone and lets C take the rest, so the three parts add up to the scaled
    // advance; rounding each by itself could miss it.
    const auto scaled = [&](TAbcWidths abc) {
        const int32_t a = f.ToSize(abc.A), b = f.ToSize(abc.B);
        return TAbcWidths{a, b, f.ToSize(abc.Advance()) - a - b};
    };
    f.D.ABCArr['Q' - 31] = TAbcWidths{1, 2, 3};  // the table, not the font, answers 31 to 126
    EXPECT_EQ(f.GetABC(U'Q'), scaled({1, 2, 3}));
    EXPECT_EQ(f.GetABC(U'a'), scaled(face.CharAbc(U'a')));
    for (char32_t c : {0x7F, 0x80, 0x81})
        EXPECT_EQ(f.GetABC(c), TAbcWidths{}) << uint32_t(c);
    // 0x1E lies just below the table and the others well above it; all four are measured by the
    // face.
    for (char32_t c : {0xE9, 0x3A9, 0x5D0, 0x1E})
        EXPECT_EQ(f.GetABC(c), scaled(face.CharAbc(c))) << uint32_t(c);
    // A letter the font lacks is as wide as in the face that draws it, at
    // the same em.
    const char32_t math = 0x1D400;
    const uint8_t slot = Fonts().FallbackSlot(TFontKey{"DejaVu Sans"}, math);
    ASSERT_NE(slot, 0);
    const TFontFace& standIn = Fonts().FallbackFace(slot);
    const int32_t inOwnUnits = int32_t(std::llround(double(standIn.CharAbc(math).Advance()) *
                                                     face.Metrics().UnitsPerEm / standIn.Metrics().UnitsPerEm));
    EXPECT_EQ(f.GetABC(math).Advance(), f.ToSize(inOwnUnits));
    EXPECT_EQ(f.GetCharacterWidth(U'a'), f.GetABC(U'a').Advance());
    EXPECT_EQ(f.GetTextExtentX("ab"), f.ToSize(face.CharAbc(U'a').Advance() + face.CharAbc(U'b').Advance()));
}

TEST_F(TDesignSchriftTest, AlwaysPresentCharacters)
{
    for (const char* family : {"Liberation Mono", "Carlito"}) {
        SCOPED_TRACE(family);
        TDesignSchrift f(Fonts(), Format(family));
        // These must count as present whatever the font holds: certain spaces and format
        // characters, and samples from 0x10000 to 0xFFFFF.
        for (char32_t c : {0x20, 0x2002, 0x2007, 0x200B, 0x2010, 0x2060, 0x3000, 0x10000, 0x1F600, 0xFFFFF})
            EXPECT_TRUE(f.HasGlyph(c)) << uint32_t(c);
        EXPECT_FALSE(f.HasGlyph(0x100000));
        EXPECT_FALSE(f.HasGlyph(0xE000));
    }
}

namespace {

// The code points fc-query reports for a font file; empty when the tool is missing.
std::vector<TCodeRange> FontconfigCoverage(const QString& file)
{
    QProcess p;
    p.start("fc-query", {"--format", "%{charset}", file});
    // A missing program, a run over 30 seconds and an error code all end in an empty list, which
    // the caller turns into a skipped test.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    std::vector<TCodeRange> ranges;
    for (const QString& item : QString::fromUtf8(p.readAllStandardOutput()).split(' ', Qt::SkipEmptyParts)) {
        const QStringList ends = item.split('-');
        const char32_t first = ends[0].toUInt(nullptr, 16);
        ranges.push_back({first, ends.size() > 1 ? char32_t(ends[1].toUInt(nullptr, 16)) : first});
    }
    return ranges;
}

bool Contains(const std::vector<TCodeRange>& ranges, char32_t c)
{
    for (const TCodeRange& r : ranges)
        if (c >= r.First && c <= r.Last)
            return true;
    return false;
}

// Has to match what HasGlyph grants to each font below 0x10000, or the comparison would fail for
// fonts that lack one of these characters.
bool AlwaysPresent(char32_t c)
{
    return c == 0x20 || (c >= 0x2002 && c <= 0x200B) || c == 0x2010 || c == 0x2060 || c == 0x3000;
}

}  // namespace

// fontconfig reads the character maps on its own; outside the characters
// every font counts as having, the two must agree.
TEST_F(TDesignSchriftTest, HasGlyphAgreesWithFontconfig)
{
    for (const char* family : {"DejaVu Sans", "Liberation Serif", "Liberation Sans"}) {
        SCOPED_TRACE(family);
        TDesignSchrift f(Fonts(), Format(family));
        const std::vector<TCodeRange> fc = FontconfigCoverage(Fonts().Face(TFontKey{family}).File());
        if (fc.empty())
            GTEST_SKIP() << "fc-query not installed";
        int32_t checked = 0;
        // Steps by 1 up to 0x5FF and by 7 after that, which makes 1503 + 9143 = 10646 code points.
        // At most 13 are skipped, so the limit of 10000 also catches a loop that ends early.
        for (char32_t c = 0x21; c <= 0xFFFF; c += (c < 0x600 ? 1 : 7)) {
            if (AlwaysPresent(c))
                continue;
            ++checked;
            EXPECT_EQ(f.HasGlyph(c), Contains(fc, c)) << std::hex << uint32_t(c);
        }
        EXPECT_GT(checked, 10000);
    }
}

TEST_F(TDesignSchriftTest, PageNumberFont)
{
    // The font comes straight from the page number's own format, and its height has the same unit
    // and negative sign as in DeviceFontHeights.
    TFormatPageNr pageNr;
    pageNr.Schrift.NID = int16_t(FontList().GetID("Liberation Sans"));
    pageNr.Schrift.Size = 100;
    pageNr.Schrift.SetFontStyle(TSchrift::fsBold, true);
    const TFontHandle font = GetPageNrFont(pageNr, FontDC().FDC());
    EXPECT_EQ(font->Key.FaceName, "Liberation Sans");
    EXPECT_EQ(font->Key.Height, -353);  // 10 pt = 352.8 hundredths of a millimetre
    EXPECT_TRUE(font->Key.IsBold());
}

/*
 * Checks the character tables and lookups behind right-to-left glyphs, first alone and then
 * through a laid-out line. The table tests look at order, uniqueness and samples; the lookup tests
 * at what two neighbouring characters turn into. LayOut then sends text through the layout fixture
 * and collects the characters both as placed on the line and as drawn. The last test follows
 * points that were merged into their letter to their caret entries.
 */
#include "tests/layout/LineDump.h"

#include "layout/PrintLine.h"
#include "layout/classic/RightToLeftGlyphs.h"

#include <gtest/gtest.h>
#include <map>

using namespace RightToLeftGlyphs;

TEST(RightToLeftGlyphs, GeneratedMirrorPairs)
{
    const std::span<const TMirrorPair> pairs = MirrorPairs();
    ASSERT_FALSE(pairs.empty());
    EXPECT_STRNE(UnicodeVersion(), "");
    // A repeated character would overwrite its entry in the map, so equal sizes prove that each
    // one occurs once.
    std::map<char16_t, char16_t> table;
    for (const TMirrorPair& p : pairs)
        table[p.Ch] = p.Mirror;
    EXPECT_EQ(table.size(), pairs.size()) << "one pair per character";
    EXPECT_TRUE(std::is_sorted(pairs.begin(), pairs.end(),
                               [](const TMirrorPair& a, const TMirrorPair& b) { return a.Ch < b.Ch; }));
    // The pairs the table starts and ends with.
    const std::vector<std::pair<char16_t, char16_t>> named = {
        {u'(', u')'}, {u')', u'('}, {u'<', u'>'}, {u'>', u'<'}, {u'[', u']'}, {u']', u'['}, {u'{', u'}'},
        {u'}', u'{'}, {0xAB, 0xBB}, {0xBB, 0xAB}, {0x0F3A, 0x0F3B}, {0x0F3B, 0x0F3A}, {0x0F3C, 0x0F3D},
        {0x0F3D, 0x0F3C}, {0x169B, 0x169C}, {0x169C, 0x169B}, {0x2039, 0x203A}, {0x203A, 0x2039},
        {0x2045, 0x2046}, {0xFF62, 0xFF63}, {0xFF63, 0xFF62}};
    // Indexing the map with a character it lacks adds a zero, so a missing pair fails the
    // comparison here.
    for (const auto& [a, b] : named)
        EXPECT_EQ(table[a], b) << std::hex << int(a);
    EXPECT_EQ(pairs.front().Ch, u'(');
    EXPECT_EQ(pairs.back().Ch, 0xFF63);
    // A mirror must be listed as a character too and lead back, so mirroring twice restores the
    // text.
    for (const TMirrorPair& p : pairs)
        EXPECT_EQ(table[p.Mirror], p.Ch) << "symmetric at " << std::hex << int(p.Ch);
}

TEST(RightToLeftGlyphs, GeneratedArabicRows)
{
    std::map<char16_t, TArabicRow> rows;
    for (const TArabicRow& r : ArabicRows())
        rows[r.Base] = r;
    // A zero marks a form the letter does not have: 0x0621 stands only alone, and 0x0627 joins to
    // the letter before it but not to the one after. 0x0640, the joining stroke, is its own form
    // in all four places.
    struct { char16_t base, isolated, final_, initial, medial; } cases[] = {
        {0x0621, 0xFE80, 0, 0, 0},
        {0x0627, 0xFE8D, 0xFE8E, 0, 0},
        {0x0628, 0xFE8F, 0xFE90, 0xFE91, 0xFE92},
        {0x0640, 0x0640, 0x0640, 0x0640, 0x0640},
        {0x064A, 0xFEF1, 0xFEF2, 0xFEF3, 0xFEF4},
        {0x067E, 0xFB56, 0xFB57, 0xFB58, 0xFB59},
        {0x0698, 0xFB8A, 0xFB8B, 0, 0},
        {0x06CC, 0xFBFC, 0xFBFD, 0xFBFE, 0xFBFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.base));
        // Must stop the test here, as rows[c.base] would otherwise add an empty row and compare
        // that.
        ASSERT_TRUE(rows.count(c.base));
        const TArabicRow& r = rows[c.base];
        EXPECT_EQ(r.Isolated, c.isolated);
        EXPECT_EQ(r.Final, c.final_);
        EXPECT_EQ(r.Initial, c.initial);
        EXPECT_EQ(r.Medial, c.medial);
    }
}

TEST(RightToLeftGlyphs, Lookups)
{
    EXPECT_EQ(ComposeHebrew(0x05E9, 0x05C1), char32_t(0xFB2A));
    // The first argument may itself be a composed letter: 0xFB49 is shin with dagesh, and the shin
    // dot then gives the form with both.
    EXPECT_EQ(ComposeHebrew(0xFB49, 0x05C1), char32_t(0xFB2C));
    EXPECT_EQ(ComposeHebrew(0x05D0, 0x05C1), std::nullopt);
    EXPECT_EQ(ReplacePointPair(0x05D3, 0x05B9), std::make_optional(std::pair<char32_t, char32_t>(0x05D3, 0x05C2)));
    EXPECT_EQ(ReplacePointPair(0x05D5, 0x05B9), std::nullopt);
    // Both characters of a pair can change: the first beh takes its initial form, the second its
    // final one. When a third follows, the final form is the first argument of the next call and
    // becomes medial, so a word is joined pair by pair.
    EXPECT_EQ(ReplacePointPair(0x0628, 0x0628), std::make_optional(std::pair<char32_t, char32_t>(0xFE91, 0xFE90)));
    EXPECT_EQ(ReplacePointPair(0xFE90, 0x0628), std::make_optional(std::pair<char32_t, char32_t>(0xFE92, 0xFE90)));
    EXPECT_EQ(ReplacePointPair(0x0627, 0x0628), std::nullopt);
    EXPECT_EQ(MirrorChar(U'('), U')');
    EXPECT_EQ(MirrorChar(U'a'), U'a');
    // This character does not fit into the 16 bits of a table entry and must come back whole, not
    // cut down to its lower half.
    EXPECT_EQ(MirrorChar(0x1D6DB), char32_t(0x1D6DB));
}

namespace {

QByteArray RightToLeftGlyphsTestUtf8(const std::u32string& s)
{
    return QString::fromUcs4(s.data(), qsizetype(s.size())).toUtf8();
}

// The tag carries the right-to-left style on an otherwise undefined font, so this style is what
// sets the text apart from plain input.
QByteArray RightToLeftFont(const QByteArray& text)
{
    TSchrift s = TSchrift::UndefinedInstance();
    s.SetFontStyle(TSchrift::fsRTL, true);
    return "{F" + s.ToAnsiString(nullptr, nullptr, 0) + "\\" + text + "\\F}";
}

// The characters laid out on the first line and drawn, in logical order.
struct TGlyphs {
    std::u32string Laid;
    std::u32string Drawn;
    TLaidOutLine Line;
};

// Lays the text out in the given font and keeps the first line; at(0) throws if there is none.
TGlyphs LayOut(const QByteArray& text)
{
    TLayoutFixture f(text);
    f.UseFont("DejaVu Sans", 100);
    f.Para().Right = 1500;
    TDumpSettings s;
    s.Modus = 2;
    s.Flags = PrintFlags::Position;
    s.WithCaret = true;
    TGlyphs out;
    out.Line = f.Lines(s).at(0);
    // Codes up to the blank are left out, in the drawn text as well. This also drops the marker
    // elements, so Laid holds visible characters only.
    for (const TPrintChar& e : out.Line.Elements)
        if (e.Ch > ' ')
            out.Laid += char32_t(e.Ch);
    for (const TTextRun& run : f.DrawnText(s))
        for (const uint32_t c : run.Text.toUcs4())
            if (c > ' ')
                out.Drawn += char32_t(c);
    return out;
}

}  // namespace

TEST(RightToLeftGlyphs, ThroughTheClassicEngine)
{
    // The expected strings are in logical order. Three behs give initial, medial and final form. A
    // vowel mark between two behs is stepped over, but an empty font tag keeps them apart. In the
    // right-to-left font "(a)" is laid out as ")a(", because each bracket is replaced by its
    // mirror.
    struct { const char* name; QByteArray text; std::u32string want; } cases[] = {
        {"shin with shin dot", RightToLeftGlyphsTestUtf8(U"\u05E9\u05C1"), U"\uFB2A"},
        {"shin, dagesh and shin dot", RightToLeftGlyphsTestUtf8(U"\u05E9\u05BC\u05C1"), U"\uFB2C"},
        {"dalet with holam takes sin dot", RightToLeftGlyphsTestUtf8(U"\u05D3\u05B9"), U"\u05D3\u05C2"},
        {"two behs join", RightToLeftGlyphsTestUtf8(U"\u0628\u0628"), U"\uFE91\uFE90"},
        {"three behs", RightToLeftGlyphsTestUtf8(U"\u0628\u0628\u0628"), U"\uFE91\uFE92\uFE90"},
        {"alef does not join to the left", RightToLeftGlyphsTestUtf8(U"\u0627\u0628"), U"\u0627\u0628"},
        {"a mark between does not stop the pairing", RightToLeftGlyphsTestUtf8(U"\u0628\u064E\u0628"), U"\uFE91\u064E\uFE90"},
        {"markup between does", RightToLeftGlyphsTestUtf8(U"\u0628") + "{F\\\\F}" + RightToLeftGlyphsTestUtf8(U"\u0628"), U"\u0628\u0628"},
        {"bracket in a right-to-left font", RightToLeftFont("(a)"), U")a("},
        {"bracket in a left-to-right font", "(a)", U"(a)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TGlyphs g = LayOut(c.text);
        EXPECT_EQ(g.Laid, c.want);
        std::u32string drawn = g.Drawn, want = c.want;
        // Sorted on both sides, so this compares which glyphs are drawn and how often, not the
        // order of drawing.
        std::sort(drawn.begin(), drawn.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(drawn, want) << "every laid-out glyph is drawn";
    }
}

TEST(RightToLeftGlyphs, FoldedPointGetsACaretEntry)
{
    // U+05E9 U+05BC U+05C1: the letter at bytes 1-2, the points at 3-4 and 5-6.
    TLayoutFixture f(RightToLeftGlyphsTestUtf8(U"\u05E9\u05BC\u05C1"));
    f.UseFont("DejaVu Sans", 100);
    TDumpSettings s;
    s.Flags = PrintFlags::Position;
    const TLaidOutLine line = f.Lines(s).at(0);
    std::vector<int32_t> markers;
    for (const TPrintChar& e : line.Elements)
        if (e.Ch == ElementCode::FoldedPoint)
            markers.push_back(e.F);
    // Three source characters share one glyph, and two markers keep the places of the others. 2
    // and 4 are the last bytes of the letter and of the first point.
    EXPECT_EQ(markers, (std::vector<int32_t>{2, 4}));
    const TCaretZeile caret = f.FirstLineCaret(s);
    ASSERT_GE(caret.N, 3);
    // Each entry holds the last byte of its character, so the caret can stop after the letter and
    // after each point although one glyph is drawn.
    EXPECT_EQ(caret.Pos[1].FA, 2);
    EXPECT_EQ(caret.Pos[2].FA, 4);
    EXPECT_EQ(caret.Pos[3].FA, 6);
    // The letter's box is shared in three from its left.
    const int32_t x1 = caret.Pos[1].FX1, x2 = caret.Pos[3].FX2;
    EXPECT_LT(x1, x2);
    // Each part starts where the one before it ends, so no gap or overlap is left inside the box.
    EXPECT_EQ(caret.Pos[1].FX2, caret.Pos[2].FX1);
    EXPECT_EQ(caret.Pos[2].FX2, caret.Pos[3].FX1);
}

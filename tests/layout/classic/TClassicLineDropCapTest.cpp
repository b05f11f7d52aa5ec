/*
 * Checks how a drop capital indents the lines beside it, by comparing the laid-out elements with
 * the text status after each line. That status carries the drop from line to line: DropCap.x is
 * the indent, DropCap.y the height not yet covered, and nDropCapLines counts the lines set beside
 * it. Once the height is used up, the next line starts at the margin again. Expected values are
 * computed from the same font metrics and are in fine units, 10000 to the millimetre.
 */
#include "tests/layout/LineDump.h"

#include "core/numbers/Units.h"
#include "layout/PrintLine.h"
#include "layout/fonts/TDesignSchrift.h"
#include "platform/TAppContext.h"
#include "platform/fonts/TFontStore.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Starts with the "L" whose glyph box is measured below, and is long enough to go on past the
// dropped lines at a width of 60 mm.
const QByteArray Text =
    "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut "
    "labore et dolore magna aliqua.";

// 12 pt are 12 * 25.4 / 72 = 4.2333 mm.
constexpr int32_t Line12pt = 42333;

// The number of lines goes straight into the paragraph's drop capital; 0 means that it has none.
// Settings is constant, so tests that need other values change a copy.
struct TDropFixture : TLayoutFixture {
    explicit TDropFixture(const QByteArray& content, int32_t lines = 3) : TLayoutFixture(content)
    {
        UseFont("Liberation Serif", 120);
        Para().Right = 600;
        Para().DropCap.Lines = lines;
    }
    const TDumpSettings Settings{1, 0, PrintFlags::Position};
    // Where each line's first character's black box starts, from the margin.
    std::vector<int32_t> InkStarts()
    {
        TSchrift s = Para().Schrift;
        s.NoUndefined(DefaultSchrift);
        const TDesignSchrift font(TAppContext::Current().Global<TFontStore>(), s);
        std::vector<int32_t> out;
        for (const TLaidOutLine& line : Lines(Settings))
            for (const TPrintChar& e : line.Elements)
                if (e.Ch > ' ') {
                    // A is the left side bearing, so this is where the ink begins and not the
                    // character's origin. A result of 0 means that the origin was moved left by
                    // the bearing. A line without a visible character adds no entry, and later
                    // indices would shift.
                    out.push_back(e.X + font.GetABC(e.Ch).A);
                    break;
                }
        return out;
    }
    TDesignSchrift Font()
    {
        TSchrift s = Para().Schrift;
        s.NoUndefined(DefaultSchrift);
        return TDesignSchrift(TAppContext::Current().Global<TFontStore>(), s);
    }
};

// The result points into the line passed in, so callers must keep that line alive while they use
// it. It is null when the code does not occur.
const TPrintChar* FindCode(const TLaidOutLine& line, uint16_t code)
{
    for (const TPrintChar& e : line.Elements)
        if (e.Ch == code)
            return &e;
    return nullptr;
}

}  // namespace

TEST(TClassicLine, ThreeLinesKeepTheDropWidthUntilItsHeightIsCovered)
{
    TDropFixture f(Text);
    const std::vector<TLaidOutLine> lines = f.Lines(f.Settings);
    const std::vector<TTextStatus> states = f.States(f.Settings);
    ASSERT_GE(lines.size(), 5u);
    const TPrintChar* drop = FindCode(lines[0], ElementCode::DropCapital);
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->P, 0);
    EXPECT_EQ(drop->F, 1);  // the "L" it stands for
    EXPECT_EQ(FindCode(lines[1], ElementCode::DropCapital), nullptr);
    const int32_t width = states[0].DropCap.x();
    EXPECT_EQ(drop->W, width);
    EXPECT_GT(width, 0);

    // Drop height: two line spacings and the font's ascent less its leading;
    // the first line covers its descent, each further line its height.
    const TDesignSchrift font = f.Font();
    const int32_t height = 2 * Line12pt + font.D.Ascent - font.D.IntLeading;
    // 8467 is a fifth of the line spacing of 42333, rounded. It is taken off once, with the first
    // line.
    EXPECT_EQ(states[0].DropCap.y(), height - Line12pt - 8467);
    EXPECT_EQ(states[1].DropCap.y(), height - 2 * Line12pt - 8467);
    // With a for the ascent less its leading, the second line leaves a - 8467, still above zero,
    // and the third leaves a - 42333 - 8467, below it. The third line is therefore the last one
    // indented.
    ASSERT_GT(states[1].DropCap.y(), 0);
    ASSERT_LE(states[2].DropCap.y(), 0);

    // Its glyph is scaled from its black box to the drop height.
    const TGlyphBox box = font.GetGlyphMetrics('L');
    EXPECT_EQ(lines[0].DropCap.C, U'L');
    // The line that holds the capital carries the scale; the lines beside it have 0.
    EXPECT_EQ(lines[0].DropCap.Proz, int32_t(std::nearbyint(100.0 * height / (box.YMax - box.YMin))));
    EXPECT_EQ(lines[1].DropCap.Proz, 0);

    const std::vector<int32_t> starts = f.InkStarts();
    EXPECT_EQ(starts[1], width);
    EXPECT_EQ(starts[2], width);
    EXPECT_EQ(starts[3], 0);
    // The line with the capital counts as 0, the two beside it as 1 and 2, and the first line back
    // at the margin resets the count.
    const std::vector<int32_t> counted = {states[0].nDropCapLines, states[1].nDropCapLines,
                                          states[2].nDropCapLines, states[3].nDropCapLines};
    EXPECT_EQ(counted, std::vector<int32_t>({0, 1, 2, 0}));
}

TEST(TClassicLine, FollowingLinesStartUnderTheIndentedFirstLine)
{
    TDropFixture f(Text);
    // 30 tenths of a millimetre are 30000 fine units, which are added to the width of the capital.
    f.Para().Einzug = 30;
    const std::vector<TTextStatus> states = f.States(f.Settings);
    const std::vector<TLaidOutLine> lines = f.Lines(f.Settings);
    const TPrintChar* drop = FindCode(lines[0], ElementCode::DropCapital);
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(states[0].DropCap.x(), drop->W + 30000);
    EXPECT_EQ(f.InkStarts()[1], drop->W + 30000);
}

TEST(TClassicLine, NoneInTheEditViewOrForAParagraphThatHasNone)
{
    TDropFixture edit(Text);
    // The edit view gets its width here, the same 60 mm that the paragraph's right edge gives the
    // other views.
    TDumpSettings s{0, 600000, PrintFlags::Position};
    for (const TLaidOutLine& line : edit.Lines(s))
        EXPECT_EQ(FindCode(line, ElementCode::DropCapital), nullptr);
    TDropFixture none(Text, 0);
    const std::vector<TLaidOutLine> lines = none.Lines(none.Settings);
    EXPECT_EQ(FindCode(lines[0], ElementCode::DropCapital), nullptr);
    EXPECT_EQ(none.InkStarts()[1], 0);
}

TEST(TClassicLine, NewParagraphWithItsOwnDropEndsTheOldOne)
{
    // The first paragraph fills one of its three lines, so its drop is still open when the second
    // paragraph begins.
    TDropFixture f("Ab\r\n" + Text);
    const std::vector<TLaidOutLine> lines = f.Lines(f.Settings);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(FindCode(lines[1], ElementCode::DropCapital), nullptr);
    EXPECT_EQ(f.States(f.Settings)[1].nDropCapLines, 1);  // counted while the first was active
}

TEST(TClassicLine, DropCommandIndentsBelowTheTextBeforeIt)
{
    // The paragraph itself has no drop capital, so the indent can come only from the command in
    // the text.
    TDropFixture f("AB{Q\\drop\\Q}cd ef gh ij kl mn op qr st uv wx yz ab cd ef gh ij kl mn", 0);
    f.Para().Right = 300;
    const std::vector<TLaidOutLine> lines = f.Lines(f.Settings);
    const std::vector<TTextStatus> states = f.States(f.Settings);
    ASSERT_GE(lines.size(), 3u);
    const TPrintChar* command = FindCode(lines[0], ElementCode::DropCapital);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->P, 1);
    // The first character after the command marks the indent: the second line has to start below
    // it, and the third is back at the margin.
    int32_t cX = 0;
    for (const TPrintChar& e : lines[0].Elements)
        if (e.Ch == 'c') {
            cX = e.X;
            break;
        }
    EXPECT_EQ(states[0].DropCap.x(), cX);
    EXPECT_GT(states[0].DropCap.y(), 0);  // the depth of the text before the command
    const std::vector<int32_t> starts = f.InkStarts();
    EXPECT_EQ(starts[1], cX);
    EXPECT_EQ(starts[2], 0);
}

TEST(TClassicLine, DamagedSizesStayWithinBounds)
{
    for (int32_t lines : {INT32_MAX, -5, 1}) {
        for (int32_t zeile : {INT32_MIN + 2, INT32_MAX, 0}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(lines).arg(zeile).toStdString());
            TDropFixture f(Text, lines);
            f.Para().Zeile = zeile;
            f.Para().Einzug = INT32_MAX;
            // The joined lines must give the complete text and its closing mark, so no extreme
            // size may lose or repeat a character.
            EXPECT_EQ(f.LineTexts(f.Settings).join(""), QString(Text + "|"));
        }
    }
}

TEST(TClassicLine, DocumentFormatKeepsTheMostDropCapLines)
{
    TDropFixture f(Text);
    TDumpSettings s = f.Settings;
    s.WithDocumentFormat = true;
    // The stored maximum is only ever raised: 1 becomes 2, while 7 stays although this text again
    // counts just 2.
    f.DocumentFormat().maxDropCapLines = 1;
    f.States(s);
    EXPECT_EQ(f.DocumentFormat().maxDropCapLines, 2);  // lines 2 and 3 were counted
    f.DocumentFormat().maxDropCapLines = 7;
    f.States(s);
    EXPECT_EQ(f.DocumentFormat().maxDropCapLines, 7);
}

TEST(TClassicLine, DropCapLineCounterWraps)
{
    TDropFixture f("ab", 0);
    TDumpSettings s = f.Settings;
    // 500000 fine units are still uncovered, so the line is counted, and INT32_MAX plus one wraps
    // round to INT32_MIN. With no height left, below, the count goes back to 0 whatever it started
    // with.
    s.StartDropCap = QPoint(1000, 500000);
    s.StartDropCapLines = INT32_MAX;
    EXPECT_EQ(f.States(s).at(0).nDropCapLines, INT32_MIN);
    s.StartDropCap = QPoint(1000, 0);
    EXPECT_EQ(f.States(s).at(0).nDropCapLines, 0);
}

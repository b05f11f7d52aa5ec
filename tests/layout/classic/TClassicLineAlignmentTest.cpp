#include "tests/layout/LineDump.h"

#include "layout/PrintLine.h"
#include "layout/fonts/TDesignSchrift.h"
#include "platform/TAppContext.h"
#include "platform/fonts/TFontStore.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t ClassicLineAlignmentTestAdvance = 21175;  // Liberation Mono, 10 pt

struct TAlignFixture : TLayoutFixture {
    TAlignFixture(const QByteArray& content, char align) : TLayoutFixture(content)
    {
        UseFont("Liberation Mono", 100);
        Para().Right = 212;
        Para().Align = align;
    }
    // The characters of each line with their x.
    std::vector<std::vector<std::pair<QChar, int32_t>>> Chars(int32_t xOffset = 0)
    {
        TDumpSettings s{1, 0, PrintFlags::Position};
        s.XOffset = xOffset;
        std::vector<std::vector<std::pair<QChar, int32_t>>> out;
        for (const TLaidOutLine& line : Lines(s)) {
            out.emplace_back();
            for (const TPrintChar& e : line.Elements)
                if (e.Ch > ' ')
                    out.back().emplace_back(QChar(e.Ch), e.X);
        }
        return out;
    }
    TAbcWidths Abc(char32_t c)
    {
        TSchrift s = Para().Schrift;
        s.NoUndefined(DefaultSchrift);
        return TDesignSchrift(TAppContext::Current().Global<TFontStore>(), s).GetABC(c);
    }
    // Where the black box of a line's last character ends.
    int32_t InkEnd(const std::vector<std::pair<QChar, int32_t>>& line)
    {
        const TAbcWidths abc = Abc(line.back().first.unicode());
        return line.back().second + abc.A + abc.B;
    }
};

}  // namespace

TEST(TClassicLine, LettersOnPlainAndMirroredPages)
{
    // One short last line; the page starts 100 mm in either way.
    enum { Left, Right, Centre };
    struct { char align; bool mirrored; int want; } cases[] = {
        {'L', false, Left}, {'R', false, Right}, {'C', false, Centre},
        {'B', false, Left}, {'S', false, Right}, {'D', false, Centre},
        {'I', false, Left}, {'I', true, Right}, {'O', false, Right}, {'O', true, Left},
        {'J', false, Left}, {'J', true, Right}, {'P', false, Right}, {'P', true, Left},
    };
    const auto firstX = [](char align, int32_t xOffset) {
        TAlignFixture f("aa bb", align);
        return f.Chars(xOffset).at(0).at(0).second;
    };
    const int32_t want[] = {firstX('L', 1000), firstX('R', 1000), firstX('C', 1000)};
    EXPECT_EQ(want[Left] + TAlignFixture("a", 'L').Abc('a').A, 1000000);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.align) + (c.mirrored ? " mirrored" : ""));
        EXPECT_EQ(firstX(c.align, c.mirrored ? -1000 : 1000), want[c.want]);
    }
}

TEST(TClassicLine, RightAndCentreMeasureTheBlackBoxes)
{
    TAlignFixture right("aa bb   ", 'R');
    const auto line = right.Chars().at(0);
    EXPECT_EQ(right.InkEnd(line), 212000);  // trailing spaces take no room
    TAlignFixture centre("aa bb", 'C');
    const auto c = centre.Chars().at(0);
    const int32_t inkStart = c.front().second + centre.Abc('a').A;
    EXPECT_LE(std::abs(inkStart - (212000 - centre.InkEnd(c))), 1);
}

TEST(TClassicLine, JustifiedLinesSpreadTheRoomOverTheirSpaces)
{
    const QByteArray text = "aa bb cc dd ee";
    TAlignFixture left(text, 'L');
    TAlignFixture justified(text, 'B');
    const auto l = left.Chars(), j = justified.Chars();
    ASSERT_EQ(j.size(), 2u);
    // The room is shared in whole units: what cannot be shared stays at the end.
    EXPECT_LE(212000 - justified.InkEnd(j[0]), 1);
    // Two spaces inside the line share the room; the first word stays.
    const int32_t room = 212000 - left.InkEnd(l[0]);
    EXPECT_EQ(j[0][0].second, l[0][0].second);
    EXPECT_EQ(j[0][2].second - l[0][2].second, room / 2);
    EXPECT_EQ(j[0][4].second - l[0][4].second, 2 * (room / 2));
    EXPECT_EQ(j[1], l[1]);  // the paragraph's last line is not stretched

    TAlignFixture all(text, 'A');
    const auto a = all.Chars();
    EXPECT_EQ(a[0], j[0]);
    EXPECT_EQ(all.InkEnd(a[1]), 212000);  // "A" stretches the last line too
}

TEST(TClassicLine, ExpandingSpaceTakesAllTheRoom)
{
    TAlignFixture left("aa bb^@cc", 'L');
    TAlignFixture justified("aa bb^@cc", 'A');
    const auto l = left.Chars()[0], j = justified.Chars()[0];
    EXPECT_EQ(j[2].second, l[2].second);  // the space before is not stretched
    EXPECT_EQ(j[4].second - l[4].second, 212000 - left.InkEnd(l));
    EXPECT_EQ(justified.InkEnd(j), 212000);
}

TEST(TClassicLine, WithoutSpacesTheRoomGoesBetweenCharacters)
{
    TAlignFixture f("abcdefghijklm", 'B');
    const auto lines = f.Chars();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(f.InkEnd(lines[0]), 212000, 8);  // what the integer division leaves
    const int32_t step = lines[0][1].second - lines[0][0].second;
    EXPECT_GT(step, ClassicLineAlignmentTestAdvance);
    EXPECT_EQ(lines[0][9].second - lines[0][8].second, step);
}

TEST(TClassicLine, FirstLineIndent)
{
    TAlignFixture f("aaaa bbbb cccc", 'L');
    f.Para().Einzug = 20;
    const auto lines = f.Chars();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0][0].second + f.Abc('a').A - lines[1][0].second - f.Abc('c').A, 20000);
    TAlignFixture r("aaaa bbbb cccc", 'R');
    r.Para().Einzug = 20;
    // Right-aligned, the indent keeps the first line off the right margin.
    const auto rl = r.Chars();
    EXPECT_EQ(r.InkEnd(rl[0]), 212000 - 20000);
    EXPECT_EQ(r.InkEnd(rl[1]), 212000);
}

#include "print/columns/ColumnBalancing.h"

#include "DocumentTestSupport.h"
#include "core/markup/TCommandStr.h"
#include "core/sections/TAbschnitt.h"
#include "core/markup/TTextStatus.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TLineLayout.h"
#include "print/lines/AddSpZeile.h"
#include "print/pages/PageDriver.h"
#include "print/pagestate/TSpBlockInfo.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// Divisible by 2 and 3, so that targets of two and three columns are exact.
constexpr int32_t LineH = 60000;
constexpr int32_t BelowAnyPage = 0x3FFFFFFF;

// A paragraph of Lines lines; Flags go on every line.
struct TPara {
    int32_t Lines = 1;
    uint16_t Flags = 0;
    bool ColumnBreak = false;
    int32_t MaxAdd = 0;  // on every line but the block's first
};

TSpBlockInfo MakeBlock(const std::vector<TPara>& Paras, int32_t Columns)
{
    TSpBlockInfo B;
    for (const TPara& p : Paras)
        for (int32_t i = 0; i < p.Lines; ++i) {
            const int32_t j = B.nZ() + 1;
            B.ResizeSpB(j);
            TSpZeile& z = B.Zeile(j);
            z.LineResult.H = LineH;
            z.nSpalten = Columns;
            z.A = j * 10;
            z.Flags = p.Flags;
            if (i == 0)
                z.Flags |= LineFlags::ParagraphStart;
            if (i == p.Lines - 1)
                z.Flags |= LineFlags::ParagraphEnd;
            z.Spaltenumbruch = p.ColumnBreak;
            z.maxAdd = j > 1 ? p.MaxAdd : 0;
        }
    return B;
}

// "1:1-6 2:7-11 3:12": each column with its first and last line, a new
// column layout starting again at 1; lines that found no column show as
// "below:...".
QString Columns(const TSpBlockInfo& B)
{
    QStringList parts;
    int32_t first = 1;
    for (int32_t j = 1; j <= B.nZ(); ++j) {
        const bool last = j == B.nZ() || B.Z(j + 1).Spalte != B.Z(j).Spalte
                          || (B.Z(j + 1).Flags & LineFlags::ColumnLayoutChange) != 0;
        if (!last)
            continue;
        const QString name = B.Z(j).Y >= BelowAnyPage ? QStringLiteral("below") : QString::number(B.Z(j).Spalte);
        parts << (first == j ? QStringLiteral("%1:%2").arg(name).arg(j)
                             : QStringLiteral("%1:%2-%3").arg(name).arg(first).arg(j));
        first = j + 1;
    }
    return parts.join(' ');
}

std::vector<int32_t> Tops(const TSpBlockInfo& B)
{
    std::vector<int32_t> y;
    for (int32_t j = 1; j <= B.nZ(); ++j)
        y.push_back(B.Z(j).Y);
    return y;
}

int32_t Balance(TSpBlockInfo& B, bool Justify = false, int32_t Extra = 0, int32_t HeaderH = 0)
{
    return BalanceBlockColumns(B, Justify, Extra, [HeaderH](int32_t) { return HeaderH; });
}

}  // namespace

TEST(ColumnBalancing, ColumnEndsByHeightBreaksOrphansAndKeeps)
{
    using namespace LineFlags;
    struct {
        const char* name;
        std::vector<TPara> paras;
        int32_t columns;
        const char* want;
    } cases[] = {
        {"one column", {{5}}, 1, "1:1-5"},
        {"two columns, 11 lines", {{11}}, 2, "1:1-6 2:7-11"},
        {"three columns, 10 lines", {{10}}, 3, "1:1-4 2:5-7 3:8-10"},
        {"column break regardless of height", {{2, 0, true}, {6}}, 2, "1:1-2 2:3-8"},
        {"no break after an orphan's first line", {{3}, {3, NoOrphans}, {2}}, 2, "1:1-6 2:7-8"},
        {"the same without orphan control", {{3}, {3}, {2}}, 2, "1:1-4 2:5-8"},
        {"no break before an orphan's last line", {{1}, {3, NoOrphans}, {2}}, 2, "1:1-4 2:5-6"},
        {"the same without orphan control", {{1}, {3}, {2}}, 2, "1:1-3 2:4-6"},
        {"lines kept together move back", {{3}, {4, KeepTogether}}, 2, "1:1-3 2:4-7"},
        {"paragraph kept with the next moves back", {{4, KeepWithNext}, {4}}, 2, "1:1-3 2:4-8"},
        {"more breaks than columns", {{2, 0, true}, {2, 0, true}, {2}}, 2, "1:1-2 2:3-4 below:5-6"},
        {"at most eight columns", {{9}}, 12, "1:1-2 2:3 3:4 4:5 5:6 6:7 7:8 8:9"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSpBlockInfo B = MakeBlock(c.paras, c.columns);
        Balance(B);
        EXPECT_EQ(Columns(B), c.want);
    }
}

TEST(ColumnBalancing, OverfullColumnsMakeTheBlockTooHigh)
{
    TSpBlockInfo B = MakeBlock({{2, 0, true}, {2, 0, true}, {2}}, 2);
    Balance(B);
    EXPECT_EQ(B.Z(5).Y, BelowAnyPage);
    EXPECT_EQ(B.Z(6).Y, BelowAnyPage + LineH);
    EXPECT_GT(B.Hoehe, BelowAnyPage);
}

// Without justification and free space the lines keep their natural
// places: one below the other, paragraphs apart by their spacing; a second
// run changes nothing and shares every line with the block before it.
TEST(ColumnBalancing, NaturalPlacesAndNoChangeOnASecondRun)
{
    TSpBlockInfo B = MakeBlock({{2}, {2}}, 1);
    B.Zeile(2).AbstNach = 1000;
    B.Zeile(3).AbstVor = 2000;
    B.Zeile(4).AbstNach = 4000;  // the block's last line: not part of its height
    B.Zeile(1).LineResult.Descent = 500;
    B.Zeile(4).LineResult.Descent = 700;
    EXPECT_EQ(Balance(B), 4 * LineH + 3000 - 700);
    EXPECT_EQ(Tops(B), (std::vector<int32_t>{0, LineH, 2 * LineH + 3000, 3 * LineH + 3000}));
    EXPECT_EQ(B.Hoehe, 4 * LineH + 3000 - 700);

    const TSpBlockInfo before = B;
    EXPECT_EQ(Balance(B), 0);
    for (int32_t j = 1; j <= B.nZ(); ++j)
        EXPECT_TRUE(B.SharesLine(j, before, j)) << j;
}

TEST(ColumnBalancing, LineNumbersInColumnsSkipUncountedLines)
{
    TSpBlockInfo B = MakeBlock({{4}, {4}}, 2);
    B.Zeile(2).Flags |= LineFlags::UncountedMarginLine;
    Balance(B);
    std::vector<int32_t> numbers;
    for (int32_t j = 1; j <= B.nZ(); ++j)
        numbers.push_back(B.Z(j).nSZ);
    EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2, 2, 3, 1, 2, 3, 4}));
}

// A new column layout starts below the lowest column of the one before,
// after its spacing and its column header.
TEST(ColumnBalancing, GroupsOfColumnLayoutsStackWithTheirHeaders)
{
    TSpBlockInfo B = MakeBlock({{3}, {4}}, 1);
    for (int32_t j = 4; j <= 7; ++j)
        B.Zeile(j).nSpalten = 2;
    B.Zeile(4).Flags |= LineFlags::SectionChange | LineFlags::ColumnLayoutChange | LineFlags::ColumnHeader;
    B.Zeile(4).AbstVor = 10000;
    const int32_t header = 30000;
    Balance(B, false, 0, header);
    const int32_t top = 3 * LineH + 10000 + header;
    EXPECT_EQ(Columns(B), "1:1-3 1:4-5 2:6-7");
    EXPECT_EQ(Tops(B), (std::vector<int32_t>{0, LineH, 2 * LineH, top, top + LineH, top, top + LineH}));
    EXPECT_EQ(B.Hoehe, top + 2 * LineH);
}

// Free space goes into the gaps by what each may take, the remainder of
// the rounding carried on (halves to even): 2 over four equal gaps gives
// 0, 1, 0, 1; 10 over three gives 3, 4, 3.
TEST(ColumnBalancing, JustificationCarriesTheRoundingRemainder)
{
    struct {
        const char* name;
        int32_t lines, extra;
        std::vector<int32_t> added;  // to the tops of lines 2..
    } cases[] = {
        {"halves to even", 5, 2, {0, 1, 1, 2}},
        {"thirds", 4, 10, {3, 7, 10}},
        {"more than the gaps take", 3, 100000, {30000, 60000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSpBlockInfo B = MakeBlock({{c.lines, 0, false, 30000}}, 1);
        Balance(B, true, c.extra);
        for (int32_t j = 2; j <= c.lines; ++j)
            EXPECT_EQ(B.Z(j).Y - (j - 1) * LineH, c.added[size_t(j) - 2]) << j;
    }
}

// Free space shared between a one-column group and a two-column group
// below it (weights 2 and 1): the first spreads its share over its gaps,
// the second moves down by that and by the space above it, then spreads
// the rest; the whole block grows by exactly the free space.
TEST(ColumnBalancing, GroupsBelowMoveWithTheGrowthAbove)
{
    TSpBlockInfo B = MakeBlock({{3, 0, false, 30000}}, 1);
    const TSpBlockInfo two = MakeBlock({{1}, {4, 0, false, 30000}}, 2);
    for (int32_t j = 2; j <= 5; ++j) {
        B.ResizeSpB(B.nZ() + 1);
        B.Zeile(B.nZ()) = two.Z(j);
    }
    B.Zeile(4).Flags |= LineFlags::SectionChange | LineFlags::ColumnLayoutChange;
    Balance(B);
    EXPECT_EQ(Columns(B), "1:1-3 1:4-5 2:6-7");
    const std::vector<int32_t> natural = Tops(B);
    Balance(B, true, 12000);
    std::vector<int32_t> added;
    for (int32_t j = 1; j <= B.nZ(); ++j)
        added.push_back(B.Z(j).Y - natural[size_t(j) - 1]);
    // Group 1 takes 8000 (4000 a gap); group 2 moves by that and 2000 above
    // it, and its columns open their one gap by the last 2000.
    EXPECT_EQ(added, (std::vector<int32_t>{0, 4000, 8000, 10000, 12000, 10000, 12000}));
}

// With Justify alone the shorter column is spread to the longer one's
// baseline.
TEST(ColumnBalancing, JustifyLevelsTheShorterColumn)
{
    TSpBlockInfo B = MakeBlock({{11, 0, false, 20000}}, 2);
    Balance(B);
    EXPECT_EQ(B.Z(11).Y, 4 * LineH);
    const int32_t grown = Balance(B, true, 0);
    EXPECT_EQ(grown, 0);
    EXPECT_EQ(Columns(B), "1:1-6 2:7-11");
    for (int32_t j = 7; j <= 11; ++j)
        EXPECT_EQ(B.Z(j).Y, (j - 7) * (LineH + 15000)) << j;
    for (int32_t j = 1; j <= 6; ++j)
        EXPECT_EQ(B.Z(j).Y, (j - 1) * LineH) << j;
}

// Random blocks of one column: the added spaces sum exactly to what is
// given out (all the free space, or what the gaps may take), gaps that may
// take nothing never grow, and no line moves up.
TEST(ColumnBalancing, JustificationPropertiesOverRandomBlocks)
{
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        std::vector<TPara> paras;
        const int32_t n = 1 + int32_t(rng() % 6);
        for (int32_t i = 0; i < n; ++i)
            paras.push_back({1 + int32_t(rng() % 5)});
        TSpBlockInfo B = MakeBlock(paras, 1);
        int32_t t = 0;
        for (int32_t j = 1; j <= B.nZ(); ++j) {
            TSpZeile& z = B.Zeile(j);
            z.LineResult.H = 30000 + int32_t(rng() % 40000);
            z.LineResult.Descent = int32_t(rng() % 10000);
            z.maxAdd = j > 1 && rng() % 3 != 0 ? int32_t(rng() % 50000) : 0;
            if ((z.Flags & LineFlags::ParagraphStart) != 0 && j > 1)
                z.AbstVor = int32_t(rng() % 20000);
            if (j > 1)
                t += z.maxAdd;
        }
        Balance(B);
        const std::vector<int32_t> natural = Tops(B);
        const int32_t extra = int32_t(rng() % 300000);
        Balance(B, rng() % 2 == 0, extra);
        const std::vector<int32_t> justified = Tops(B);
        for (size_t i = 0; i < justified.size(); ++i) {
            EXPECT_GE(justified[i], natural[i]) << i;
            if (i > 0) {
                const int32_t gapGrowth = (justified[i] - justified[i - 1]) - (natural[i] - natural[i - 1]);
                EXPECT_GE(gapGrowth, 0) << i;
                if (B.Z(int32_t(i) + 1).maxAdd == 0) {
                    EXPECT_EQ(gapGrowth, 0) << i;
                }
            }
        }
        EXPECT_EQ(justified.back() - natural.back(), std::min(extra, t));
    }
}

// Random blocks in two and three columns: within each column lines stay in
// order and gaps that may take nothing stay as they are.
TEST(ColumnBalancing, JustifiedColumnsKeepTheirOrder)
{
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        std::vector<TPara> paras;
        const int32_t n = 1 + int32_t(rng() % 5);
        for (int32_t i = 0; i < n; ++i)
            paras.push_back({1 + int32_t(rng() % 6), 0, false, int32_t(rng() % 3) * 10000});
        TSpBlockInfo B = MakeBlock(paras, 2 + int32_t(rng() % 2));
        Balance(B);
        const std::vector<int32_t> natural = Tops(B);
        Balance(B, true, int32_t(rng() % 200000));
        for (int32_t j = 2; j <= B.nZ(); ++j) {
            if (B.Z(j).Spalte != B.Z(j - 1).Spalte)
                continue;
            const int32_t growth = (B.Z(j).Y - B.Z(j - 1).Y) - (natural[size_t(j) - 1] - natural[size_t(j) - 2]);
            EXPECT_GE(growth, 0) << j;
            if (B.Z(j).maxAdd == 0) {
                EXPECT_EQ(growth, 0) << j;
            }
        }
    }
}

// A page of a two-column section holds twice the lines of its height; the
// line layout balances the block after every line.
TEST(ColumnBalancing, PagesOfATwoColumnSection)
{
    TDocumentTest test;
    TAbschnitt twoColumns;
    twoColumns.nSpalten = 2;
    QByteArray text = Paragraphs(20);
    text.insert(text.size() - 2, SectionTag(twoColumns));
    TPageDriver d(OpenText(text));
    d.SetPageLines(4);
    d.LayOutPage();
    const TSpBlockInfo& block = d.P->TxtSpBlock[0];
    EXPECT_EQ(Columns(block), "1:1-4 2:5-8");
    // The block reaches down to its lowest baseline.
    EXPECT_EQ(block.Hoehe, 4 * TPageDriver::LineHeight - block.Z(4).Descent());
}

namespace {

// Lays out whatever it is given as one line 30000 high.
class TOneLineLayout : public TLineLayout {
public:
    TLineHeight NextLine(TDCFile& F, TTextStatus& S) override
    {
        S.ActPos = F.PosLast();
        S.Absatz = true;
        return {30000, 0};
    }
};

}  // namespace

// The text's column header ("bm") stands above the columns of the layout
// it heads.
TEST(ColumnBalancing, ColumnHeaderOfTheTextPushesTheColumnsDown)
{
    TDocumentTest test;
    TLineLayout::Install(std::make_unique<TOneLineLayout>());
    TPageDriver d(OpenText("{Q\\bm:Head\\Q}" + Paragraphs(4)));
    TTxtFile& text = *d.P->TxtFile();
    const int32_t A = text.Search(1, "p2");
    TCommandStr comm;
    int32_t H = 0;
    ASSERT_TRUE(text.GetColumnHeader(A, comm, H));
    ASSERT_GT(H, 0);
    TSpBlockInfo B = MakeBlock({{4}}, 2);
    B.Zeile(1).Flags |= LineFlags::ColumnHeader;
    B.Zeile(1).A = A;
    d.P->BalanceColumns(text, B, false, 0);
    EXPECT_EQ(Columns(B), "1:1-2 2:3-4");
    EXPECT_EQ(B.Z(1).Y, H);
    EXPECT_EQ(B.Z(3).Y, H);
}

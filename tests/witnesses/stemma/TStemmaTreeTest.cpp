// The stemma's tree: the three algorithms, sigla of groups, the layout of
// shown groups, and the primitives the drawing passes give a recording canvas.
#include "witnesses/stemma/TStemmaTree.h"
#include "tests/witnesses/stemma/StemmaTestSupport.h"

#include "witnesses/stemma/TStemmaCanvas.h"
#include "witnesses/stemma/TStemmaDrawing.h"
#include "witnesses/stemma/TStemmaWeighing.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace stemma_tree_test {

// Groups with these witness lists and raw weights; ancestors computed.
TStemmaTree TreeOf(const std::vector<std::pair<std::vector<uint32_t>, int32_t>>& groups)
{
    TStemmaTree tree;
    TStemmaWeighing weighing(tree.Gr);
    for (const auto& [nums, weight] : groups) {
        std::vector<TMs> mss;
        for (uint32_t n : nums)
            mss.push_back({n, 0});
        weighing.Register(mss, weight);
    }
    weighing.ComputeAncestors();
    return tree;
}


TEST(StemmaTree, AlgorithmsChooseTheirParents)
{
    // {1} lies in {1,2} (3), {1,3} (4) and {1,2,3,4} (50); {1,2} and {1,3} are direct
    const auto groups = std::vector<std::pair<std::vector<uint32_t>, int32_t>>{
        {{1}, 0}, {{2}, 0}, {{3}, 0}, {{4}, 0}, {{1, 2}, 3}, {{1, 3}, 4}, {{1, 2, 3, 4}, 50}};
    struct TCase {
        TStemmaTree::TAlgorithm Algorithm;
        std::vector<uint32_t> MotherOf1;
    };
    const TCase cases[] = {
        // bottom-up weights: {1,2} 53, {1,3} 54, {1,2,3,4} 50
        {TStemmaTree::TAlgorithm::Simple, {1, 3}},
        {TStemmaTree::TAlgorithm::SimpleAll, {1, 3}},
    };
    for (const TCase& c : cases) {
        TStemmaTree tree = TreeOf(groups);
        tree.Build(c.Algorithm, {});
        EXPECT_EQ(tree.Gr[size_t(StemmaGroupOf(tree, {1}))].Mother, StemmaGroupOf(tree, c.MotherOf1));
    }
    // bottom-up weights make a direct ancestor at least as heavy as those above it, so
    // "Simple all" differs on ties: the first of all ancestors, not of the direct ones
    auto tied = [] { return TreeOf({{{1}, 0}, {{2}, 0}, {{3}, 0}, {{1, 2, 3}, 5}, {{1, 2}, 0}}); };
    TStemmaTree simple = tied();
    simple.Build(TStemmaTree::TAlgorithm::Simple, {});
    EXPECT_EQ(simple.Gr[size_t(StemmaGroupOf(simple, {1}))].Mother, StemmaGroupOf(simple, {1, 2}));
    TStemmaTree all = tied();
    all.Build(TStemmaTree::TAlgorithm::SimpleAll, {});
    EXPECT_EQ(all.Gr[size_t(StemmaGroupOf(all, {1}))].Mother, StemmaGroupOf(all, {1, 2, 3}));
    // equal weights: the first
    TStemmaTree equal = TreeOf({{{1}, 0}, {{1, 2}, 5}, {{1, 3}, 5}});
    equal.Build(TStemmaTree::TAlgorithm::Simple, {});
    EXPECT_EQ(equal.Gr[size_t(StemmaGroupOf(equal, {1}))].Mother, StemmaGroupOf(equal, {1, 2}));
}

TEST(StemmaTree, NoOverlapExcludesTheLighterOverlappingGroup)
{
    TStemmaTree tree = TreeOf({{{1}, 0}, {{2}, 0}, {{3}, 0}, {{1, 2}, 10}, {{2, 3}, 5}});
    tree.Build(TStemmaTree::TAlgorithm::NoOverlap, {});
    const int32_t g12 = StemmaGroupOf(tree, {1, 2});
    const int32_t g23 = StemmaGroupOf(tree, {2, 3});
    EXPECT_FALSE(tree.Gr[size_t(g12)].Has(TGruppe::FlagExcluded));
    EXPECT_TRUE(tree.Gr[size_t(g23)].Has(TGruppe::FlagExcluded));
    EXPECT_EQ(tree.Gr[size_t(StemmaGroupOf(tree, {2}))].Mother, g12);
    EXPECT_EQ(tree.Describe(g23), QStringLiteral("2,3: 5/5 D"));
    EXPECT_EQ(tree.Describe(g12), QStringLiteral("1,2: 10/10"));
}

TEST(StemmaTree, GroupGetsTheSiglumWithItsWitnesses)
{
    TStemmaTree tree = TreeOf({{{1}, 0}, {{2}, 0}, {{1, 2}, 10}});
    tree.Build(TStemmaTree::TAlgorithm::Simple, {{{7, 0}}, {{2, 1}, {1, 0}}, {{1, 0}, {2, 0}}});
    EXPECT_EQ(tree.Gr[size_t(StemmaGroupOf(tree, {1, 2}))].Siglum, 2);
    EXPECT_EQ(tree.Gr[size_t(StemmaGroupOf(tree, {1}))].Siglum, -1);
}

// Every primitive as a line of text.
class TStemmaRecordingCanvas : public TStemmaCanvas {
public:
    int32_t FontHeight() const override { return -15; }
    int32_t TextWidth(const QString& S) override { return 7 * int32_t(S.size()); }
    void Text(int32_t X, int32_t Y, const QString& S) override { Log << QStringLiteral("text %1 %2 %3").arg(X).arg(Y).arg(S); }
    int32_t Siglum(int32_t Nr, const QRect& R, bool Blue, bool Draw) override
    {
        if (Draw)
            Log << QStringLiteral("siglum %1 %2,%3 %4").arg(Nr).arg(R.left()).arg(R.top()).arg(Blue ? "blue" : "black");
        return 20;
    }
    void Circle(const QRect& R) override { Log << QStringLiteral("circle %1,%2").arg(R.left()).arg(R.top()); }
    void Line(QPoint A, QPoint B, uint32_t Color) override
    {
        Log << QStringLiteral("line %1,%2 %3,%4 #%5").arg(A.x()).arg(A.y()).arg(B.x()).arg(B.y()).arg(Color, 6, 16, QLatin1Char('0'));
    }
    QStringList Log;
};

// Six witnesses: {1,2} and {3,4} below {1,2,3,4}, which with {5,6} lies below all six.
TStemmaTree SixWitnesses()
{
    TStemmaTree tree = TreeOf({{{1}, 0}, {{2}, 0}, {{3}, 0}, {{4}, 0}, {{5}, 0}, {{6}, 0},
                               {{1, 2}, 40}, {{3, 4}, 30}, {{1, 2, 3, 4}, 20}, {{5, 6}, 3}, {{1, 2, 3, 4, 5, 6}, 2},
                               {{3, 4, 5, 6}, 25}});
    tree.Build(TStemmaTree::TAlgorithm::Simple, {{}, {{5, 0}, {6, 0}}});
    return tree;
}

TEST(StemmaTree, LayoutAndDrawingOfSixWitnesses)
{
    // bottom-up: {1,2} 62, {3,4} 77, {1,2,3,4} 22, {5,6} 30, {3,4,5,6} 27, all six 2.
    // {3,4} hangs below {3,4,5,6}, so {1,2,3,4} leads to {1,2} only and is passed through;
    // the line from {3,4,5,6} to the root is left out as the root's weight is at most 5.
    TStemmaTree tree = SixWitnesses();
    tree.Layout(100, true);
    EXPECT_EQ(tree.MaxLevel, 4);
    TStemmaRecordingCanvas canvas;
    const QSize size = TStemmaDrawing(tree, canvas).Draw();
    EXPECT_EQ(size, QSize(130, 125));
    const QStringList expected{
        "line 90,100 100,50 #000000", "line 110,100 100,50 #000000", "line 10,100 20,75 #000000",
        "line 30,100 20,75 #000000",  "line 50,100 60,75 #232323",   "line 70,100 60,75 #232323",
        "line 100,50 60,25 #e0e0e0",  "line 20,75 40,50 #2d2d2d",    "line 60,75 40,50 #2d2d2d",
        // placement: root, {3,4,5,6}, {3,4} with 3 and 4, {5,6} by its siglum with 5 and 6, {1,2} with 1 and 2
        "circle 57,22", "circle 37,47", "circle 17,72", "text 5 102 3", "text 25 102 4", "siglum 2 60,60 blue",
        "text 45 102 5", "text 65 102 6", "circle 97,47", "text 85 102 1", "text 105 102 2"};
    EXPECT_EQ(canvas.Log, expected) << canvas.Log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(tree.Gr[size_t(StemmaGroupOf(tree, {1, 2, 3, 4}))].Pos.x(), -1);
}

TEST(StemmaTree, ParentLinesOnlyAboveFiveAndPassedThroughGroupsNotDrawn)
{
    // {1,2} weighs 4 bottom-up with its parent {1,2,3} at 4 + 1: no line from {1,2}
    TStemmaTree tree = TreeOf({{{1}, 0}, {{2}, 0}, {{3}, 0}, {{4}, 0}, {{1, 2}, 3}, {{1, 2, 3}, 1}, {{3, 4}, 40}});
    tree.Build(TStemmaTree::TAlgorithm::Simple, {});
    tree.Layout(100, true);
    TStemmaRecordingCanvas canvas;
    TStemmaDrawing(tree, canvas).Draw();
    const TGruppe& g12 = tree.Gr[size_t(StemmaGroupOf(tree, {1, 2}))];
    const TGruppe& g123 = tree.Gr[size_t(StemmaGroupOf(tree, {1, 2, 3}))];
    ASSERT_EQ(g12.Mother, StemmaGroupOf(tree, {1, 2, 3}));
    EXPECT_LE(g123.Value[1], 5);
    const QString from12 = QStringLiteral("line %1,%2 ").arg(g12.Pos.x()).arg(g12.Pos.y());
    EXPECT_TRUE(canvas.Log.filter(from12).isEmpty()) << canvas.Log.join(QLatin1Char('\n')).toStdString();
    // {3} hangs below {3,4} (weight 40): that line is drawn
    const TGruppe& g3 = tree.Gr[size_t(StemmaGroupOf(tree, {3}))];
    EXPECT_FALSE(canvas.Log.filter(QStringLiteral("line %1,%2 ").arg(g3.Pos.x()).arg(g3.Pos.y())).isEmpty());
}

TEST(StemmaTree, PassedThroughGroupIsNotPlaced)
{
    // {1,2,9} leads only to {1,2} (witness 9 has no group of its own): passed through,
    // and {1,2} takes its level
    TStemmaTree tree = TreeOf({{{1}, 0}, {{2}, 0}, {{3}, 0}, {{1, 2}, 10}, {{1, 2, 9}, 5}, {{1, 2, 3, 9}, 2}});
    tree.Build(TStemmaTree::TAlgorithm::Simple, {});
    tree.Layout(100, false);
    const TGruppe& through = tree.Gr[size_t(StemmaGroupOf(tree, {1, 2, 9}))];
    EXPECT_TRUE(through.Has(TGruppe::FlagPassedThrough));
    EXPECT_FALSE(tree.Gr[size_t(StemmaGroupOf(tree, {1, 2}))].Has(TGruppe::FlagPassedThrough));
    TStemmaRecordingCanvas canvas;
    TStemmaDrawing(tree, canvas).Draw();
    EXPECT_EQ(through.Pos.x(), -1);
    EXPECT_EQ(tree.MaxLevel, 3);
    EXPECT_EQ(tree.Gr[size_t(StemmaGroupOf(tree, {1, 2}))].Pos.y(), 50);
}

TEST(StemmaTree, ConflationLinesAppearAsTheBarMovesRedNearTheThreshold)
{
    // {2} hangs below {1,2} (100); {2,3} (60) is another strong ancestor
    auto make = [] {
        TStemmaTree tree = TreeOf({{{1}, 0}, {{2}, 0}, {{3}, 0}, {{1, 2}, 100}, {{2, 3}, 60}});
        tree.Build(TStemmaTree::TAlgorithm::Simple, {});
        tree.Modell = TStemmaTree::Raw;
        return tree;
    };
    auto linesAt = [&](int32_t bar) {
        TStemmaTree tree = make();
        tree.Layout(bar, true);
        TStemmaRecordingCanvas canvas;
        TStemmaDrawing(tree, canvas).Draw();
        return canvas.Log.filter(QStringLiteral("line "));
    };
    // threshold 100 % of the parent's 100: {2,3} at 60 is not drawn
    EXPECT_EQ(linesAt(100).size(), 3);   // 1 and 2 to {1,2}, 3 to {2,3}
    const QStringList at57 = linesAt(57);    // threshold 57: 60 / 57 < 1.1, red
    EXPECT_GT(at57.size(), linesAt(100).size());
    bool red = false;
    for (const QString& l : at57)
        if (l.endsWith(QStringLiteral("#") + QString::number(TStemmaDrawing::LineColor(60, 100, 57, true), 16).rightJustified(6, QLatin1Char('0'))))
            red = true;
    EXPECT_TRUE(red);
    const QStringList at30 = linesAt(30);    // threshold 30: 60 / 30 = 2, grey
    EXPECT_EQ(at30.size(), at57.size());
}

TEST(StemmaTree, LineColours)
{
    // e = 1 - v / max; f = round(e^4 x 255) at most 224
    EXPECT_EQ(TStemmaDrawing::LineColor(100, 100, 10, false), 0u);
    EXPECT_EQ(TStemmaDrawing::LineColor(0, 100, 10, false), 0xE0E0E0u);
    EXPECT_EQ(TStemmaDrawing::LineColor(50, 100, 10, false), 0x101010u);       // 0.0625 x 255 = 15.9
    EXPECT_EQ(TStemmaDrawing::LineColor(50, 100, 50, true), 0x080840u);        // red max(48, 64), 16 div 2
    EXPECT_EQ(TStemmaDrawing::LineColor(10, 100, 10, true), 0x5353FFu);        // f 167: red 255, 83
}

}  // namespace stemma_tree_test

/*
 * Lays out the stemma from left to right and paints it through the abstract canvas. A running
 * cursor gives each shown group its x, the recursion depth gives groups their y, and single
 * witnesses share one bottom line. The positions go into Pos of the tree's groups, where the line
 * pass reads them. TStemmaTree::Layout must have run before, since it sets the visibility, the
 * order of children and MaxLevel.
 */
#include "witnesses/stemma/TStemmaDrawing.h"

#include "witnesses/stemma/TStemmaCanvas.h"
#include "witnesses/stemma/TStemmaTree.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace stemma_drawing_detail {
constexpr int32_t StemmaLevelHeight = 25;
constexpr int32_t StemmaWitnessWidth = 10;
}  // namespace stemma_drawing_detail

QSize TStemmaDrawing::Measure()
{
    return Place(false);
}

QSize TStemmaDrawing::Draw()
{
    // Lines need the Pos of both ends, so a measuring pass comes first; groups are painted last
    // and so lie over the line ends.
    const QSize size = Place(false);
    DrawLines();
    Place(true);
    return size;
}

QSize TStemmaDrawing::Place(bool Draw)
{
    // Starting at 10 keeps left at 0 or more even for a shown group with no visible witness below
    // it; a negative x is reserved for groups that are not drawn.
    FCursor = 10;
    FDepth = 0;
    FMaxY = 0;
    for (size_t i = 0; i < FTree.Gr.size(); ++i)
        if (FTree.Gr[i].Has(TGruppe::FlagVisible) && FTree.Gr[i].Mother < 0)
            PlaceGroup(int32_t(i), Draw);
    return {FCursor, FMaxY + stemma_drawing_detail::StemmaLevelHeight};
}

void TStemmaDrawing::PlaceGroup(int32_t g, bool Draw)
{
    using namespace stemma_drawing_detail;
    TGruppe& G = FTree.Gr[size_t(g)];
    auto placeChildren = [&] {
        for (const int32_t c : std::vector<int32_t>(G.Children))
            if (FTree.Gr[size_t(c)].Has(TGruppe::FlagVisible))
                PlaceGroup(c, Draw);
    };
    // Such a group takes neither depth nor Pos: its children move up into its place.
    if (G.Has(TGruppe::FlagPassedThrough)) {
        placeChildren();
        return;
    }
    ++FDepth;
    const int32_t before = FCursor;
    const int32_t n = FTree.VisibleBelow(g);
    // With the cursor at 10 and 3 visible witnesses below, right is 40 and left 30, while the
    // children start again at 10.
    const int32_t right = FCursor + StemmaWitnessWidth * n;
    const int32_t left = right - StemmaWitnessWidth;
    const int32_t h = std::abs(FCanvas.FontHeight());
    int32_t y;
    int32_t E;
    if (G.nMs() == 1) {
        y = FTree.MaxLevel * StemmaLevelHeight;
        if (G.Siglum > 0) {
            E = left + FCanvas.Siglum(G.Siglum, QRect(QPoint(right - 15, y + 2), QPoint(right - 1, y + 1 + h)), false,
                                      Draw);
        } else {
            const QString label = StemmaWitnessLabel(G.Ms[0]);
            if (Draw)
                FCanvas.Text(right - 15, y + 2, label);
            E = left + FCanvas.TextWidth(label);
        }
    } else {
        y = FDepth * StemmaLevelHeight;
        // With 3 witnesses in the group but only 2 visible below it, the siglum would promise too
        // much, so a circle is drawn.
        if (G.Siglum > 0 && n >= G.nMs()) {
            E = left + FCanvas.Siglum(G.Siglum, QRect(QPoint(left, y - h), QPoint(right - 1, y - 1)), true, Draw);
        } else {
            if (Draw)
                FCanvas.Circle(QRect(QPoint(right - 13, y - 3), QPoint(right - 8, y + 2)));
            E = right - 7;
        }
    }
    FMaxY = std::max(FMaxY, y);
    G.Pos = QPoint(left, y);
    placeChildren();
    // A witness at cursor 10 with a label 15 wide has E = 25 and moves the cursor to 35; narrow
    // labels still take 20.
    FCursor = std::max({FCursor, before + 20, E + 10});
    --FDepth;
}

uint32_t TStemmaDrawing::LineColor(int32_t ValueC, int32_t MaxValue, double t, bool Conflation)
{
    const double e = 1.0 - double(ValueC) / double(std::max(MaxValue, 1));
    // The heaviest group gives 0 (black), half its weight gives 0.0625 * 255, rounded to 16, and
    // the cap of 224 keeps the lightest line visible as grey.
    const int32_t f = std::min(int32_t(std::lround(std::pow(e, 4) * 255)), 224);
    if (Conflation && double(ValueC) / t < 1.1) {
        const uint32_t red = uint32_t(std::min(std::max(3 * f, 64), 255));
        const uint32_t gb = uint32_t(f / 2);
        return red | (gb << 8) | (gb << 16);
    }
    return uint32_t(f) | (uint32_t(f) << 8) | (uint32_t(f) << 16);
}

void TStemmaDrawing::DrawLines()
{
    const int32_t M = FTree.Modell;
    for (size_t i = 0; i < FTree.Gr.size(); ++i) {
        const TGruppe& G = FTree.Gr[i];
        const int32_t p = G.Mother;
        if (G.Pos.x() < 0 || p < 0)
            continue;
        const double t = std::max(1.0, double(FTree.Gr[size_t(p)].Value[M]) * FTree.MinValue[M] / 100.0);
        if (t <= 5)
            continue;
        for (const int32_t A : G.AllAncestors) {
            int32_t c = A;
            // A passed-through ancestor has no place of its own, so the line ends at the nearest
            // mother that is drawn.
            while (FTree.Gr[size_t(c)].Has(TGruppe::FlagPassedThrough) && FTree.Gr[size_t(c)].Mother >= 0)
                c = FTree.Gr[size_t(c)].Mother;
            bool draw = A == p;
            if (!draw && FTree.ConflationOn() && t <= FTree.Gr[size_t(A)].Value[M]
                && !FTree.IsBelow(int32_t(i), A)) {
                // An ancestor that contains a group already on the mother chain of i adds no new
                // relation and gets no line.
                draw = true;
                for (size_t x = 0; x < FTree.Gr.size() && draw; ++x)
                    if (int32_t(x) != A && FTree.Gr[size_t(A)].Contains(FTree.Gr[x])
                        && FTree.IsBelow(int32_t(i), int32_t(x)))
                        draw = false;
            }
            const TGruppe& C = FTree.Gr[size_t(c)];
            if (!draw || C.Pos.x() < 0)
                continue;
            FCanvas.Line(G.Pos, C.Pos, LineColor(C.Value[M], FTree.MaxValue[M], t, A != p));
        }
    }
}

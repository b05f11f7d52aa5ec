#pragma once

#include <QSize>
#include <cstdint>

class TStemmaCanvas;
class TStemmaTree;

// Draws the laid-out tree in three passes: placement (measuring, setting
// each group's Pos), lines, then the placement again drawing groups and
// witnesses.
class TStemmaDrawing {
public:
    TStemmaDrawing(TStemmaTree& Tree, TStemmaCanvas& Canvas) : FTree(Tree), FCanvas(Canvas) {}

    // Only the placement: the size of the drawing.
    QSize Measure();
    // All three passes; the size of the drawing.
    QSize Draw();
    // The pen colour of a line to group c, A not the parent when Conflation.
    static uint32_t LineColor(int32_t ValueC, int32_t MaxValue, double t, bool Conflation);

private:
    QSize Place(bool Draw);
    void PlaceGroup(int32_t g, bool Draw);
    void DrawLines();
    TStemmaTree& FTree;
    TStemmaCanvas& FCanvas;
    int32_t FCursor = 10;
    int32_t FDepth = 0;
    int32_t FMaxY = 0;
};

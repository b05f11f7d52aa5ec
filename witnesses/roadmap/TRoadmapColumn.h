#pragma once

#include "core/witnesses/TMs.h"

#include <QString>
#include <cstdint>
#include <vector>

// One lane of a road-map column: a track of witnesses that carries one
// reading (or, lane 0, the main text). ID names the track across columns
// (0 the main lane); Y is the label's baseline in pixels, -1 when the lane
// is not drawn.
struct TRoadmapLane {
    int32_t ID = 0;
    int32_t W2 = 0;              // last main-text word of the entry shown; unused on the main lane
    QString T;                   // label; empty on lanes carried over
    int32_t Y = -1;
    std::vector<TMs> Src;        // the witnesses on the lane, in lane order
};

// A stretch of the main text from word W1 on, with its lanes; lane 0 is
// the main lane. X is the left edge in pixels.
struct TRoadmapColumn {
    int32_t W1 = 0;
    int32_t X = 0;
    std::vector<TRoadmapLane> V;
};

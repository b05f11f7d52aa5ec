#pragma once

#include "core/witnesses/TBlockMs.h"
#include "editor/apparatus/TApparatusDialogs.h"

#include <QSize>
#include <cstdint>
#include <vector>

class TDateiFormat;
class TDeviceContext;

// How the sigla of a format cover the witnesses of one apparatus entry:
// each siglum that applies (in list order) is drawn with the group of the
// sigla below it one level lower and its label centred over that group;
// the witnesses no siglum takes are written as numbers; a silver line ends
// each level. Labels of sigla whose witnesses support one reading are
// filled with that reading's colour. Pixels; the drawing starts at (4, 5).
// A rule nested too deeply reads as not applying.
// The size the drawing needs plus a margin of 10, drawn or only measured.
QSize DrawWitnessGroups(TDateiFormat& format, TDeviceContext& dc, const std::vector<TBlockMs>& mss, int32_t realm,
                        const std::vector<TWitnessReading>& readings, bool draw);

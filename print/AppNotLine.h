#pragma once

#include <cstdint>

class TDCFile;
class TDeviceContext;
struct TAbsatz;

// Draws the separator line above the apparatus or notes block of AN: the
// line of ANLine unless AN's own is better or ANLine is null; nothing when
// the line has no thickness. Y is the top of the block in 1/10000 mm,
// Mirror the width the page is mirrored across in 1/100 mm (0 or less: not
// mirrored), Absatz the paragraph format in force after the line or null.
void DrawAppNotLine(TDeviceContext& DC, const TDCFile* AN, const TDCFile* ANLine, int32_t Mirror, int32_t Y,
                    const TAbsatz* Absatz);

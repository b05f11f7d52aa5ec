#pragma once

#include "layout/PrintLine.h"

#include <cstdint>

class TDateiFormatBasic;
class TDCFile;
class TDeviceContext;
class THeaderRefs;

// Draws F's positions N..M as one line in N's paragraph format, the
// paragraph's space before added below the top Y (fine units), in view
// mode Mode with the drawing flags Flags and reference margin XOffset
// (tmm). The height includes the paragraph's space before and after;
// nothing for N < 0, M < N or a part without a document format.
TLineResult DrawRangeAsLine(TDeviceContext& DC, TDCFile& F, int32_t N, int32_t M, int32_t Y, int32_t XOffset,
                            int32_t Mode, uint32_t Flags, THeaderRefs* Refs);

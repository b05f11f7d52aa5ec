#pragma once

#include "core/markup/TTextStatus.h"
#include "document/text/part/TDCFile.h"

#include <cstdint>
#include <memory>

// F's positions N..M copied into a part of their own in N's paragraph
// format, with the status that lays them out as one line whose paragraph
// space before starts at height Y (fine units).
struct TRangeLineSetup {
    std::unique_ptr<TDCFile> Copy;  // null for N < 0, M < N or N past the text
    TTextStatus Status;
    int32_t Spacing = 0;  // the paragraph's space before and after together
};

TRangeLineSetup SetUpRangeLine(TDCFile& F, int32_t N, int32_t M, int32_t Y);

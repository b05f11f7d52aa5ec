#pragma once

#include "core/compare/TDiff.h"

#include <cstdint>
#include <vector>

// The records of one compared window as the collation walks them.

// Where an equally short edit script splits one change in two around a few
// matched words, the matched words move to the end of the change: a run of
// adds (or deletes), k matches, and a second run of the same kind whose
// last k items equal the matched ones become one run and the k matches
// after it; when instead the first run's first k items equal them, the k
// matches come first and one run after them. Which of two equal scripts the engine finds depends on the
// window's extent, so without this the same passage would be recorded
// differently depending on the text before it.
void MergeAcrossMatches(std::vector<TCompareRec>& recs, TDiffData& data);

// The point up to which a window is walked: the last match lying in the
// first halves of the windows (limits below 0: that text is finished) that
// sits inside a run of matches, never a lone match between two changes,
// which an equally short script may place elsewhere. -1 when none.
int32_t SafeSyncPoint(const std::vector<TCompareRec>& recs, int32_t half1, int32_t half2);

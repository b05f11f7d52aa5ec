#pragma once

#include <cstdint>

class TDChild;

// Replaces every find of the find data from the caret on, each search
// going on after the replacement before, as one undo step, and reports the
// count. A progress window with Abort shows on long work (Esc stops it
// too); a regular expression that runs into the match limit stops it with
// the count and the place. The caret ends at the first place replaced or
// where it stood, whichever comes first, or where it stopped. Whether the
// text changed.
bool ReplaceAll(TDChild& W);

constexpr int32_t ReplaceAllCommand = 41051;

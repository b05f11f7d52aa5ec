#pragma once

#include <cstdint>

class TDChild;

// Replaces every find of the find data from the caret on, as one undo
// step, and reports the count (Esc stops it every twelfth replacement).
// The caret ends at the first place replaced or where it stood, whichever
// comes first. Whether the text changed.
bool ReplaceAll(TDChild& W);

constexpr int32_t ReplaceAllCommand = 41051;

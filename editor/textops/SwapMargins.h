#pragma once

#include <cstdint>

class TDChild;

namespace SwapMargins {

// Turns inner margin notes into outer ones and outer into inner: without
// a selection (M < 0) the note at N, else every note that opens at or
// after N and closes by the visible character at M. True, with the undo
// step closed, when a note was swapped.
bool Swap(TDChild& W, int32_t N, int32_t M);

}  // namespace SwapMargins

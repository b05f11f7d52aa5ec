#pragma once

#include <cstdint>

class TDChild;

// Where a search from the caret stops: a position in the searched window's
// part, -1 when searches run to the end. One for the program, shared by the
// document windows and the find window.
int32_t& SearchUntil();

#pragma once

#include <cstdint>

class TDChild;
class TDatei;

// The go-to dialog's jump to main-text position Pos of D: the place the
// user leaves goes to the location history when From (the asking window)
// is given; every window of D follows the main-text word at Pos; the main
// text's window, when open, gets its caret at Pos without a selection.
void GotoJump(TDatei& D, TDChild* From, int32_t Pos);

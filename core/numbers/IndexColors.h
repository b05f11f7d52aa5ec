#pragma once

#include <cstdint>

// Colours that tell apart numbered things (witnesses, groups): 20 colours
// of maximum contrast, then blends of them. Windows colour values: red in
// the low byte, blue in the third.
uint32_t IndexColor(int32_t index);

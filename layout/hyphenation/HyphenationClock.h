#pragma once

#include <cstdint>

// Milliseconds of the application clock, widened to 64 bits so that the
// time stamps of hyphenation tables and definitions order correctly across
// the 32-bit tick counter's wrap.
int64_t HyphenationTicks();

#pragma once

#include <cstdint>

class TTxtFile;

// The position after the last character of main-text words W1..W2 that
// their lemma keeps: punctuation and closings after it are no part of it
// and stay in place when a reading replaces the lemma.
int32_t LemmaEnd(TTxtFile& text, int32_t W1, int32_t W2);

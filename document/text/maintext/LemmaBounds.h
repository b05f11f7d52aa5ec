#pragma once

#include <cstdint>

class TTxtFile;

// A lemma's words W1..W2 are its marks before (an opening quotation mark
// or bracket: its head), its own text, and its marks after (punctuation,
// closings: its tail). Head and tail are no part of the lemma and stay in
// place whatever a reading does with the lemma's words.

// The position after the head: the first character of words W1..W2 that
// belongs to a word, or markup before it. The head holds only plain
// characters, so that the lemma's own text never starts inside an area
// that it does not close.
int32_t LemmaStart(TTxtFile& text, int32_t W1, int32_t W2);

// The position after the last character of words W1..W2 that their lemma
// keeps.
int32_t LemmaEnd(TTxtFile& text, int32_t W1, int32_t W2);

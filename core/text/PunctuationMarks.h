#pragma once

#include <cstdint>

// Punctuation around the words of a text, as a lemma's marks are judged.

// How strongly a mark separates parts of a text: 1 a comma, 2 a colon or a
// semicolon, 3 the end of a sentence (full stop, question and exclamation
// marks), in the scripts an edition may hold; 0 for every other character
// (quotation marks and brackets among them).
int32_t ClauseMarkRank(char32_t c);

// Whether Close closes what Open begins (brackets and quotation marks, in
// the pairs editions use).
bool MarksPair(char32_t Open, char32_t Close);

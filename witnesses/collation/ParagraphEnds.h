#pragma once

#include <cstdint>

class TTxtFile;

// Where the collated texts end their paragraphs (a line of a witness's
// file is one): readings hold no paragraph end, so the collation parts a
// difference where both texts end one.

// Word w of the text ends its paragraph.
bool EndsParagraph(TTxtFile& text, int32_t w);

// The first of words w1..w2 - 1 that ends its paragraph; -1 when none does.
int32_t FirstParagraphEnd(TTxtFile& text, int32_t w1, int32_t w2);

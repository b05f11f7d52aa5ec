#pragma once

#include <QString>
#include <cstdint>

class TTxtFile;

// The text of words as the collation compares them and writes them into
// readings: the word characters of the text (the document's lists decide)
// and the marks inside a word, between two of its characters ("woman’s",
// "i.e"), while a dash between two words (an em or en dash, or two
// hyphens) is a blank between them ("beta—gamma" are two words). Marks at
// a word's edges go; letters stay wherever they stand ("μετʼ").
QString CollationWords(const QString& plain, const QString& exclude, const QString& include);

// The same for main-text words W1..W2 of a part, sigla dropped.
QString CollationWordText(TTxtFile& text, int32_t W1, int32_t W2);

#pragma once

#include <QString>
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

// A reading that has no mark where its lemma has one says so at that end
// with a permitted line break, which prints nothing: without it a reading
// is given the lemma's marks ("bb,] cc" reads "cc,").
inline constexpr char NoMarkCode[] = "^!";

// Whether a reading writes its own marks at its end (AtEnd) or start in
// place of the lemma's: its text there is a mark of its own or the code
// above. Own is the reading's plain text with caret codes kept; Exclude and
// Include are the document's punctuation lists. A number, or a bracket or
// quotation mark of its own, still leaves the lemma's mark outside it:
// "(x)" for "b," reads "(x),".
bool ReadingHasOwnMarks(const QString& Own, bool AtEnd, const QString& Exclude, const QString& Include);

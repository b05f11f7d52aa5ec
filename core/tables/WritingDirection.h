#pragma once

#include <QStringView>
#include <optional>

// The one rule by which every road into a document decides a paragraph's
// direction: a paragraph in a language written right to left runs right to
// left; one whose language says nothing runs as its first letter with a
// strong direction does. Imports, notes and entries all ask here.

// Whether a language tag (BCP 47; ISO 639 codes of two or three letters)
// names a writing that runs right to left: its script subtag decides when
// it has one, else its language.
bool LanguageTagIsRightToLeft(QStringView tag);

// The strong direction of one character (true: right to left); none for
// the weak and neutral ones (digits, punctuation, marks, spaces).
std::optional<bool> StrongDirection(char32_t c);

// The direction of the first letter in text with a strong direction (true:
// right to left); none when no letter has one.
std::optional<bool> FirstStrongIsRightToLeft(QStringView text);

// A paragraph's direction by the rule above: its language's when that is
// written right to left, else its first strong letter's (left to right
// when it has none).
bool ParagraphIsRightToLeft(bool languageIsRightToLeft, std::optional<bool> firstStrong);

// Alignments name the page's sides: the alignment a right-to-left
// paragraph takes for a left-side one ("L" left, "B" justified), so that
// its short last lines end at the right; other letters stay.
char RightToLeftAlign(char align);

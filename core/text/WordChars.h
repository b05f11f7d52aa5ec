#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// Which characters and caret codes belong to words ("referenceable"
// characters): apparatus lemmata, index entries, word counts and
// comparisons of readings are made of them.
//
// Exclude and include lists are UTF-16 texts, normally the document's extra
// punctuation and non-punctuation. A list holds characters and caret codes:
// a character is listed when it occurs at the list's start or not directly
// after a "^"; a caret code when "^" + its letter occurs. An empty list lists
// nothing.

// Below 256: not the characters below 28, the double quote,
// ! ( ) , . : ; < > ? [ ] { } « » ¡ ¿ ¤ ¦ ¶ and U+0090; every other one
// (space included). From 256: letters, decimal digits, marks, symbols and
// private use; not punctuation, separators, other numbers or controls.
bool IsReferenceableChar(uint32_t cp);

// The same with the document's lists: below 32 never; listed in exclude,
// no; listed in include, yes. Above U+FFFF the character's two units are
// looked up as plain text.
bool IsReferenceableCharEx(uint32_t cp, const QString& exclude, const QString& include);

// Whether "^" + letter belongs to a word: listed in exclude, no; listed in
// include, yes; the double quote and * + . / _ yes; any other, no.
bool IsReferenceableCode(char letter, const QString& exclude, const QString& include);

// Flags of KeepReferenceableChars.
constexpr int32_t krKeepSeparator = 0x0004;   // byte 29 stays
constexpr int32_t krDropSoftHyphen = 0x0010;  // "^-" goes even when include lists it

// Removes from marked-up text every character and caret code that does not
// belong to a word. The codes of the double quote and * + . / _ always stay,
// "^." and "^_" as one space. A caret at the end and a UTF-8 sequence cut
// off by the end go.
void KeepReferenceableChars(QByteArray& buf, const QString& exclude, const QString& include, int32_t flags);

// Space, CR, TAB, byte 29 and LF: what trimming removes.
bool IsTrimChar(uint32_t cp);

// The start of s through its first word: leading blanks (space, CR, TAB,
// byte 29) and the word, not the blank after it.
QByteArray FirstWordA(const QByteArray& s);
bool ContainsBlankA(const QByteArray& s);

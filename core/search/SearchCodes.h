#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// Search texts as the user types them, with caret codes in the style of word
// processors ("^p" paragraph end, "^t" tab, "^?" any character, "^41;" a
// character by its code), and their two other forms: the marked-up form in
// which find data and histories store them, and PCRE patterns. In regular
// expressions the codes are typed after a backslash ("\^p").
//
// The wildcard codes, when switched on, become control bytes in the
// marked-up form: 1 "?", 2 "d", 3 "1", 4 "A", 5 "B", 6 "b", 7 "R", 8 "L",
// 11 "G", 12 "F", 14 "S", 15 "w".

// Typed to marked-up form ----------------------------------------------------
//
// Character codes "^" + hex digits + ";" become that character (the 8-bit
// form takes one digit or more, the UTF-16 form two or more, as
// DecodeHexEscapes); the text is escaped (EscapeMarkup); then each typed
// code, read left to right, becomes its marked-up form: "^p" CR LF, "^l" CR,
// "^t" TAB, "^:" byte 29, "^n" U+0085, "^s" "^_", "^_" "^+", "^=" "^@",
// "^." "^*" "^-" "^!" "^#" themselves, "^^" a literal caret, and with codes
// the wildcards their control bytes. A caret before any other character is
// a literal caret; a caret at the very end is dropped.

// In a NUL-terminated buffer of size bytes: writes at most size - 1 bytes and
// the NUL, never ending inside an element.
void SearchCodesToMarkupBufA(char* buf, int32_t size, bool codes);
QByteArray SearchCodesToMarkupA(const QByteArray& s, bool codes);
QString SearchCodesToMarkup(const QString& s, bool codes);

// Marked-up to typed form ----------------------------------------------------
//
// The reverse, for the find window's boxes and history lists: "^[" "^]" "^/"
// become braces and a backslash, control bytes their wildcard codes, CR LF
// "^p", a lone CR "^l", TAB "^t", byte 29 "^:", U+0085 "^n", "^_" "^s", "^+"
// "^_", "^@" "^=". The 8-bit form also turns "^'" into "|" and the escaped
// caret into "^^"; the UTF-16 form leaves "^'" and writes the escaped caret
// as a single "^".
QByteArray MarkupToSearchCodesA(const QByteArray& s);
QString MarkupToSearchCodes(const QString& s);

// Regular expressions --------------------------------------------------------

// A typed regular expression to a PCRE pattern: "\^\^" is a literal caret of
// the searchable text, "\^." and "\^*" stay caret codes, "\^n" U+0085, "\^p"
// "\n", "\^t" "\t"; with codes the wildcards "\^?" ".", "\^d" "\W", "\^w"
// "\p{Z}", "\^1" "\p{N}", "\^A" "\p{L}", "\^B" "\p{Lu}", "\^b" "\p{Ll}" (the
// others their control bytes), and in a case-insensitive search the area
// marks "\^" + i I o O c C q Q e E keep their case. The caller adds "(?i)"
// for a case-insensitive search.
QString SearchCodesToRegEx(const QString& s, bool codes, bool caseSensitive);

// A stored (marked-up) search text to a PCRE pattern, codes on.
QString MarkupToRegEx(const QString& s, bool caseSensitive);

// True when s holds an area-mark code: "\^" + one of i I o O c C q Q e E in
// the regular-expression form, else the marked-up form of a typed "\^"
// ("^/" and the escaped caret) + that letter.
bool HasCaseCodes(const QString& s, bool regExForm);

// ch, after a backslash when it is one of [ ] \ ^ $ . | ? * + ( ).
QString RegExEscapeChar(QChar ch);

// The new search range letter after the find window's range buttons
// (commands 112 to 115) send a command; lParam is the message's. The letters
// pair up as (B, L), (S, R), (D, C), (J, I), (P, O).
char FindModeFromCommand(int32_t command, int64_t lParam, char current, char defaultMode);

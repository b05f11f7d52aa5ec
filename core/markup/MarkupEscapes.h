#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// The escapes of marked-up text and the single elements it is made of. A "^"
// and the byte after it are one element (a caret code); the code letters are
// the double quote (the escaped caret, a literal "^") and ! # * + - . / @ [ ] _.
// Inside "|"-separated parameter text, "^'" stands for a bar (the bar option).
// Names ending in A take byte strings, the others UTF-16.

constexpr char EscapedCaretLetter = '"';
constexpr char GroupSeparator = 29;  // the invisible word separator

// True for the letters that may follow "^" in marked-up text.
bool IsCaretCodeLetter(char16_t ch);

// What a caret code shows: the character the letter after "^" stands for, 0
// for the codes that show nothing ("^-", "^!"); any other letter stands for
// itself.
char16_t CaretCodeChar(uint8_t letter);

// Bytes of the element that begins with byte b: 2 for "^", the length a UTF-8
// lead byte announces (2 to 6, the old 5- and 6-byte forms included), else 1.
int32_t MarkupCharLen(uint8_t b);

// True when pos > 0 and the byte before pos (0-based) is the word separator.
bool PrecededByGS(const QByteArray& p, int32_t pos);

// Escaping -------------------------------------------------------------------
//
// "^" becomes the escaped caret, "\" "^/", "{" "^[", "}" "^]", and with bar
// "|" becomes "^'". The result never ends inside an element.

// In place in a NUL-terminated buffer of size bytes: writes at most size - 1
// bytes and the NUL. What does not fit is cut at the last whole element.
void EscapeMarkupBufA(char* buf, int32_t size, bool bar);
QByteArray EscapeMarkupA(const QByteArray& s, bool bar);
QString EscapeMarkup(const QString& s);

// Caret codes to plain characters ---------------------------------------------
//
// Removes "^-", "^#", "^@", "^!" and the word separator; then "^[" and "^]"
// become braces, with bar "^'" a bar, "^_" and "^." a space, "^*." and then
// "^*" a full stop, "^+" a hyphen, "^/" a backslash and last the escaped caret
// a caret. The steps run in this order, each over the result of the one
// before. The text only shrinks, so the buffer form needs no size.
void MarkupCodesToPlainBufA(char* buf, bool bar);
QByteArray MarkupCodesToPlainA(const QByteArray& s, bool bar);
QString MarkupCodesToPlain(const QString& s, bool bar);

// The text of an RTF field instruction: "\", "{", "}" as "^/", "^[", "^]",
// units above 254 as "\u" + decimal value + " ?", the others as one byte.
QByteArray RtfEncodeText(const QString& s);

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

// Routines on NUL-terminated character buffers, worked in place without
// allocating: the engine of the caret-code conversions. Names ending in A take
// bytes, W UTF-16 units. A routine that may lengthen the text takes the
// buffer's capacity (in characters, the terminator included) and never writes
// beyond it: what does not fit is left undone.

// In buf, the first occurrence of oldText (searched from the start) is
// replaced by newText, again and again until oldText no longer occurs.
// Nothing happens when the two are equal or oldText is empty; a replacement
// that would not fit ends the work. When newText contains oldText the
// repetition could never end: then each occurrence is replaced once, left to
// right. Returns buf.
char* StrReplaceAllA(char* buf, int32_t capacity, const char* oldText, const char* newText);
char16_t* StrReplaceAllW(char16_t* buf, int32_t capacity, const char16_t* oldText, const char16_t* newText);

// The same on a growing string.
void StrReplaceAllA(QByteArray& s, const QByteArray& oldText, const QByteArray& newText);
void StrReplaceAllW(QString& s, const QString& oldText, const QString& newText);

// The part of p before its first "|"; when it holds no "|", before its first
// "\"; else all of it.
QByteArray CopyToBarOrBackslashA(const char* p);

// The first occurrence of ch (the terminator counts as part of the text);
// nullptr when none.
const char* StrScanA(const char* p, char ch);

// The last occurrence of sub, or the last one that starts before limit;
// nullptr when none or when sub is empty.
const char* StrRPosA(const char* p, const char* sub);
const char* StrRPosBeforeA(const char* p, const char* sub, const char* limit);

// Appends one byte and a NUL when it fits into capacity.
void StrAppendCharA(char* buf, int32_t capacity, char ch);

// Appends ch only while the length is below maxLen (buf holds maxLen + 1).
void StrAppendCharMaxA(char* buf, char ch, int32_t maxLen);

// Inserts text at the front of buf; the end of the result is cut at capacity.
void StrInsertFrontA(char* buf, int32_t capacity, const char* text);

// Copies at most count bytes of src and a NUL (dest holds count + 1).
char* StrLCopyA(char* dest, const char* src, int32_t count);

// A byte string of the len bytes at buf (empty for len <= 0).
QByteArray AnsiStrFromBuf(const char* buf, int32_t len);

// Adds each string of a list of NUL-terminated strings ended by an empty
// string to list, reading no more than size units.
void MultiSzToStrings(const char16_t* p, int32_t size, QStringList& list);
